/*
 * Finds a settings file by opening candidates in a fixed order, and works out the path it is
 * written back under. Names are built in static buffers, one for reading and another for writing,
 * so a name just found can be handed to SettingsFileForWriting unharmed. That function compares
 * the folder part of the name with the same data and edition folders the search uses, and so
 * recognises an installation copy.
 */
#include "app/settings_files.h"

#include <cstring>
#include <string>

#include "host/dos.h"
#include "host/settings_directories.h"
#include "lang/edition.h"
#include "ui/find_on_path.h"

namespace app {
namespace {

char g_found[host::kDosPathSize];
char g_forWriting[host::kDosPathSize];

bool IsBareName(const char* name) {
  return name[0] != '\0' && std::strpbrk(name, ":\\/") == nullptr;
}

bool Opens(const char* dosPath) {
  std::FILE* file = host::DosOpen(dosPath, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// `folder` joined with `name` into `out`; false when it does not fit.
bool Join(const char* folder, const char* name, char (&out)[host::kDosPathSize]) {
  // A path of exactly kDosPathSize characters is refused too, because the terminator needs a byte.
  const std::string joined = std::string(folder) + "\\" + name;
  if (joined.size() >= sizeof out) return false;
  std::memcpy(out, joined.c_str(), joined.size() + 1);
  return true;
}

bool FoundIn(const char* folder, const char* name) {
  return Join(folder, name, g_found) && Opens(g_found);
}

bool FoundInInstallation(const char* name) {
  char data[host::kDosPathSize];
  if (!host::DosInstallationDataDirectory(data)) return false;
  char edition[host::kDosPathSize];
  return (Join(data, lang::LanguageCode(), edition) && FoundIn(edition, name)) ||
         FoundIn(data, name);
}

}  // namespace

const char* FindSettingsFile(const char* name, bool alongPath) {
  const size_t length = std::strlen(name);
  if (alongPath) {
    if (const char* onPath = ui::FindOnPath(name)) return onPath;
  } else if (length < sizeof g_found && Opens(name)) {
    std::memcpy(g_found, name, length + 1);
    return g_found;
  }
  if (!IsBareName(name)) return nullptr;
  char config[host::kDosPathSize];
  if (host::DosUserConfigDirectory(config) && FoundIn(config, name)) return g_found;
  return FoundInInstallation(name) ? g_found : nullptr;
}

const char* SettingsFileToRead(const char* name) {
  const char* found = FindSettingsFile(name, false);
  // With nothing opened the caller's own pointer comes back instead of g_found, so it lives only
  // as long as the caller's string.
  return found != nullptr ? found : name;
}

const char* SettingsFileForWriting(const char* name) {
  const char* base = std::strrchr(name, '\\');
  const std::string folder = base != nullptr ? std::string(name, base) : std::string();
  char data[host::kDosPathSize];
  char edition[host::kDosPathSize];
  // The folders are compared as exact text. With data folder C:\V and language code en,
  // C:\V\en\TEXENV.DAT gives the folder C:\V\en, which matches the edition path.
  const bool inInstallation =
      base != nullptr && host::DosInstallationDataDirectory(data) &&
      (folder == data || (Join(data, lang::LanguageCode(), edition) && folder == edition));
  if (!inInstallation) {
    if (std::strlen(name) >= sizeof g_forWriting) return nullptr;
    std::memcpy(g_forWriting, name, std::strlen(name) + 1);
    return g_forWriting;
  }
  char config[host::kDosPathSize];
  if (!host::DosUserConfigDirectory(config) || !host::DosMakeDirectories(config) ||
      !Join(config, base + 1, g_forWriting)) {
    return nullptr;
  }
  return g_forWriting;
}

}  // namespace app
