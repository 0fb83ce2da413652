/*
 * Tries the bare name first, then one candidate per PATH step, testing each by opening it for
 * reading, and keeps the match in a single static buffer.
 */
#include "ui/find_on_path.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/dos.h"
#include "ui/dialog.h"

namespace ui {
namespace {

char g_foundName[kPathFieldSize];

bool Opens(const char* dosPath) {
  std::FILE* file = host::DosOpen(dosPath, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

}  // namespace

const char* FindOnPath(const char* name) {
  const size_t nameLength = std::strlen(name);
  // The buffer holds 139 characters and the terminator; a longer name goes straight to the PATH
  // search.
  if (nameLength < kPathFieldSize && Opens(name)) {
    std::memcpy(g_foundName, name, nameLength + 1);
    return g_foundName;
  }
  const char* path = host::DosGetEnv("PATH");
  if (path == nullptr) return nullptr;
  std::string_view rest = path;
  char candidate[kPathFieldSize];
  while (host::DosNextOnPath(rest, name, candidate)) {
    if (Opens(candidate)) {
      std::memcpy(g_foundName, candidate, sizeof candidate);
      return g_foundName;
    }
  }
  return nullptr;
}

}  // namespace ui
