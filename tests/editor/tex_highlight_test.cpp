/*
 * Checks how TeX and BibTeX lines are split into character classes, how each line's entry state is
 * kept up to date while a text is edited, which file names count as sources, and how brackets find
 * their partners. Expected classes are written as strings with one letter per character, so a
 * failure shows the two rows side by side. The state tests compare the cached answers of
 * TexEntryState with a plain walk that carries the state from line to line. The Text helper owns a
 * window under a given file name, and the bracket tests depend on that name, since it decides
 * whether the text is a source.
 */
#include "editor/tex_highlight.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/bracket_match.h"
#include "editor/tex_line_states.h"
#include "host/code_points.h"
#include "host/memory.h"

namespace editor {
namespace {

// Lines as code points: ASCII as itself, the rest as the text holds it.
std::u16string CharsOf(const std::u32string& line) {
  std::u16string chars;
  // Appends exactly one unit per code point, so column i of the result is code point i of the text
  // and the class strings line up with the letters as written, ∑ included.
  for (const char32_t c : line)
    chars += c < 0x80 ? static_cast<char16_t>(c) : host::ExtendedCharOf(c);
  return chars;
}

// One letter per class, in TexClass order.
constexpr char kLetters[] = "tc%mbev";

// The caller's state is both input and output: the line starts in it, and the state the next line
// must start in is written back. Calling this twice for one line, or out of order, would give
// wrong classes in the multi-line cases.
std::string ClassesOf(const std::u16string& chars, TexLineState& state) {
  // The extra element keeps data() pointing at real storage when the line is empty.
  std::vector<TexClass> classes(chars.size() + 1);
  state =
      HighlightTexLine(chars.data(), static_cast<uint16_t>(chars.size()), state, classes.data());
  std::string letters;
  for (std::size_t i = 0; i < chars.size(); ++i) letters += kLetters[static_cast<int>(classes[i])];
  return letters;
}

TEST(TexHighlight, ClassesLineByLineWithTheCarriedState) {
  struct Case {
    const char* name;
    std::vector<std::u32string> lines;
    std::vector<std::string> classes;
  };
  // Some rows traced: in x\\% c the two backslashes form one control symbol (cc), so the percent
  // sign after them opens a comment and the row is tcc%%%. In \verb|%$|x the command and its
  // delimiters are c and the two characters between them v, which gives ccccccvvct. A verbatim
  // environment ends at its own name, so \end{verbatim} inside lstlisting stays v throughout.
  const Case cases[] = {
      {"a % after \\\\ begins a comment", {UR"(x\\% c)"}, {"tcc%%%"}},
      {"\\% is a character", {UR"(5\% off)"}, {"tcctttt"}},
      {"\\verb keeps % and $", {UR"(\verb|%$|x)"}, {"ccccccvvct"}},
      {"\\verb* too", {UR"(\verb*+%+)"}, {"cccccccvc"}},
      {"inline math over lines", {U"$a", U"b$ c"}, {"mm", "mmtt"}},
      {"a blank line ends dollar math", {U"$a", U"  ", U"b"}, {"mm", "tt", "t"}},
      {"display math over lines", {UR"(\[ x)", UR"(y \] z)"}, {"mmmm", "mmmmtt"}},
      {"double dollars", {U"$$x$$y"}, {"mmmmmt"}},
      {"a single dollar inside double dollars", {U"$$a$b$$c"}, {"mmmmmmmt"}},
      {"parenthesis math", {UR"(a\(b\)c)"}, {"tmmmmmt"}},
      {"escaped braces are no brackets", {UR"(\{x\}[y])"}, {"cctccbtb"}},
      {"verbatim environment",
       {UR"(\begin{verbatim})", UR"(\x $ % {)", UR"(\end{verbatim} \y)"},
       {"ccccccbeeeeeeeeb", "vvvvvvvv", "ccccbeeeeeeeebtcc"}},
      {"another environment's end stays verbatim",
       {UR"(\begin{lstlisting})", UR"(\end{verbatim}%)"},
       {"ccccccbeeeeeeeeeeb", "vvvvvvvvvvvvvvv"}},
      {"a comment inside math keeps the math",
       {UR"(\begin{equation} a % c)", UR"(b\end{equation}x)"},
       {"ccccccbeeeeeeeebmmm%%%", "mmmmmbeeeeeeeebt"}},
      {"another environment's end inside math",
       {UR"(\begin{align})", UR"(\end{aligned}y)", UR"(\end{align}z)"},
       {"ccccccbeeeeeb", "mmmmbeeeeeeebm", "mmmmbeeeeebt"}},
      {"a blank before the environment's name", {UR"(\begin {equation}x)"}, {"cccccccbeeeeeeeebm"}},
      {"UTF-8 text", {U"\\textbf{Gr∑ße} $∑$ \\∑x"}, {"cccccccbtttttbtmmmtcct"}},
      {"a backslash at the line's end", {U"a\\"}, {"tc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts fresh for each case and then carries from line to line, which is what lets the $a of
    // one line colour the b$ at the start of the next as math.
    TexLineState state;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(ClassesOf(CharsOf(c.lines[i]), state), c.classes[i]) << "line " << i;
    }
  }
}

// BibTeX lines are classed one at a time, with no state passed in or out. An entry line gives its
// type c and its key e, a field name before the equals sign is m, and a percent sign inside a
// value stays t instead of opening a comment.
TEST(TexHighlight, BibTeXEntryTypesKeysAndFieldNames) {
  struct Case {
    std::u32string line;
    const char* classes;
  };
  const Case cases[] = {
      {U"@article{key1,", "ccccccccbeeeet"},
      {U"  author = {A}", "ttmmmmmmtttttt"},
      {U"@string{foo = \"x\"}", "cccccccbmmmttttttt"},
      {U"  title={% no comment}", "ttmmmmmttttttttttttttt"},
  };
  for (const Case& c : cases) {
    const std::u16string chars = CharsOf(c.line);
    std::vector<TexClass> classes(chars.size());
    HighlightBibLine(chars.data(), static_cast<uint16_t>(chars.size()), classes.data());
    std::string letters;
    for (const TexClass k : classes) letters += kLetters[static_cast<int>(k)];
    // Copying code points into bytes for the message works because the lines above are plain
    // ASCII.
    EXPECT_EQ(letters, c.classes) << std::string(c.line.begin(), c.line.end());
  }
}

// A text of the given lines under a TeX name, filled through the primitives.
class Text {
 public:
  // A new text already has one line, so size() - 1 further lines are inserted behind it and the
  // list must hold at least one entry. Failures abort, because a half-filled text would make the
  // later checks meaningless.
  explicit Text(const std::vector<std::u32string>& lines, const char* name = "A.TEX")
      : window_(CreateText(0xFFFF)) {
    TexColoursInit();
    if (window_ == nullptr || !InsertLines(window_, 1, static_cast<uint16_t>(lines.size() - 1))) {
      std::abort();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) Replace(static_cast<uint16_t>(i), lines[i]);
    // One byte more than strlen, for the terminating zero that strcpy writes.
    window_->fileName = static_cast<char*>(host::MemAlloc(std::strlen(name) + 1));
    std::strcpy(window_->fileName, name);
  }
  ~Text() { ClearText(window_, true); }
  // A copy would hold the same window pointer, and both destructors would clear it.
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  EditWindow& operator*() { return *window_; }
  void Replace(uint16_t line, const std::u32string& text) {
    std::u16string chars = CharsOf(text);
    // The record points into chars, which ends with this function, so the text has to keep its own
    // copy of the characters.
    const LineRecord record{static_cast<uint16_t>(chars.size()), chars.data()};
    if (!ReplaceLine(window_, line, &record)) std::abort();
  }
  void Insert(uint16_t line, uint16_t column, const std::u32string& text) {
    std::u16string chars = CharsOf(text);
    const LineRecord record{static_cast<uint16_t>(chars.size()), chars.data()};
    if (!InsertText(window_, line, column, &record)) std::abort();
  }

 private:
  EditWindow* window_;
};

// Each line's entry state as a walk from the text's start finds it.
std::vector<TexLineState> StatesFromTheStart(const EditWindow& window) {
  // Entry i is the state in which line i starts, so the first is the default one and the last line
  // itself need not be read: a one-line text gives one state. The class buffer is shared and
  // overwritten, as the states alone matter here.
  std::vector<TexLineState> states{TexLineState{}};
  std::vector<TexClass> classes(kMaxLineLength);
  for (uint32_t i = 0; i + 1 < window.lineCount; ++i) {
    const LineRecord& line = window.lines[i];
    states.push_back(HighlightTexLine(line.text, line.length, states.back(), classes.data()));
  }
  return states;
}

TEST(TexLineStates, AnEditRecomputesOnlyTheLinesWhoseStateChanged) {
  std::vector<std::u32string> lines(3000, U"some $x$ text % and {a} comment");
  lines[200] = UR"(\end{verbatim})";
  Text text(lines);
  EditWindow& window = *text;
  struct Step {
    const char* name;
    void (*edit)(Text&);
    uint32_t computed;  // lines highlighted to bring the last line's state up to date
                        // (3000 lines, then 2983 after the insertion and deletion)
  };
  const Step steps[] = {
      {"the first time, every line", [](Text&) {}, 2999},
      {"nothing changed, nothing", [](Text&) {}, 0},
      {"a letter typed", [](Text& t) { t.Insert(10, 3, U"q"); }, 1},
      {"a verbatim environment begun", [](Text& t) { t.Insert(100, 0, UR"(\begin{verbatim})"); },
       101},
      {"a comment inside it", [](Text& t) { t.Insert(150, 0, U"%"); }, 1},
      {"lines inserted",
       [](Text& t) {
         if (!InsertLines(&*t, 50, 3)) std::abort();
       },
       3},
      {"lines deleted with the environment's begin, up to its end",
       [](Text& t) {
         if (!DeleteLines(&*t, 90, 20)) std::abort();
       },
       1 + 93},
      {"two lines far apart, each alone",
       [](Text& t) {
         t.Insert(20, 0, U"x");
         t.Insert(2000, 0, U"x");
       },
       2},
      {"math left open runs to the end", [](Text& t) { t.Insert(2500, 0, U"$"); }, 2982 - 2500},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.edit(text);
    // TexLinesComputed is a running total, so each step is measured as a difference.
    const uint32_t before = TexLinesComputed();
    // Asking for the last line brings the states of the lines before it up to date. The first time
    // that is 2999 of 3000, as the last line's own exit state is not needed.
    static_cast<void>(TexEntryState(window, static_cast<uint16_t>(window.lineCount - 1)));
    EXPECT_EQ(TexLinesComputed() - before, step.computed);
    const std::vector<TexLineState> expected = StatesFromTheStart(window);
    for (uint16_t i = 0; i < window.lineCount; ++i) {
      ASSERT_EQ(TexEntryState(window, i), expected[i]) << "line " << i;
    }
    // The walk and the per-line queries above must leave the total alone, so the states asked for
    // there must have come from the cache.
    EXPECT_EQ(TexLinesComputed() - before, step.computed) << "the check itself computed lines";
  }
}

// Overtyping and block moves write lines past the primitives; the states
// must follow them all the same.
TEST(TexLineStates, LinesChangedPastThePrimitivesAreRecomputed) {
  Text text({U"plain", U"text", UR"(\begin{verbatim})", U"x", UR"(\end{verbatim})", U"after"});
  EditWindow& window = *text;
  // ASSERT_EQ leaves just this lambda on a mismatch, so the later edits still run and report under
  // their own names.
  const auto expectStatesFromTheStart = [&window](const char* after) {
    const std::vector<TexLineState> expected = StatesFromTheStart(window);
    for (uint16_t i = 0; i < window.lineCount; ++i) {
      ASSERT_EQ(TexEntryState(window, i), expected[i]) << after << ", line " << i;
    }
  };
  // Fills the cached states before the direct edits, so that stale ones would be there to be
  // noticed.
  expectStatesFromTheStart("loaded");
  LineChanging(&window, 0);
  window.lines[0].text[0] = u'$';
  expectStatesFromTheStart("overtyped");
  RotateLines(&window, 0, 2, 5);
  expectStatesFromTheStart("rotated");
}

TEST(TexLineStates, ATextLoadedAnewStartsOver) {
  Text text({UR"(\begin{comment})", U"x", U"y"});
  EditWindow& window = *text;
  EXPECT_NE(TexEntryState(window, 2), TexLineState{});
  ClearText(&window, false);
  EXPECT_EQ(TexEntryState(window, 0), TexLineState{});
}

TEST(TexSources, KindByName) {
  struct Case {
    const char* name;
    const char* mask;
    SourceKind kind;
  };
  // The mask *.TEX takes in the related endings too, and lower-case names as well, while a .BIB
  // name gives its own kind. The ending of the last path part decides, so a directory called A.TEX
  // does not make NOTES a source, and *.* selects nothing even for NOTES.TEX.
  const Case cases[] = {
      {"C:\\BOOK\\CHAP1.TEX", "*.TEX", SourceKind::kTex},
      {"chap1.tex", "*.TEX", SourceKind::kTex},
      {"STYLE.STY", "*.TEX", SourceKind::kTex},
      {"A.CLS", "*.TEX", SourceKind::kTex},
      {"A.DTX", "*.TEX", SourceKind::kTex},
      {"A.LTX", "*.TEX", SourceKind::kTex},
      {"REFS.BIB", "*.TEX", SourceKind::kBib},
      {"NOTES.TXT", "*.TEX", SourceKind::kNone},
      {"NOTES.TXT", "*.TXT", SourceKind::kTex},
      {"C:\\A.TEX\\NOTES", "*.TEX", SourceKind::kNone},
      {"NOTES.TEX", "*.*", SourceKind::kNone},
  };
  for (const Case& c : cases) {
    Text text({U""}, c.name);
    // Set after the Text is built, because its constructor calls TexColoursInit and the mask of
    // the case has to be the later setting.
    SetTexColours(true, c.mask);
    EXPECT_EQ(SourceKindOf(*text), c.kind) << c.name << " " << c.mask;
  }
}

TEST(BracketMatch, PartnersWithNestingAndEscapes) {
  struct Case {
    const char* name;
    std::vector<std::u32string> lines;
    TextPosition at;
    bool onBracket;
    bool matched;
    TextPosition partner;
  };
  // In the verb rows the opening braces stand at columns 6 and 8: the one at 6 lies between the
  // delimiters and is no bracket, the one at 8 pairs with column 10. For the square bracket at the
  // end of \item[ the search passes over the parentheses and the stray brace and stops at column 4
  // of the next line.
  const Case cases[] = {
      {"outer brace forward", {U"{a{b}c}"}, {0, 0}, true, true, {6, 0}},
      {"inner brace", {U"{a{b}c}"}, {2, 0}, true, true, {4, 0}},
      {"backward", {U"{a{b}c}"}, {6, 0}, true, true, {0, 0}},
      {"an escaped brace does not count", {UR"({a\}b})"}, {0, 0}, true, true, {5, 0}},
      {"an escaped brace has no partner", {UR"(\{a})"}, {1, 0}, false, false, {}},
      {"a brace in a comment does not count", {U"{a % }", U"}"}, {0, 0}, true, true, {0, 1}},
      {"over lines, other kinds between", {U"\\item[", U"(a)}]"}, {5, 0}, true, true, {4, 1}},
      {"parentheses backward over lines", {U"(a", U"", U"b)"}, {1, 2}, true, true, {0, 0}},
      {"unmatched", {U"{a", U"b"}, {0, 0}, true, false, {}},
      {"inside \\verb", {UR"(\verb|{|{x})"}, {6, 0}, false, false, {}},
      {"after \\verb", {UR"(\verb|{|{x})"}, {8, 0}, true, true, {10, 0}},
      {"no bracket", {U"abc"}, {1, 0}, false, false, {}},
      {"past the line's end", {U"{}"}, {5, 0}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text text(c.lines);
    const BracketMatch match = MatchBracket(*text, c.at);
    EXPECT_EQ(match.onBracket, c.onBracket);
    EXPECT_EQ(match.matched, c.matched);
    // Without a match the partner's value is left open, so it is not compared.
    if (c.matched) {
      EXPECT_EQ(match.partner.column, c.partner.column);
      EXPECT_EQ(match.partner.line, c.partner.line);
    }
  }
}

// The brace at column 0 would count under a TeX name, as in the first cases above; here the name
// alone rules it out.
TEST(BracketMatch, NothingInATextThatIsNoSource) {
  Text text({U"{a}"}, "A.TXT");
  EXPECT_FALSE(MatchBracket(*text, {0, 0}).onBracket);
}

}  // namespace
}  // namespace editor
