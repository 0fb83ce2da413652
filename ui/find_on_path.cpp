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
  if (nameLength < kPathFieldSize && Opens(name)) {
    std::memcpy(g_foundName, name, nameLength + 1);
    return g_foundName;
  }
  const char* path = host::DosGetEnv("PATH");
  if (path == nullptr) return nullptr;
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::string_view element = rest.substr(0, rest.find(';'));
    rest.remove_prefix(element.size() == rest.size() ? element.size() : element.size() + 1);
    if (element.empty() || element.size() + 1 + nameLength >= kPathFieldSize) continue;
    char candidate[kPathFieldSize];
    std::memcpy(candidate, element.data(), element.size());
    candidate[element.size()] = '\\';
    std::memcpy(candidate + element.size() + 1, name, nameLength + 1);
    if (Opens(candidate)) {
      std::memcpy(g_foundName, candidate, sizeof candidate);
      return g_foundName;
    }
  }
  return nullptr;
}

}  // namespace ui
