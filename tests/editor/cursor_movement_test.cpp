/*
 * Checks the cursor commands on texts built in memory: plain moves, word moves, single character
 * steps and paging. Most tests are tables that set a cursor, call one command through a function
 * pointer and compare the resulting position, given as column and line. The paging test instead
 * carries one text through a sequence of calls, each starting from the state the last one left,
 * and calls EnsureCursorVisible where the view has to catch up with the cursor.
 */
#include "editor/cursor_movement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editor_view.h"
#include "ui/key_sets.h"
#include "tests/support/text_lines.h"

namespace editor {
namespace {

// An EditWindow of 79 × 23 holding the given lines.
class Text {
 public:
  // A new text already has one empty line, so one less than the wanted number is inserted before
  // the lines are filled in. The list must not be empty: 0 - 1 would become 65535 inserted lines.
  explicit Text(const std::vector<std::string>& lines) : window_(CreateText(100)) {
    if (window_ == nullptr || !InsertLines(window_, 1, static_cast<uint16_t>(lines.size() - 1))) {
      std::abort();
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      std::u16string line = testsupport::CharsOf(lines[i]);
      const LineRecord record = testsupport::RecordOf(line);
      if (!ReplaceLine(window_, static_cast<uint16_t>(i), &record)) std::abort();
    }
    window_->width = 79;
    window_->height = 23;
  }
  ~Text() { ClearText(window_, true); }
  // The destructor clears the window, so a copy would clear the same one twice.
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  EditWindow& operator*() const { return *window_; }
  EditWindow* operator->() const { return window_; }

 private:
  EditWindow* window_;
};

std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

class CursorMovementTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui::InitKeySets()); }
  void TearDown() override { ui::FreeKeySets(); }
};

struct MoveCase {
  const char* name;
  std::vector<std::string> lines;
  uint16_t topLine;
  TextPosition from;
  void (*command)(EditWindow&);
  TextPosition to;
};

TEST_F(CursorMovementTest, CommandsMoveTheCursorOnly) {
  const std::vector<std::string> shortAndLong = {"short line", std::string(60, 'x'), "end"};
  const MoveCase cases[] = {
      {"up keeps a column past the shorter line", shortAndLong, 0, {40, 1}, CursorUp, {40, 0}},
      {"up on the first line", shortAndLong, 0, {3, 0}, CursorUp, {3, 0}},
      {"down keeps the column", shortAndLong, 0, {40, 1}, CursorDown, {40, 2}},
      {"down on the last line", shortAndLong, 0, {1, 2}, CursorDown, {1, 2}},
      {"left stops at column 0", shortAndLong, 0, {0, 1}, CursorLeft, {0, 1}},
      {"left", shortAndLong, 0, {7, 1}, CursorLeft, {6, 1}},
      {"right goes past the line's end", shortAndLong, 0, {10, 0}, CursorRight, {11, 0}},
      {"right up to the last column", shortAndLong, 0, {65519, 0}, CursorRight, {65520, 0}},
      {"right stops at the last column", shortAndLong, 0, {65520, 0}, CursorRight, {65520, 0}},
      {"home", shortAndLong, 0, {33, 1}, LineStart, {0, 1}},
      {"end from before", shortAndLong, 0, {2, 1}, LineEnd, {60, 1}},
      {"end from beyond", shortAndLong, 0, {99, 0}, LineEnd, {10, 0}},
      {"start of text", shortAndLong, 0, {5, 2}, TextStart, {0, 0}},
      {"end of text", shortAndLong, 0, {5, 0}, TextEnd, {3, 2}},
      {"first row of the window", Lines(40), 12, {4, 20}, WindowTop, {4, 12}},
      {"last row of the window", Lines(40), 12, {4, 20}, WindowBottom, {4, 34}},
      {"last row of a short text", Lines(30), 12, {4, 20}, WindowBottom, {4, 29}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Text text(c.lines);
    text->topLine = c.topLine;
    text->cursor() = c.from;
    c.command(*text);
    EXPECT_EQ(text->cursor(), c.to);
    EXPECT_EQ(text->topLine, c.topLine);
    // Moving within the view must not ask for a redraw.
    EXPECT_EQ(text->flags & kRedrawFlag, 0);
  }
}

TEST_F(CursorMovementTest, WordMovement) {
  // From the "x" at {3, 0} the search passes the empty line and the two leading blanks and stops
  // at {2, 2}, the start of "next".
  const std::vector<std::string> oneLetterLast = {"go x", "", "  next"};
  // The tab joins "ab" and "cd" into one word of five characters, so the next word starts at
  // column 6. Going left from there leads to column 0, not to "cd".
  const std::vector<std::string> withTab = {"ab\tcd ef"};
  // When no word is left in the direction of travel, the cursor goes to the edge of the text:
  // right from "word" in "end word" ends at column 8, just past the last character, and left from
  // the "x" in "  (x" ends at column 0.
  const MoveCase cases[] = {
      {"right to the next word", {"alpha beta"}, 0, {1, 0}, WordRight, {6, 0}},
      {"right over punctuation", {"a, (b"}, 0, {0, 0}, WordRight, {4, 0}},
      {"right stops on a one-letter word", oneLetterLast, 0, {0, 0}, WordRight, {3, 0}},
      {"right from it over an empty line", oneLetterLast, 0, {3, 0}, WordRight, {2, 2}},
      {"right from beyond the line's end", {"abc", "def"}, 0, {10, 0}, WordRight, {0, 1}},
      {"right from the last word", {"end word"}, 0, {5, 0}, WordRight, {8, 0}},
      {"right past trailing punctuation", {"end."}, 0, {0, 0}, WordRight, {4, 0}},
      {"right takes a tab as a word character", withTab, 0, {0, 0}, WordRight, {6, 0}},
      {"left to the start of the word", {"alpha beta"}, 0, {8, 0}, WordLeft, {6, 0}},
      {"left to the previous word", {"alpha beta"}, 0, {6, 0}, WordLeft, {0, 0}},
      {"left to a one-letter word", {"a b"}, 0, {2, 0}, WordLeft, {0, 0}},
      {"left from column 0 to the last non-empty line",
       {"one two", "", "three"},
       0,
       {0, 2},
       WordLeft,
       {4, 0}},
      {"left from beyond the line's end", {"abc def"}, 0, {20, 0}, WordLeft, {4, 0}},
      {"left takes a tab as a word character", withTab, 0, {6, 0}, WordLeft, {0, 0}},
      {"left at the start of the text", {"abc"}, 0, {0, 0}, WordLeft, {0, 0}},
      {"left over leading punctuation", {"  (x"}, 0, {3, 0}, WordLeft, {0, 0}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Text text(c.lines);
    text->cursor() = c.from;
    c.command(*text);
    EXPECT_EQ(text->cursor(), c.to);
  }
}

TEST_F(CursorMovementTest, CharacterSteps) {
  struct StepCase {
    const char* name;
    std::vector<std::string> lines;
    bool (*step)(EditWindow&);
    TextPosition from;
    TextPosition to;
    // The expected return value. False does not mean that the cursor stayed: forward from the last
    // character of "cd" goes to column 2, and forward onto an empty last line goes there, both
    // with false, as no character stands at the new place. A step back that returns false leaves
    // the cursor where it was, even with empty lines above it.
    bool moved;
  };
  const StepCase cases[] = {
      {"forward within a line", {"abc"}, StepForward, {0, 0}, {1, 0}, true},
      {"forward over empty lines", {"ab", "", "", "c"}, StepForward, {1, 0}, {0, 3}, true},
      {"forward at the end", {"ab", "cd"}, StepForward, {1, 1}, {2, 1}, false},
      {"forward onto an empty last line", {"ab", ""}, StepForward, {1, 0}, {0, 1}, false},
      {"back within a line", {"abc"}, StepBack, {2, 0}, {1, 0}, true},
      {"back over empty lines", {"ab", "", "c"}, StepBack, {0, 2}, {1, 0}, true},
      {"back at the start", {"ab"}, StepBack, {0, 0}, {0, 0}, false},
      {"back over empty first lines", {"", "", "x"}, StepBack, {0, 2}, {0, 2}, false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Text text(c.lines);
    text->cursor() = c.from;
    EXPECT_EQ(c.step(*text), c.moved);
    EXPECT_EQ(text->cursor(), c.to);
  }
}

// 30 lines in 23 rows: a page is 22 lines, and the top line may run past
// the cursor until the view is brought back to it.
TEST_F(CursorMovementTest, PagesOfThirtyLinesInTwentyThreeRows) {
  Text text(Lines(30));
  PageDown(*text);
  EnsureCursorVisible(*text);
  EXPECT_EQ(text->cursor(), (TextPosition{0, 22}));
  EXPECT_EQ(text->topLine, 22);
  EXPECT_NE(text->flags & kRedrawFlag, 0);

  // The cursor would go from 22 to 44 but stops at the last line, 29. The top line does move to
  // 44, past the end of the text, and comes back to 29 with EnsureCursorVisible.
  PageDown(*text);
  EXPECT_EQ(text->topLine, 44);
  EnsureCursorVisible(*text);
  EXPECT_EQ(text->cursor(), (TextPosition{0, 29}));
  EXPECT_EQ(text->topLine, 29);

  text->cursor().column = 5;
  // Both cursor and top line go back a page, from 29 to 7; the column is kept.
  PageUp(*text);
  EXPECT_EQ(text->cursor(), (TextPosition{5, 7}));
  EXPECT_EQ(text->topLine, 7);

  text->flags = 0;
  text->topLine = 3;
  text->cursor().line = 10;
  PageUp(*text);
  EXPECT_EQ(text->cursor(), (TextPosition{5, 0}));
  EXPECT_EQ(text->topLine, 3);
  EXPECT_EQ(text->flags & kRedrawFlag, 0);

  // Here a whole page fits above the cursor, so it moves from 25 to 3 and the view moves too; 8 -
  // 22 would be negative, so the top line stops at 0.
  text->cursor().line = 25;
  text->topLine = 8;
  PageUp(*text);
  EXPECT_EQ(text->cursor().line, 3);
  EXPECT_EQ(text->topLine, 0);
}

}  // namespace
}  // namespace editor
