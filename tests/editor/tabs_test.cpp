/*
 * Runs the editor's tab, indentation, word wrap and tab conversion commands on freshly loaded
 * lines and checks the text, cursor, bells and window flags they leave. The tables share one body
 * per test: load the text, set the editor settings, run the command, compare. Editor settings and
 * insert mode outlast a pass of the loop, so the loops set what their command depends on before
 * running it. The memory tests make chosen allocations fail and expect a report, and the dialog
 * tests queue their keys before the dialog opens.
 */
#include "editor/tabs.h"

#include <string>

#include "tests/editor/editing_fixture.h"
#include "tests/support/key_strokes.h"
#include "ui/controls/number_field.h"
#include "ui/key_names.h"

namespace editor {
namespace {

using testsupport::Stroke;

class TabsTest : public EditingTest {};

struct FixedTabCase {
  const char* name;
  std::string line;
  uint16_t column;
  uint8_t tabSize;
  bool insert;
  std::string expected;
  uint16_t expectedColumn;
  int bells;
};

TEST_F(TabsTest, FixedTabulatorGoesToTheNextTabStop) {
  // The next stop is (column / size + 1) * size: column 4 with size 3 gives 6, and column 8 with
  // size 8 gives 16 because a stop itself does not count. 65511 still reaches 65512, but the stop
  // after that, 65520, is refused with a bell and the cursor stays. On an empty line the text
  // stays empty, since blanks at the end of a line are not stored.
  const FixedTabCase cases[] = {
      {"from 0", "", 0, 8, true, "", 8, 0},
      {"from 7", "", 7, 8, true, "", 8, 0},
      {"from a stop", "", 8, 8, true, "", 16, 0},
      {"inside a line", "abcdefghij", 2, 8, true, "ab      cdefghij", 8, 0},
      {"overwrite only moves", "abcdefghij", 2, 8, false, "abcdefghij", 8, 0},
      {"size 3", "", 4, 3, true, "", 6, 0},
      {"size 0 steps one column", "", 4, 0, true, "", 5, 0},
      {"last stop", "", 65511, 8, true, "", 65512, 0},
      {"beyond the column limit", "", 65512, 8, true, "", 65512, 1},
  };
  for (const FixedTabCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load({c.line}, {c.column, 0});
    // This flag selects tab stops; with the mode flags at 0 the same key goes by the words of the
    // lines above.
    Editor().modeFlags = kModeFixedTab;
    Editor().tabSize = c.tabSize;
    ui::InsertMode().on = c.insert;
    // The bell count runs on through all cases, so the difference is what belongs to this key
    // press.
    const int bells = backend_.Bells();
    TabKey(Window());
    EXPECT_EQ(Text(), Lines{c.expected});
    EXPECT_EQ(Cursor(), (TextPosition{c.expectedColumn, 0}));
    EXPECT_EQ(backend_.Bells() - bells, c.bells);
  }
}

struct WordTabCase {
  const char* name;
  Lines lines;  // the cursor is on the last one
  uint16_t column;
  bool insert;
  std::string expected;
  uint16_t expectedColumn;
};

TEST_F(TabsTest, AutoTabGoesToTheNextWordOfALineAbove) {
  // The line used is the nearest one above that is longer than the cursor column. In "PRINT  WORD"
  // the words start at 0 and 7, so columns 0 and 2 lead to 7, and 7 leads to the line's end at 11.
  // With "ab" in between, column 7 looks past it to the line with "more" at 12. If no line
  // qualifies, the cursor stays where it is.
  const WordTabCase cases[] = {
      {"from 0 to the second word", {"PRINT  WORD", ""}, 0, true, "", 7},
      {"from inside the first word", {"PRINT  WORD", ""}, 2, true, "", 7},
      {"from the second word to its end", {"PRINT  WORD", ""}, 7, true, "", 11},
      {"a shorter line above is passed over", {"PRINT  WORD more", "ab", ""}, 7, true, "", 12},
      {"no line above is long enough", {"ab", "x", ""}, 5, true, "", 5},
      {"on the first line", {"PRINT  WORD"}, 0, true, "PRINT  WORD", 0},
      {"punctuation behind the word is passed", {"ab, cd", ""}, 0, true, "", 4},
      {"a character after blanks stops", {"ab  ,cd", ""}, 0, true, "", 4},
      {"a tab is a word character", {"a\tb c", ""}, 0, true, "", 4},
      {"the end of the line above", {"abc", "x"}, 1, true, "x", 3},
      {"blanks are inserted", {"ab  cd", "xy"}, 0, true, "    xy", 4},
      {"overwrite only moves", {"ab  cd", "xy"}, 0, false, "xy", 4},
  };
  for (const WordTabCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto last = static_cast<uint16_t>(c.lines.size() - 1);
    Load(c.lines, {c.column, last});
    Editor().modeFlags = 0;
    ui::InsertMode().on = c.insert;
    TabKey(Window());
    EXPECT_EQ(Text()[last], c.expected);
    EXPECT_EQ(Cursor(), (TextPosition{c.expectedColumn, last}));
  }
}

TEST_F(TabsTest, AutoIndentFollowsTheNearestIndentedLineAbove) {
  // The target is the first character that is not a blank in the nearest line above that is not
  // empty. Below "x  y" that is column 0, where a Tab would have gone on to 3. Unlike Tab, the
  // indentation inserts its blanks in overwrite mode as well.
  const WordTabCase cases[] = {
      {"below 6 blanks", {"      x", ""}, 0, true, "", 6},
      {"below a letter", {"x  y", ""}, 0, true, "", 0},
      {"over empty lines", {"   x", "", ""}, 0, true, "", 3},
      {"in overwrite mode too", {"    x", "y"}, 0, false, "    y", 4},
  };
  for (const WordTabCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto last = static_cast<uint16_t>(c.lines.size() - 1);
    Load(c.lines, {c.column, last});
    // The fixed tabulator is for the Tab key only.
    Editor().modeFlags = kModeFixedTab;
    ui::InsertMode().on = c.insert;
    AutoIndent(Window());
    EXPECT_EQ(Text()[last], c.expected);
    EXPECT_EQ(Cursor(), (TextPosition{c.expectedColumn, last}));
  }
}

TEST_F(TabsTest, TabBlanksWithoutMemoryReportNoMemory) {
  // The Tab has to put blanks in front of "xy" here, which gives the helper an allocation to fail;
  // a Tab that just moves the cursor would not change the line.
  FailEachAllocation([&] { Load({"ab  cd", "xy"}, {0, 1}); }, [&] { TabKey(Window()); });
}

// Serves both directions of the conversion: `lines` is what is loaded, `expected` what the command
// makes of it.
struct ConversionCase {
  const char* name;
  uint8_t tabSize;
  Lines lines;
  Lines expected;
};

TEST_F(TabsTest, TabsToBlanksExpandsToTheTabStops) {
  // A tab's width depends on the column it has reached after expansion. In the first case the
  // second tab stands at column 10 and fills up to 16 with six blanks. A tab at the end turns into
  // trailing blanks, which are dropped.
  const ConversionCase cases[] = {
      {"tab, ab, tab, c", 8, {"\tab\tc"}, {"        ab      c"}},
      {"a tab at the end goes", 8, {"ab\t", "x"}, {"ab", "x"}},
      {"adjacent tabs", 8, {"a\t\tb"}, {"a" + std::string(15, ' ') + "b"}},
      {"size 4", 4, {"abcd\te"}, {"abcd    e"}},
      {"size 0 makes one blank", 0, {"a\tb"}, {"a b"}},
      {"no tabs", 8, {"a b", ""}, {"a b", ""}},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.lines);
    Editor().tabSize = c.tabSize;
    TabsToBlanks(Window());
    EXPECT_EQ(Text(), c.expected);
    // This holds for the case without tabs too: the command marks the window even if no character
    // changes.
    EXPECT_TRUE(Modified());
    EXPECT_TRUE(RedrawAsked());
  }
}

TEST_F(TabsTest, TabsToBlanksRefusesAnOverlongLineAndStopsThere) {
  const std::string tabs(8200, '\t');  // 65600 columns expanded
  Load({"\tx", tabs, "\ty"});
  EXPECT_TRUE(ReportsNoMemory([&] { TabsToBlanks(Window()); }));
  // Lines are converted in order and a failure undoes nothing: the first line keeps its eight
  // blanks, the refused one its tabs, and the third is not reached.
  EXPECT_EQ(Text(), (Lines{"        x", tabs, "\ty"}));
}

TEST_F(TabsTest, TabsToBlanksWithoutMemoryReportsNoMemory) {
  FailEachAllocation([&] { Load({"a\tb"}); }, [&] { TabsToBlanks(Window()); });
}

TEST_F(TabsTest, BlanksToTabsReplacesRunsEndingAtTabStops) {
  // A run becomes a tab if it is at least two blanks long and reaches a stop. After "ab", ten
  // blanks cover columns 2 to 11: the six up to column 8 become a tab, the other four stay. "\t
  // x" comes back unchanged because it is first expanded to ten blanks.
  const ConversionCase cases[] = {
      {"8 leading blanks", 8, {"        x"}, {"\tx"}},
      {"16 leading blanks", 8, {std::string(16, ' ') + "x"}, {"\t\tx"}},
      {"3 letters, 5 blanks", 8, {"abc     d"}, {"abc\td"}},
      {"a single blank stays", 8, {"abcdefg h"}, {"abcdefg h"}},
      {"two blanks before a stop", 8, {"abcdef  h"}, {"abcdef\th"}},
      {"blanks after the last stop stay", 8, {"ab" + std::string(10, ' ') + "x"}, {"ab\t    x"}},
      {"two runs", 8, {"        a       b"}, {"\ta\tb"}},
      {"tabs are expanded first", 8, {"\t  x"}, {"\t  x"}},
      {"size 4", 4, {"a   b   c"}, {"a\tb\tc"}},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.lines);
    Editor().tabSize = c.tabSize;
    BlanksToTabs(Window());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_TRUE(Modified());
    EXPECT_TRUE(RedrawAsked());

    // Without tabs to begin with, converting back gives the line again.
    if (c.lines[0].find('\t') == std::string::npos) {
      TabsToBlanks(Window());
      EXPECT_EQ(Text(), c.lines);
    }
  }
}

TEST_F(TabsTest, BlanksToTabsNeedsATabSizeOfAtLeastTwo) {
  // The second line shows that the command gives up before its expansion step: its tab is still
  // there afterwards.
  for (const uint8_t size : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(size));
    Load({"        x", "\ty"});
    Editor().tabSize = size;
    BlanksToTabs(Window());
    EXPECT_EQ(Text(), (Lines{"        x", "\ty"}));
    EXPECT_FALSE(Modified());
  }
}

TEST_F(TabsTest, BlanksToTabsWithoutMemoryReportsNoMemory) {
  FailEachAllocation([&] { Load({"ab        x"}); }, [&] { BlanksToTabs(Window()); });
}

struct WrapCase {
  const char* name;
  Lines lines;
  uint16_t column;  // on line 0
  char typed;
  Lines expected;
  TextPosition expectedCursor;
};

TEST_F(TabsTest, TypingPastTheWrapColumnWrapsTheWord) {
  // The cursor column decides, not the length of the line: typing at column 5 of a line of 24
  // characters wraps nothing. With "X" typed at column 22 the cursor reaches 23; the break is at
  // the blank in column 10, so the word that started at 11 moves down and the cursor lands on 23 -
  // 11 = 12.
  const WrapCase cases[] = {
      {"the 21st character",
       {"abcdefghij klmn opqr", "next"},
       20,
       's',
       {"abcdefghij klmn", "opqrs", "next"},
       {5, 1}},
      {"indented like its line",
       {"  cdefghij klmn opqr"},
       20,
       's',
       {"  cdefghij klmn", "  opqrs"},
       {7, 1}},
      {"a blank at the end opens an indented line",
       {"  cdefghij klmn opqr"},
       20,
       ' ',
       {"  cdefghij klmn opqr", ""},
       {2, 1}},
      {"typed inside the line",
       {"abcdefghij klmnopqrstuvw"},
       22,
       'X',
       {"abcdefghij", "klmnopqrstuXvw"},
       {12, 1}},
      {"not beyond the wrap column",
       {"abcdefghij klmnopqrstuvw"},
       5,
       'X',
       {"abcdeXfghij klmnopqrstuvw"},
       {6, 0}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.lines, {c.column, 0});
    // A value other than 0 is needed to see that a wrap scrolls the window back to the left edge.
    Window().firstColumn = 3;
    Editor().wrapColumn = 20;
    TypeChar(Window(), static_cast<uint8_t>(c.typed));
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), c.expectedCursor);
    if (c.expectedCursor.line == 1) {
      EXPECT_EQ(Window().firstColumn, 0);
      EXPECT_TRUE(RedrawAsked());
    }
  }
}

TEST_F(TabsTest, AWordLongerThanTheWrapWidthIsNotBroken) {
  Load({""});
  Editor().wrapColumn = 20;
  // There is no blank to break at, so every character past column 20 stays on the one line.
  for (int i = 0; i < 30; ++i) TypeChar(Window(), 'a' + i % 26);
  ASSERT_EQ(Text().size(), 1u);
  EXPECT_EQ(Text()[0].size(), 30u);
  EXPECT_EQ(Cursor(), (TextPosition{30, 0}));
}

TEST_F(TabsTest, WrapInAFullTableReportsNoMemory) {
  // The table has room for one line, so the wrap cannot open a second. The typed character was
  // inserted before that and stays.
  Load({"abcdefghij klmn opqr"}, {20, 0}, 1);
  Editor().wrapColumn = 20;
  EXPECT_TRUE(ReportsNoMemory([&] { TypeChar(Window(), 's'); }));
  EXPECT_EQ(Text(), Lines{"abcdefghij klmn opqrs"});
  EXPECT_EQ(Cursor(), (TextPosition{21, 0}));
}

TEST_F(TabsTest, WrapWithoutMemoryReportsNoMemory) {
  Editor().wrapColumn = 20;
  FailEachAllocation(
      [&] {
        // The text is already past the wrap column and WordWrap is called directly, so the
        // allocations made to fail are those of the wrap, not those of typing a character.
        Load({"abcdefghij klmn opqrs"}, {21, 0});
      },
      [&] { WordWrap(Window()); });
}

TEST_F(TabsTest, WrapKeepsTheWrappedTextWhenItsIndentationFails) {
  const auto prepare = [&] { Load({"  cdefghij klmn opqrs"}, {21, 0}); };
  prepare();
  // Resetting after the text is loaded makes the count cover the wrap alone.
  host::MemResetCounters();
  WordWrap(Window());
  const long needed = host::MemAllocCount();
  prepare();
  EXPECT_TRUE(ReportsNoMemory([&] {
    // A wrap asks for the memory of the indentation last. Failing exactly that allocation lets the
    // split go through, so "opqrs" arrives without its two blanks and the cursor is at 5 instead
    // of 7.
    host::MemFailAt(needed);
    WordWrap(Window());
  }));
  EXPECT_EQ(Text(), (Lines{"  cdefghij klmn", "opqrs"}));
  EXPECT_EQ(Cursor(), (TextPosition{5, 1}));
}

class TabSizeDialogTest : public TabsTest {
 protected:
  void SetUp() override {
    TabsTest::SetUp();
    ui::RegisterNumberFieldClasses();
    Load({"abc"});
  }
};

TEST_F(TabSizeDialogTest, OkTakesTheValueCancelKeepsTheOld) {
  const struct {
    const char* typed;
    uint16_t endKey;
    uint8_t expected;
  } cases[] = {
      {"3", Stroke(ui::keys::Enter), 3}, {"260", Stroke(ui::keys::Enter), 4},  // the low 8 bits
      {"0", Stroke(ui::keys::Enter), 0}, {"5", Stroke(ui::keys::Esc), 8},
      {"5", ui::keys::AltC, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // An earlier case may have changed the size, and the cancelled cases must find 8 again.
    Editor().tabSize = 8;
    backend_.Text(c.typed);
    backend_.Key(c.endKey);
    TabSizeDialog(Window());
    // All queued keys must be used up; a leftover one would reach the dialog of the next case.
    EXPECT_TRUE(backend_.ScriptDone());
    EXPECT_EQ(Editor().tabSize, c.expected);
  }
}

TEST_F(TabSizeDialogTest, ShowsItsFieldAndButtons) {
  const std::string shown =
      AnswerEachWait(Stroke(ui::keys::Esc), [this] { TabSizeDialog(Window()); });
  EXPECT_NE(shown.find("Size of Tabulator: 8"), std::string::npos);
  EXPECT_NE(shown.find(" Ok "), std::string::npos);
  EXPECT_NE(shown.find(" Cancel "), std::string::npos);
}

TEST_F(TabSizeDialogTest, FailuresBeepOrReportNoMemory) {
  // The outcome depends on the allocation that fails: at the first the dialog just beeps, at the
  // second it reports the lack of memory.
  host::MemFailAt(1, true);
  TabSizeDialog(Window());
  // Zero turns the failure off, so that it cannot spill into the second half of the test.
  host::MemFailAt(0);
  EXPECT_EQ(backend_.Bells(), 1);

  EXPECT_TRUE(ReportsNoMemory([&] {
    host::MemFailAt(2);
    TabSizeDialog(Window());
  }));
  EXPECT_EQ(Editor().tabSize, 8);
}

}  // namespace
}  // namespace editor
