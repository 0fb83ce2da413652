#pragma once
// The words of a TeX source that a spell check reads: one line at a time, as
// code points, with the state that carries from line to line (inside math,
// inside a verbatim environment, inside the key argument of \label...).
// Control sequences, key-like arguments (labels, citations, file and package
// names, environment names), math, comments, verbatim environments and \verb
// are no words. TeX's spellings of letters (\"a, \ss, babel's "a when asked
// for) are read as the letter; apostrophes and hyphens between letters, and
// braces, stay inside a word, as TeX sets it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

enum class TexMode : uint8_t {
  kText,
  kInlineMath,   // $ … $
  kDisplayMath,  // $$ … $$
  kParenMath,    // \( … \)
  kBracketMath,  // \[ … \]
  kMathEnvironment,
  kVerbatim,
};

struct TexWordState {
  TexMode mode = TexMode::kText;
  // The environment whose \end closes kMathEnvironment or kVerbatim: an
  // index into the splitter's own table.
  uint8_t environment = 0;
  // After a command of the key table: its braced arguments still to skip,
  // the braces open inside the one being skipped, and whether an optional
  // [...] argument is open.
  uint8_t keyArguments = 0;
  uint8_t keyDepth = 0;
  bool keyOptional = false;

  friend bool operator==(const TexWordState&, const TexWordState&) = default;
};

struct TexWordOptions {
  // babel's German shorthands: "a is ä, "s is ß, "- and "| are invisible.
  // Off, a " is a quote.
  bool germanShorthands = false;
};

// A word: its columns [begin, end) in the line, and its spelling (the
// letters as TeX sets them) at spelling[spellingBegin ...] in TexWords.
struct TexWord {
  uint32_t begin;
  uint32_t end;
  uint32_t spellingBegin;
  uint32_t spellingLength;
};

struct TexWords {
  std::vector<TexWord> words;
  std::u32string spellings;

  std::u32string_view Spelling(const TexWord& word) const {
    return std::u32string_view(spellings).substr(word.spellingBegin, word.spellingLength);
  }
};

// The words of `line` read in `state` (`out` is emptied first); returns the
// state at the line's end. Tokens holding a digit are no words.
TexWordState SplitTexWords(std::u32string_view line, TexWordState state,
                           const TexWordOptions& options, TexWords& out);

}  // namespace editor
