/*
 * Settles on a dictionary name by trying the sources in turn until one yields a usable name. Names
 * from the environment and the settings file must pass IsDictionaryName, and one that fails counts
 * as not given, so the search goes on. The edition's own name ends the search and is returned
 * without that check.
 */
#include "app/spell_settings.h"

#include <cstdio>

#include "host/dos.h"
#include "host/settings_directories.h"
#include "lang/edition.h"

namespace app {
namespace {

constexpr std::size_t kLongestSettingsFile = 65536;

// Taking off '\r' as well lets files with CR LF line ends parse like those with LF alone.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A name of letters, digits and "_-./@" (a path to the files too), so that
// nothing a damaged line holds reaches the dictionary search.
bool IsDictionaryName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain && std::string_view("_-./@").find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

std::string DictionaryInSettings(std::string_view text) {
  std::string chosen;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // A last line without a line feed takes all the remaining text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string_view::npos) continue;
    if (Trimmed(line.substr(0, equals)) != "dictionary") continue;
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // A refused value leaves an earlier one in force: "dictionary = de_DE" followed by "dictionary
    // = a b" still gives de_DE.
    if (IsDictionaryName(value)) chosen = value;
  }
  return chosen;
}

std::string ChosenDictionary() {
  const char* variable = host::DosGetEnv(kDictionaryVariable);
  if (variable != nullptr && IsDictionaryName(variable)) return variable;
  char folder[host::kDosPathSize];
  if (host::DosUserConfigDirectory(folder)) {
    const std::string path = std::string(folder) + "\\" + kSettingsFileName;
    if (path.size() < host::kDosPathSize) {
      if (std::FILE* file = host::DosOpen(path.c_str(), "rb")) {
        std::string text(kLongestSettingsFile, '\0');
        // Only the bytes read are kept, so a failed read gives an empty text and the edition's
        // dictionary; anything past 65536 bytes is ignored.
        text.resize(std::fread(text.data(), 1, text.size(), file));
        std::fclose(file);
        const std::string chosen = DictionaryInSettings(text);
        if (!chosen.empty()) return chosen;
      }
    }
  }
  return lang::Texts().spellDictionary;
}

}  // namespace app
