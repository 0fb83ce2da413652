// Feeds arbitrary bytes to the TeX log reader, whole and in two pieces split
// where the first byte says: every error's and warning's name and message
// must be terminated within its field, and the pieces must give the same
// errors and warnings, in the same order, as the whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/tex_log.h"

namespace {

std::vector<tools::TexLogError> Read(const uint8_t* data, size_t size, size_t split) {
  std::vector<tools::TexLogError> errors;
  const tools::TexLogSink keep = [](void* context, const tools::TexLogError& error) {
    if (std::memchr(error.file, '\0', sizeof error.file) == nullptr ||
        std::memchr(error.message, '\0', sizeof error.message) == nullptr) {
      std::abort();
    }
    static_cast<std::vector<tools::TexLogError>*>(context)->push_back(error);
  };
  tools::TexLogReader reader(keep, &errors, keep);
  const auto* bytes = reinterpret_cast<const char*>(data);
  reader.Feed(bytes, split);
  reader.Feed(bytes + split, size - split);
  reader.Finish();
  return errors;
}

bool Same(const tools::TexLogError& a, const tools::TexLogError& b) {
  return a.line == b.line && std::strcmp(a.file, b.file) == 0 &&
         std::strcmp(a.message, b.message) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t split = size == 0 ? 0 : data[0] % size;
  const std::vector<tools::TexLogError> whole = Read(data, size, size);
  const std::vector<tools::TexLogError> pieces = Read(data, size, split);
  if (whole.size() != pieces.size()) std::abort();
  for (size_t i = 0; i < whole.size(); ++i) {
    if (!Same(whole[i], pieces[i])) std::abort();
  }
  return 0;
}
