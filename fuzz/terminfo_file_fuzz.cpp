// Reads arbitrary bytes as a compiled terminfo entry and asks for every
// capability: nothing may be read outside the bytes, and an entry that is
// not found answers nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/terminal/terminfo_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Names an entry may define itself, beside the standard ones.
constexpr const char* kOwnNames[] = {"kLFT5", "kRIT5", "kUP5", "kDN5", "Ms", "Se", "Ss", "AX", "RGB"};

void Ask(const host::TerminfoFile& file, std::string_view name) {
  const bool flag = file.Flag(name);
  const int number = file.Number(name);
  const char* text = file.String(name);
  Check(number >= -1);
  // Touches every byte of the text, up to its terminator.
  if (text != nullptr) Check(std::strlen(text) < 32768);
  if (!file.found()) Check(!flag && number == -1 && text == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const host::TerminfoFile file =
      host::TerminfoFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
  for (const host::StandardTerminfoCap& cap : host::StandardTerminfoCaps()) Ask(file, cap.name);
  for (const char* name : kOwnNames) Ask(file, name);
  return 0;
}
