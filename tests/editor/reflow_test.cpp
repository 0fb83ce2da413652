/*
 * Checks how ReflowParagraph joins the lines around the cursor and breaks them again at
 * Editor().wrapColumn. The tests load a text, run the command and compare lines and cursor; where
 * there is no paragraph to fill they expect one bell and an unchanged text. The last test goes
 * through Dispatch to show that the whole change is a single undo step.
 */
#include "editor/reflow.h"

#include <gtest/gtest.h>

#include "editor/editor_state.h"
#include "editor/key_table.h"
#include "editor/undo.h"
#include "host/code_points.h"
#include "tests/editor/editing_fixture.h"

namespace editor {
namespace {

class ReflowTest : public EditingTest {};

TEST_F(ReflowTest, FillsTheParagraphAtTheCursor) {
  struct Case {
    const char* name;
    Lines text;
    uint16_t cursorLine;
    uint16_t wrapColumn;
    Lines filled;
    TextPosition cursor;
  };
  // The cursor ends at column 0 of the line behind the paragraph or, when none follows, at the end
  // of the last line, as in {10, 0}. A line may fill the wrap column exactly: "    three four" has
  // 14 characters, and 40 + 1 + 31 makes the default 72. In the first case "aa bb cc dd" has 11,
  // and " ee" would make 14, past the limit of 12.
  const Case cases[] = {
      {"ragged lines, up to the empty lines around",
       {"", "aa bb", "cc dd ee", "ff", "", "gg"},
       2,
       12,
       {"", "aa bb cc dd", "ee ff", "", "gg"},
       {0, 3}},
      {"the first line's indentation, the second's for the rest",
       {"  one two three four", "    five six", "\\end{x}"},
       0,
       14,
       {"  one two", "    three four", "    five six", "\\end{x}"},
       {0, 3}},
      {"a % comment ends the paragraph and stays whole",
       {"a b % c d e f", "g h"},
       0,
       6,
       {"a b", "% c d e f", "g h"},
       {0, 2}},
      {"\\% is no comment", {"a 50\\% b", "c"}, 1, 20, {"a 50\\% b c"}, {10, 0}},
      {"\\item begins a paragraph; \\\\ ends one",
       {"x y", "\\item a", "b \\\\", "c d"},
       2,
       20,
       {"x y", "\\item a b \\\\", "c d"},
       {0, 2}},
      {"\\section and a comment line are no part of it",
       {"\\section{A}", "a", "b", "% note", "c"},
       2,
       20,
       {"\\section{A}", "a b", "% note", "c"},
       {0, 2}},
      {"\\par, \\[ and $$ end it; \\parbox does not",
       {"\\par", "a", "\\parbox{b}", "$$", "c"},
       1,
       20,
       {"\\par", "a \\parbox{b}", "$$", "c"},
       {0, 2}},
      {"no wrap column: 72 columns",
       {std::string(40, 'a'), std::string(31, 'b'), "c"},
       0,
       0,
       {std::string(40, 'a') + " " + std::string(31, 'b'), "c"},
       {1, 1}},
      {"a word longer than the line stays whole",
       {"abcdefghij k"},
       0,
       4,
       {"abcdefghij", "k"},
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts in column 3 each time; the expected positions do not depend on it.
    Load(c.text, {3, c.cursorLine});
    Editor().wrapColumn = c.wrapColumn;
    ReflowParagraph(Window());
    EXPECT_EQ(Text(), c.filled);
    EXPECT_EQ(Cursor(), c.cursor);
  }
}

TEST_F(ReflowTest, AnExtendedCharacterIsOneColumn) {
  const char16_t euro = host::ExtendedCharOf(U'\u20AC');
  ASSERT_NE(euro, 0);
  Load({"", "cc dd"});
  std::u16string first = {euro, euro, euro, u' ', u'b', u'b'};
  const LineRecord record = testsupport::RecordOf(first);
  ASSERT_TRUE(ReplaceLine(&Window(), 0, &record));
  // Three euro signs, " bb" and " cc" make exactly 9 columns, so only "dd" moves down. Counted as
  // UTF-8 bytes the same line would have 15, and "cc" would not fit.
  Editor().wrapColumn = 9;
  ReflowParagraph(Window());
  EXPECT_EQ(Text(), (Lines{"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC bb cc", "dd"}));
}

TEST_F(ReflowTest, LeavesVerbatimAndLinesOfNoParagraphAlone) {
  struct Case {
    const char* name;
    uint16_t cursorLine;
  };
  const Lines text = {"a", "\\begin{verbatim}", "x  y", "z", "\\end{verbatim}", "", "%c"};
  const Case cases[] = {
      {"inside verbatim", 2}, {"its last line", 3},  {"its \\begin", 1},
      {"an empty line", 5},   {"a comment line", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(text, {0, c.cursorLine});
    // The backend's count carries on from case to case, so the single bell is measured against the
    // count before the command.
    const int bells = backend_.Bells();
    ReflowParagraph(Window());
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(backend_.Bells(), bells + 1);
  }
}

TEST_F(ReflowTest, IsOneStepToUndo) {
  Load({"a", "b", "c", "", "d"});
  // History has to be on before the command runs, or there would be no step to count and undo.
  KeepHistory(Window());
  // With 0 the command falls back to 72 columns, which lets the three short lines join into one.
  Editor().wrapColumn = 0;
  Dispatch(Window(), kReflowParagraph);
  EXPECT_EQ(Text(), (Lines{"a b c", "", "d"}));
  EXPECT_EQ(UndoSteps(Window()), 1);
  UndoStep(Window());
  EXPECT_EQ(Text(), (Lines{"a", "b", "c", "", "d"}));
  EXPECT_EQ(Cursor(), (TextPosition{0, 0}));
  // A paragraph already filled changes nothing.
  Dispatch(Window(), ui::keys::Down);
  Dispatch(Window(), ui::keys::Down);
  Dispatch(Window(), ui::keys::Down);
  Dispatch(Window(), ui::keys::Down);
  Dispatch(Window(), kReflowParagraph);
  EXPECT_EQ(UndoSteps(Window()), 0);
}

}  // namespace
}  // namespace editor
