#pragma once
// Splitting a DOS command line into words, as a DOS C run-time splits its
// command tail: blanks and tabs separate words; double quotes group blanks
// into a word and are removed; 2n backslashes before a quote give n
// backslashes and the quote groups, 2n + 1 give n backslashes and a quote
// character; other backslashes are plain characters.
//
// The command interpreter's lines also know redirections: outside quotes,
// '<' takes standard input from the next word, '>' sends standard output
// to it, '>>' appends. Nothing else in a line is special.
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct DosWord {
  std::string text;
  bool quoted = false;  // some of it was inside quotes: never a wildcard
};

std::vector<DosWord> SplitDosArguments(std::string_view line);

struct DosCommandLine {
  std::vector<DosWord> words;  // the program first
  std::string input;           // '<' file, or empty
  std::string output;          // '>' or '>>' file, or empty
  bool appendOutput = false;
};

// False when a redirection has no file name after it.
bool ParseDosCommandLine(std::string_view line, DosCommandLine* command);

// Whether a word holds '*' or '?' outside quotes and is to be expanded.
bool IsWildcard(const DosWord& word);

// The other way round: `word` written so that the scanner above reads it
// back as one literal word, wherever in a line it is put: never split,
// never a redirection, never a wildcard. A word that needs none of that
// is written as it is. Inside quotes the line already opened (`inQuotes`)
// only the quotes and the backslashes before them are escaped.
// `quoteFollows` says that the line puts a quote right after the word:
// trailing backslashes must not escape it.
std::string DosQuotedWord(std::string_view word, bool inQuotes, bool quoteFollows);

// Whether the end of `line` lies inside double quotes as the scanner reads
// it.
bool EndsInsideDosQuotes(std::string_view line);

}  // namespace tools
