#pragma once
// The personal word list: the words the user added to a dictionary, kept in
// the user's data folder (host::DosUserDataDirectory) as UTF-8, one a line,
// in a file per dictionary, written safely.
#include <string>
#include <string_view>
#include <vector>

#include "host/dos.h"

namespace app {

// The longest word kept, in bytes.
inline constexpr std::size_t kLongestPersonalWord = 100;

// "<data folder>\words-NAME.txt" for the dictionary NAME (its last path
// part); false when there is no data folder or the path does not fit.
bool PersonalWordsPath(std::string_view dictionary, char (&path)[host::kDosPathSize]);

// The words of a list's text. A damaged line (not UTF-8, a blank or a
// control character inside, longer than kLongestPersonalWord) and a repeated
// word are passed over; CR LF ends a line as LF does.
std::vector<std::string> ParsePersonalWords(std::string_view text);

// The words of the file; none when it is missing or cannot be read.
std::vector<std::string> ReadPersonalWords(const char* dosPath);

// Writes the words, one a line, in place of the file (its folder made when
// missing); false when they could not be written, the old file then
// unchanged.
bool WritePersonalWords(const char* dosPath, const std::vector<std::string>& words);

}  // namespace app
