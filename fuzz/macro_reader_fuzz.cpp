// Feeds arbitrary bytes to the macro file reader, checks that every macro
// it kept is sound (a terminated name of at most 40 characters, unique, a
// key array for its count), and that writing the list and reading it back
// gives the same macros in the reversed order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "macros/macro_file.h"
#include "macros/macro_key_source.h"
#include "macros/macro_list.h"
#include "ui/keyboard.h"

namespace {

struct Copy {
  char name[macros::kMacroNameSize];
  macros::TriggerPair trigger;
  std::vector<uint16_t> keys;
};

std::vector<Copy> Snapshot() {
  std::vector<Copy> list;
  for (int i = 0; i < macros::MacroCount(); ++i) {
    const macros::Macro* m = macros::NthMacro(i);
    if (std::memchr(m->name, '\0', sizeof m->name) == nullptr || m->name[0] == '\0') std::abort();
    if (macros::FindMacro(m->name, {}).macro != m) std::abort();  // names are unique
    if ((m->count == 0) != (m->keys == nullptr)) std::abort();
    Copy copy{};
    std::memcpy(copy.name, m->name, sizeof copy.name);
    copy.trigger = m->trigger;
    copy.keys.assign(m->keys, m->keys + m->count);
    list.push_back(copy);
  }
  return list;
}

std::vector<uint8_t> Written() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) std::abort();
  if (!macros::WriteMacroList(file)) std::abort();
  std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(file)));
  std::rewind(file);
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  std::fclose(file);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::InputInit();
  macros::MacroInit();
  const macros::MacroStatus status = macros::LoadMacroBytes(data, size);
  if (status != macros::kMacroDone && status != macros::kMacroFileDamaged) std::abort();
  const std::vector<Copy> loaded = Snapshot();
  const std::vector<uint8_t> bytes = Written();

  macros::MacroInit();
  if (macros::LoadMacroBytes(bytes.data(), bytes.size()) != macros::kMacroDone) std::abort();
  const std::vector<Copy> back = Snapshot();
  if (back.size() != loaded.size()) std::abort();
  for (size_t i = 0; i < back.size(); ++i) {
    const Copy& a = loaded[i];
    const Copy& b = back[back.size() - 1 - i];
    if (std::strcmp(a.name, b.name) != 0 || !(a.trigger == b.trigger) || a.keys != b.keys) {
      std::abort();
    }
  }
  macros::MacroShutdown();
  return 0;
}
