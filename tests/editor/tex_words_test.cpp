/*
 * Checks how lines of TeX source are reduced to the words a reader would see, and how editor lines
 * are turned into code points and back. A line is decoded from UTF-8, split under the state the
 * line before left behind, and its words are compared by spelling or by column. That carried state
 * is what keeps math, verbatim text and unfinished arguments out of the words on later lines. The
 * last test goes through real files, so loading, the line adapter and the splitter are exercised
 * in one chain.
 */
#include "editor/tex_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/line_code_points.h"
#include "editor/text_file.h"
#include "host/utf8.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace editor {
namespace {

// Expects well-formed UTF-8: the index moves on by the length ScanUtf8 reports, so the two bytes
// of ß give one code point and a step of two.
std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and pass
    // for ASCII.
    const auto byte = static_cast<uint8_t>(utf8[i]);
    if (byte < 0x80) {
      out.push_back(byte);
      ++i;
      continue;
    }
    const host::Utf8Scan scan = host::ScanUtf8(utf8.substr(i));
    out.push_back(scan.character);
    i += scan.length;
  }
  return out;
}

// The words of the lines, read one after the other with the carried state,
// as "word|word|..." in UTF-8.
std::string WordsOf(const std::vector<std::string>& lines, bool german) {
  std::string shown;
  TexWordState state;
  // One object serves all lines, so each call must leave in it just the words of its own line. If
  // they piled up, the two-line case The|sum|ends would show its first words twice.
  TexWords words;
  for (const std::string& line : lines) {
    state = SplitTexWords(Decode(line), state, TexWordOptions{german}, words);
    for (const TexWord& word : words.words) {
      if (!shown.empty()) shown += '|';
      // The decoded line was a temporary and is already gone here, so the spelling has to come
      // from what the object itself holds. It also differs from the source text: \ss reads as ß.
      for (char32_t c : words.Spelling(word)) host::AppendUtf8(shown, c);
    }
  }
  return shown;
}

TEST(SplitTexWords, ReadsTheWordsTexSets) {
  // Worked rows: in Gr\"u\ss e the accent command joins its letter and \ss swallows the blank
  // behind it, which gives Grüße as one word. One hyphen between letters joins (well-known), two
  // separate, and those at a word's edge are dropped. A digit spoils the whole run, so neither
  // a4paper nor H2O leaves a part behind. The starred environment stays open until \end{align*},
  // so the g after \end{align} is still math.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    bool german;
    const char* words;
  } cases[] = {
      {"plain words", {"Two words."}, false, "Two|words"},
      {"control words are none", {"\\emph{Bold} and \\textit{more}"}, false, "Bold|and|more"},
      {"control symbols end words", {"one\\,two\\\\three \\%four"}, false, "one|two|three|four"},
      {"braces split no word", {"\\emph{word}s {\\em it}"}, false, "words|it"},
      {"key arguments",
       {"See \\ref{fig:spam} and \\cite[p.~5]{knuth84,lamport} now"},
       false,
       "See|and|now"},
      {"packages and files",
       {"\\documentclass[a4paper]{article}\\usepackage[utf8]{inputenc}",
        "\\input{chapter} \\include{appendix} \\url{http://x.org/y} done"},
       false,
       "done"},
      {"environment names", {"\\begin{itemize}\\item Point \\end{itemize}"}, false, "Point"},
      {"arguments after an environment's name",
       {"\\begin{figure}[htbp] Fig \\begin{tabular}[t]{lcr} Tab \\begin{minipage}{.5cm} Mini"},
       false,
       "Fig|Tab|Mini"},
      {"key argument over lines", {"\\usepackage{amsmath,", "  amssymb} Text"}, false, "Text"},
      {"inline math", {"Let $x_i = \\alpha$ be $y$ here"}, false, "Let|be|here"},
      {"math over lines", {"The sum $a +", "b$ ends"}, false, "The|sum|ends"},
      {"display math", {"A \\[ x \\] B $$ y $$ C \\( z \\) D"}, false, "A|B|C|D"},
      {"math environment",
       {"\\begin{align*} f(x) &= \\text{some} \\\\", "\\end{align} g \\end{align*} After"},
       false,
       "After"},
      {"escaped dollar is no math", {"costs \\$5 only"}, false, "costs|only"},
      {"comments", {"Text % a commant here", "next"}, false, "Text|next"},
      {"escaped percent is no comment", {"50\\% off"}, false, "off"},
      {"comment inside math", {"$a % zzz", "b$ Word"}, false, "Word"},
      {"verb", {"Use \\verb|\\foo bar| or \\verb*+x y+ then"}, false, "Use|or|then"},
      {"verb without its end", {"a \\verb|rest of line"}, false, "a"},
      {"verbatim environment",
       {"Before \\begin{verbatim} zzz", "qqq \\end{itemize}", "www \\end{verbatim} After"},
       false,
       "Before|After"},
      {"umlauts and sharp s", {"Grüße aus Köln, Straße"}, false, "Grüße|aus|Köln|Straße"},
      {"TeX's umlauts",
       {"Gr\\\"u\\ss e, K\\\"{o}ln, na\\\"\\i ve, \\'{e}t\\'e"},
       false,
       "Grüße|Köln|naïve|été"},
      {"babel's umlauts",
       {"Gr\"u\"se, \"Ubel, Zu\"cker, Bett\"=Laken \"`quoted\"'"},
       true,
       "Grüße|Übel|Zucker|Bett-Laken|quoted"},
      {"a quote is no umlaut without babel", {"\"and\" so"}, false, "and|so"},
      {"hyphens", {"well-known -- and -dash- x-"}, false, "well-known|and|dash|x"},
      {"apostrophes", {"don't users' `quoted' l’homme"}, false, "don't|users|quoted|l'homme"},
      {"digits make no word", {"a4paper 3rd H2O 1999 ok"}, false, "ok"},
      {"hyphenation points", {"hy\\-phen"}, false, "hyphen"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WordsOf(c.lines, c.german), c.words) << c.name;
  }
}

// The columns are half-open and count source characters, not letters of the spelling: K\"{o}ln
// covers 0 to 8 although it reads as four letters. An apostrophe at the end lies outside, so z'
// gives 4 to 5.
TEST(SplitTexWords, GivesTheColumnsOfEachWord) {
  const struct {
    const char* line;
    std::vector<std::pair<uint32_t, uint32_t>> columns;
  } cases[] = {
      {"ab \\cite{x} cd", {{0, 2}, {12, 14}}},
      {"K\\\"{o}ln ok", {{0, 8}, {9, 11}}},
      {"{\\em it}.", {{5, 7}}},
      {"x-y z'", {{0, 3}, {4, 5}}},
  };
  for (const auto& c : cases) {
    TexWords words;
    // The empty braces pass a default state and default options, so each line is read as if it
    // were the first of a text.
    SplitTexWords(Decode(c.line), {}, {}, words);
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (const TexWord& word : words.words) got.emplace_back(word.begin, word.end);
    EXPECT_EQ(got, c.columns) << c.line;
  }
}

// The returned mode shows what the line leaves open at its end. A dollar in a comment or between
// the \verb delimiters opens nothing, so those lines end in kText.
TEST(SplitTexWords, CarriesTheModeToTheNextLine) {
  const struct {
    const char* line;
    TexMode mode;
  } cases[] = {
      {"text $math", TexMode::kInlineMath},
      {"$$ display", TexMode::kDisplayMath},
      {"\\begin{equation} x", TexMode::kMathEnvironment},
      {"\\begin{lstlisting}[language=C]", TexMode::kVerbatim},
      {"$x$ % $ in a comment", TexMode::kText},
      {"\\verb|$| text", TexMode::kText},
  };
  for (const auto& c : cases) {
    TexWords words;
    EXPECT_EQ(SplitTexWords(Decode(c.line), {}, {}, words).mode, c.mode) << c.line;
  }
}

// A text loaded from a UTF-8 file and one of code page bytes give their
// words through the line adapter, the UTF-8 text also those with letters
// the code page lacks; the adapter stores letters back the same way.
TEST(LineCodePoints, LettersOfUtf8AndByteTexts) {
  const testsupport::ScratchDirectory scratch("tex-words", {});
  // The literals break before the e of Grüße, and the d of Łódź is written as \x64, because e and
  // d are hex digits and would be taken into the escape before them.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::u32string> words;
  } cases[] = {
      {"utf8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xC5\x81\xC3\xB3\x64\xC5\xBA \\\"a\n",
       {U"Grüße", U"Łódź", U"ä"}},
      {"bytes",
       "Gr\x81\xE1"
       "e \\\"a\x1A\n",
       {U"Grüße", U"ä"}},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = scratch.Root() / (std::string(c.name) + ".tex");
    testsupport::WriteFile(path, c.bytes);
    EditWindow* text = CreateText(10);
    ASSERT_NE(text, nullptr);
    std::string name = testsupport::DosName(path);
    // The window borrows the local string's buffer, which must therefore outlive its use as the
    // file name that LoadText reads.
    text->fileName = name.data();
    ASSERT_EQ(LoadText(text), 0) << c.name;
    std::u32string points;
    LineCodePoints(text->lines[0], points);
    TexWords words;
    SplitTexWords(points, {}, {}, words);
    std::vector<std::u32string> got;
    for (const TexWord& word : words.words) got.emplace_back(words.Spelling(word));
    EXPECT_EQ(got, c.words) << c.name;
    // The pointer is taken back before ClearText disposes of the window, as the buffer belongs to
    // the std::string and not to the window.
    text->fileName = nullptr;
    ClearText(text, true);
  }
  const struct {
    std::u32string word;
    bool codePage;
  } stored[] = {{U"Grüße", true}, {U"Łódź", false}};
  // Grüße must be stored in units below 0x100 throughout, while Łódź needs at least one at or
  // above that. Reading either back has to give the same code points.
  for (const auto& c : stored) {
    std::u16string characters;
    ASSERT_TRUE(LineCharactersOf(c.word, characters));
    EXPECT_EQ(
        std::all_of(characters.begin(), characters.end(), [](char16_t x) { return x < 0x100; }),
        c.codePage);
    std::u32string back;
    LineCodePoints(LineRecord{static_cast<uint16_t>(characters.size()), characters.data()}, back);
    EXPECT_EQ(back, c.word);
  }
}

}  // namespace
}  // namespace editor
