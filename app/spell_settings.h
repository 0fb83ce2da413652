#pragma once
// Which dictionary the spell check uses: the environment variable
// VELKRUM_DICTIONARY, else the line "dictionary = NAME" of velkrum.conf in
// the user's configuration folder (a file of the settings EDIT.CFG has no
// room for), else the edition's own (en_US, de_DE).
#include <string>
#include <string_view>

namespace app {

inline constexpr const char* kDictionaryVariable = "VELKRUM_DICTIONARY";
inline constexpr const char* kSettingsFileName = "velkrum.conf";

// The value of the last well-formed "dictionary = NAME" line of a
// velkrum.conf text ("key = value" lines; '#' begins a comment line); ""
// when there is none. Damaged lines are passed over.
std::string DictionaryInSettings(std::string_view text);

std::string ChosenDictionary();

}  // namespace app
