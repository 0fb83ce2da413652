/*
 * Checks the commands on a marked block: delete, copy, move, paste, indent and unindent, along
 * with what they do to cursor, block ends, markers and flags. Most tests are tables: the fixture
 * loads a text with a block and a cursor, one command runs, and the result is compared with the
 * row. The later tests make allocations fail or fill the line table, and check that delete, copy,
 * move and paste then change nothing, while a shift keeps the lines it has finished. Positions are
 * written as column, then line, both from 0, and a block's end lies just behind its last
 * character.
 */
#include "editor/blocks.h"

#include <string>
#include <vector>

#include "editor/clipboard.h"
#include "tests/editor/editing_fixture.h"

namespace editor {
namespace {

// Five lines of distinct characters, so that a position names a character.
const Lines kFive = {"0123456789", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"};

using Command = void (*)(EditWindow&);

// Adds snapshots of the window to the fixture, so that a test can compare the state before and
// after a command that must not change it.
class BlocksTest : public BlockTest {
 protected:
  TextPosition Begin() { return Window().blockBegin(); }
  TextPosition End() { return Window().blockEnd(); }
  // Returns a copy of the whole position array, so a later change in the window does not reach the
  // snapshot.
  std::vector<TextPosition> Positions() {
    return {Window().positions, Window().positions + kPositionCount};
  }
  // Throws when the column is behind the line's last character, so a marker that slipped off its
  // line fails the test rather than reading beyond it.
  char CharAt(TextPosition p) { return Text()[p.line].at(p.column); }

  // Makes each allocation of `command` fail in turn, up to the number a run
  // that succeeds takes; every failing run must report "Not enough memory."
  // and leave text, positions and flags as `prepare` made them.
  template <typename Prepare, typename Run>
  void ExpectEachFailureKeepsAll(Prepare prepare, Run command) {
    ForEachFailingAllocation(prepare, command,
                             [&](auto failingRun) { ExpectNoMemoryKeepsAll(failingRun); });
  }

  // Takes its snapshots first, then lets ReportsNoMemory run the command. Flags are compared as
  // well: a command that gives up must not leave the text marked as modified.
  template <typename Run>
  void ExpectNoMemoryKeepsAll(Run command) {
    const Lines text = Text();
    const std::vector<TextPosition> positions = Positions();
    const uint8_t flags = Window().flags;
    EXPECT_TRUE(ReportsNoMemory(command));
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(Positions(), positions);
    EXPECT_EQ(Window().flags, flags);
  }
};

// One row for delete, copy or move. An empty list as expected result means a refusal, which is not
// the same as {""}, a text of one empty line; for a refusal the two expected positions are not
// looked at.
struct BlockCase {
  const char* name;
  Lines lines;
  TextPosition begin;
  TextPosition end;
  TextPosition cursor;
  Lines expected;  // empty: the command only beeps
  TextPosition expectedBegin;
  TextPosition expectedEnd;
};

// Runs a table of rows against one command. Each row loads its text anew, so no row depends on the
// one before it.
class BlockCases : public BlocksTest {
 protected:
  // The cursor must end at the new block begin.
  void Run(Command command, const std::vector<BlockCase>& cases) {
    for (const BlockCase& c : cases) {
      SCOPED_TRACE(c.name);
      LoadBlock(c.lines, c.begin, c.end, c.cursor);
      // The bell counter runs on over all rows, so only the difference belongs to this one.
      const int bells = backend_.Bells();
      command(Window());
      // A refused command beeps once and leaves text, cursor, block and modified flag as they were
      // loaded.
      if (c.expected.empty()) {
        EXPECT_EQ(backend_.Bells() - bells, 1);
        EXPECT_EQ(Text(), c.lines);
        EXPECT_EQ(Cursor(), c.cursor);
        EXPECT_EQ(Begin(), c.begin);
        EXPECT_EQ(End(), c.end);
        EXPECT_FALSE(Modified());
        continue;
      }
      EXPECT_EQ(backend_.Bells(), bells);
      EXPECT_EQ(Text(), c.expected);
      EXPECT_EQ(Begin(), c.expectedBegin);
      EXPECT_EQ(End(), c.expectedEnd);
      EXPECT_EQ(Cursor(), c.expectedBegin);
      EXPECT_TRUE(Modified());
      EXPECT_TRUE(RedrawAsked());
    }
  }
};

// What is left of the first line is joined to what follows the block on its last line: {3, 2} to
// {5, 4} leaves "abc" and "vwx" as "abcvwx". If the begin lies past its line's end, blanks fill
// the gap only when text follows: "abc" with the begin at 8 gets five blanks before "zw", but
// stays "abc" when nothing is behind. With nothing behind, blanks in front of the block also go:
// "foo  " becomes "foo" and the begin moves from column 5 to 3.
TEST_F(BlockCases, DeleteJoinsTheTextAroundTheBlock) {
  // clang-format off
  Run(DeleteBlock,
      {
          {"within a line", kFive, {2, 1}, {5, 1}, {0, 4},
           {"0123456789", "abfghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {2, 1}, {2, 1}},
          {"column 3 of line 2 to column 5 of line 4",
           {"line0", "line1", "abcdefgh", "ijklmnop", "qrstuvwx", "yz"}, {3, 2}, {5, 4}, {0, 0},
           {"line0", "line1", "abcvwx", "yz"}, {3, 2}, {3, 2}},
          {"up to column 0 of the next line joins two lines", {"first", "second"}, {5, 0}, {0, 1},
           {0, 0}, {"firstsecond"}, {5, 0}, {5, 0}},
          {"begin past its line's end pads", {"abc", "xyzw"}, {8, 0}, {2, 1}, {0, 0},
           {"abc     zw"}, {8, 0}, {8, 0}},
          {"to the end of the text", {"abcd", "efgh", "ijkl"}, {2, 0}, {4, 2}, {0, 2}, {"ab"},
           {2, 0}, {2, 0}},
          {"begin past its line's end, nothing behind", {"abc", "xy"}, {8, 0}, {2, 1}, {0, 0},
           {"abc"}, {8, 0}, {8, 0}},
          // Nothing behind the block on the joined line: the blanks in front
          // of the block go too, and the begin goes back over them.
          {"after the indentation, within a line to its end", {"    one", "x"}, {4, 0}, {7, 0},
           {0, 1}, {"", "x"}, {0, 0}, {0, 0}},
          {"after the indentation, over lines, nothing behind", {"    two", "end"}, {4, 0},
           {3, 1}, {0, 0}, {""}, {0, 0}, {0, 0}},
          {"after a blank inside the line, over lines", {"foo  bar", "baz"}, {5, 0}, {3, 1},
           {0, 0}, {"foo"}, {3, 0}, {3, 0}},
          {"after the indentation, over lines, text behind", {"    four", "    five"}, {4, 0},
           {4, 1}, {0, 0}, {"    five"}, {4, 0}, {4, 0}},
      });
  // clang-format on
}

// The copy becomes the new block. At the block's begin it goes behind the block instead: "cde" at
// {2, 1} lands at {5, 1}. Strictly inside the block the command is refused. A copy over several
// lines splits the target line: with the cursor at {2, 0} the result is "01hij", the whole middle
// line and "klm23456789", and the block ends at {3, 2}. A cursor past the line's end is reached
// with blanks, so {12, 0} puts two of them behind ten characters.
TEST_F(BlockCases, CopyInEveryCursorPosition) {
  // clang-format off
  Run(CopyBlock,
      {
          // A block within line 1: "cde".
          {"line above", kFive, {2, 1}, {5, 1}, {4, 0},
           {"0123cde456789", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {4, 0},
           {7, 0}},
          {"same line, in front", kFive, {2, 1}, {5, 1}, {1, 1},
           {"0123456789", "acdebcdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {1, 1},
           {4, 1}},
          {"at block begin: behind the block", kFive, {2, 1}, {5, 1}, {2, 1},
           {"0123456789", "abcdecdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {5, 1},
           {8, 1}},
          {"inside", kFive, {2, 1}, {5, 1}, {3, 1}, {}, {}, {}},
          {"at block end", kFive, {2, 1}, {5, 1}, {5, 1},
           {"0123456789", "abcdecdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {5, 1},
           {8, 1}},
          {"same line, behind", kFive, {2, 1}, {5, 1}, {8, 1},
           {"0123456789", "abcdefghcdeij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {8, 1},
           {11, 1}},
          {"line below", kFive, {2, 1}, {5, 1}, {0, 3},
           {"0123456789", "abcdefghij", "ABCDEFGHIJ", "cdeklmnopqrst", "KLMNOPQRST"}, {0, 3},
           {3, 3}},
          {"past a line's end", kFive, {2, 1}, {5, 1}, {12, 0},
           {"0123456789  cde", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {12, 0},
           {15, 0}},
          // A block from column 7 of line 1 to column 3 of line 3: "hij", the
          // whole line 2, "klm".
          {"several lines, line above", kFive, {7, 1}, {3, 3}, {2, 0},
           {"01hij", "ABCDEFGHIJ", "klm23456789", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst",
            "KLMNOPQRST"},
           {2, 0}, {3, 2}},
          {"several lines, first line in front", kFive, {7, 1}, {3, 3}, {4, 1},
           {"0123456789", "abcdhij", "ABCDEFGHIJ", "klmefghij", "ABCDEFGHIJ", "klmnopqrst",
            "KLMNOPQRST"},
           {4, 1}, {3, 3}},
          {"several lines, at block begin", kFive, {7, 1}, {3, 3}, {7, 1},
           {"0123456789", "abcdefghij", "ABCDEFGHIJ", "klmhij", "ABCDEFGHIJ", "klmnopqrst",
            "KLMNOPQRST"},
           {3, 3}, {3, 5}},
          {"several lines, first line inside", kFive, {7, 1}, {3, 3}, {8, 1}, {}, {}, {}},
          {"several lines, inner line", kFive, {7, 1}, {3, 3}, {0, 2}, {}, {}, {}},
          {"several lines, last line inside", kFive, {7, 1}, {3, 3}, {2, 3}, {}, {}, {}},
          {"several lines, at block end", kFive, {7, 1}, {3, 3}, {3, 3},
           {"0123456789", "abcdefghij", "ABCDEFGHIJ", "klmhij", "ABCDEFGHIJ", "klmnopqrst",
            "KLMNOPQRST"},
           {3, 3}, {3, 5}},
          {"several lines, last line behind", kFive, {7, 1}, {3, 3}, {5, 3},
           {"0123456789", "abcdefghij", "ABCDEFGHIJ", "klmnohij", "ABCDEFGHIJ", "klmpqrst",
            "KLMNOPQRST"},
           {5, 3}, {3, 5}},
          {"several lines, line below past its end", kFive, {7, 1}, {3, 3}, {12, 4},
           {"0123456789", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST  hij",
            "ABCDEFGHIJ", "klm"},
           {12, 4}, {3, 6}},
          {"two lines", kFive, {7, 1}, {3, 2}, {2, 0},
           {"01hij", "ABC23456789", "abcdefghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"},
           {2, 0}, {3, 1}},
          {"block end past its line's end", {"0123", "ab", "cd"}, {1, 1}, {5, 2}, {2, 0},
           {"01b", "cd   23", "ab", "cd"}, {2, 0}, {5, 1}},
          {"block end past its line's end, nothing behind", {"0123", "ab", "cd"}, {1, 1}, {5, 2},
           {4, 0}, {"0123b", "cd", "ab", "cd"}, {4, 0}, {5, 1}},
      });
  // clang-format on
}

TEST_F(BlockCases, MoveInEveryCursorPosition) {
  // clang-format off
  Run(MoveBlock,
      {
          {"line above", kFive, {2, 1}, {5, 1}, {4, 0},
           {"0123cde456789", "abfghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {4, 0}, {7, 0}},
          {"same line, in front", kFive, {2, 1}, {5, 1}, {1, 1},
           {"0123456789", "acdebfghij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {1, 1}, {4, 1}},
          {"at block begin", kFive, {2, 1}, {5, 1}, {2, 1}, {}, {}, {}},
          {"inside", kFive, {2, 1}, {5, 1}, {4, 1}, {}, {}, {}},
          {"at block end: stays", kFive, {2, 1}, {5, 1}, {5, 1}, kFive, {2, 1}, {5, 1}},
          {"same line, behind", kFive, {2, 1}, {5, 1}, {8, 1},
           {"0123456789", "abfghcdeij", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {5, 1}, {8, 1}},
          {"same line, past its end", kFive, {2, 1}, {5, 1}, {12, 1},
           {"0123456789", "abfghij  cde", "ABCDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {9, 1},
           {12, 1}},
          {"line below", kFive, {2, 1}, {5, 1}, {0, 3},
           {"0123456789", "abfghij", "ABCDEFGHIJ", "cdeklmnopqrst", "KLMNOPQRST"}, {0, 3}, {3, 3}},
          {"several lines, line above", kFive, {7, 1}, {3, 3}, {2, 0},
           {"01hij", "ABCDEFGHIJ", "klm23456789", "abcdefgnopqrst", "KLMNOPQRST"}, {2, 0}, {3, 2}},
          {"several lines, first line in front: the text between goes behind", kFive, {7, 1},
           {3, 3}, {4, 1}, {"0123456789", "abcdhij", "ABCDEFGHIJ", "klmefgnopqrst", "KLMNOPQRST"},
           {4, 1}, {3, 3}},
          {"several lines, at block begin", kFive, {7, 1}, {3, 3}, {7, 1}, {}, {}, {}},
          {"several lines, inner line", kFive, {7, 1}, {3, 3}, {9, 2}, {}, {}, {}},
          {"several lines, last line inside", kFive, {7, 1}, {3, 3}, {2, 3}, {}, {}, {}},
          {"several lines, at block end", kFive, {7, 1}, {3, 3}, {3, 3}, kFive, {7, 1}, {3, 3}},
          {"several lines, last line behind: the text between goes in front", kFive, {7, 1},
           {3, 3}, {5, 3}, {"0123456789", "abcdefgnohij", "ABCDEFGHIJ", "klmpqrst", "KLMNOPQRST"},
           {9, 1}, {3, 3}},
          {"several lines, line below", kFive, {7, 1}, {3, 3}, {4, 4},
           {"0123456789", "abcdefgnopqrst", "KLMNhij", "ABCDEFGHIJ", "klmOPQRST"}, {4, 2}, {3, 4}},
          {"two lines up", kFive, {7, 1}, {3, 2}, {2, 0},
           {"01hij", "ABC23456789", "abcdefgDEFGHIJ", "klmnopqrst", "KLMNOPQRST"}, {2, 0}, {3, 1}},
          {"two lines down", kFive, {7, 1}, {3, 2}, {10, 3},
           {"0123456789", "abcdefgDEFGHIJ", "klmnopqrsthij", "ABC", "KLMNOPQRST"}, {10, 2},
           {3, 3}},
          {"lines 2 to 4 to line 10",
           {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11"}, {0, 2},
           {0, 5}, {0, 10},
           {"L0", "L1", "L5", "L6", "L7", "L8", "L9", "L2", "L3", "L4", "L10", "L11"}, {0, 7},
           {0, 10}},
          {"whole lines to the top", {"L0", "L1", "L2", "L3", "L4"}, {0, 2}, {0, 4}, {0, 0},
           {"L2", "L3", "L0", "L1", "L4"}, {0, 0}, {0, 2}},
      });
  // clang-format on
}

// One command with its block and cursor; the test itself works out from these where a marker has
// to end.
struct MarkerCase {
  const char* name;
  Command command;
  TextPosition begin;
  TextPosition end;
  TextPosition cursor;
};

// Every character of the text carries a marker through the command (paste
// inserts the block's copy); the block and the text around it move, the
// marker with them. A marker at the
// place the text goes to stays in front of it, as with InsertText; one in a
// deleted block goes to the block's begin.
TEST_F(BlocksTest, MarkersStayOnTheirCharacters) {
  // clang-format off
  const MarkerCase cases[] = {
      {"copy within a line", CopyBlock, {2, 1}, {5, 1}, {8, 1}},
      {"copy, line above", CopyBlock, {7, 1}, {3, 3}, {2, 0}},
      {"copy, first line in front", CopyBlock, {7, 1}, {3, 3}, {4, 1}},
      {"copy, at block begin", CopyBlock, {7, 1}, {3, 3}, {7, 1}},
      {"move within a line, behind", MoveBlock, {2, 1}, {5, 1}, {8, 1}},
      {"move within a line, in front", MoveBlock, {2, 1}, {5, 1}, {1, 1}},
      {"move within a line, to another", MoveBlock, {2, 1}, {5, 1}, {6, 3}},
      {"move, line above", MoveBlock, {7, 1}, {3, 3}, {2, 0}},
      {"move, line below", MoveBlock, {7, 1}, {3, 3}, {4, 4}},
      {"move, first line in front", MoveBlock, {7, 1}, {3, 3}, {4, 1}},
      {"move, last line behind", MoveBlock, {7, 1}, {3, 3}, {5, 3}},
      {"delete within a line", DeleteBlock, {2, 1}, {5, 1}, {0, 0}},
      {"delete", DeleteBlock, {7, 1}, {3, 3}, {0, 0}},
      {"paste one line", PasteClipboard, {2, 1}, {5, 1}, {8, 1}},
      {"paste several lines", PasteClipboard, {7, 1}, {3, 3}, {2, 3}},
  };
  // clang-format on
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Tries each of the 50 characters in turn, with a fresh text each time, because one run of the
    // command moves everything.
    for (uint16_t line = 0; line < kFive.size(); ++line) {
      for (uint16_t column = 0; column < kFive[line].size(); ++column) {
        const TextPosition marker{column, line};
        SCOPED_TRACE(::testing::Message() << "marker at " << marker);
        LoadBlock(kFive, c.begin, c.end, c.cursor);
        // The clipboard has to be filled from the block before the paste, and this only reads the
        // text.
        if (c.command == PasteClipboard) CopyToClipboard(Window());
        Window().marker(4) = marker;
        // Read before the command runs, since afterwards the character may stand somewhere else.
        const char character = CharAt(marker);
        // The end is not part of the block: for {2, 1} to {5, 1} the markers on columns 2, 3 and 4
        // count as deleted, the one on column 5 does not.
        const bool deleted = c.command == DeleteBlock && c.begin <= marker && marker < c.end;
        // A copy with the cursor at the block's begin inserts at its end, so that is where a
        // marker stays in front of the new text.
        const TextPosition target =
            c.command == CopyBlock && c.cursor == c.begin ? c.end : c.cursor;
        const bool atTarget = c.command != DeleteBlock && marker == target;
        c.command(Window());
        if (deleted || atTarget) {
          // Begin() is read after the command, so it is the begin of the new block, or for a
          // delete the place where the block was.
          EXPECT_EQ(Window().marker(4), Begin());
        } else {
          EXPECT_EQ(CharAt(Window().marker(4)), character);
        }
      }
    }
  }
}

// The block from {5, 0} to {3, 1} has nothing behind it, so both blanks after "foo" go as well and
// the begin moves to {3, 0}. The marker on a blank follows it there, the one on the 'o' keeps its
// place, and the one on "qux" moves up a line with its text.
TEST_F(BlocksTest, BlanksDeletedInFrontOfTheBlockTakeTheirMarkersToTheBegin) {
  LoadBlock({"foo  bar", "baz", "qux"}, {5, 0}, {3, 1}, {0, 0});
  Window().marker(1) = {4, 0};  // on the blank next to the block
  Window().marker(2) = {2, 0};  // on the 'o' in front of the blanks
  Window().marker(3) = {1, 2};  // on the 'u' of the line below
  DeleteBlock(Window());
  EXPECT_EQ(Text(), (Lines{"foo", "qux"}));
  EXPECT_EQ(Window().marker(1), (TextPosition{3, 0}));
  EXPECT_EQ(Window().marker(2), (TextPosition{2, 0}));
  EXPECT_EQ(Window().marker(3), (TextPosition{1, 1}));
}

TEST_F(BlocksTest, MarkingEndsAndJumpingToThem) {
  Load(kFive, {5, 0});
  SetBlockEnd(Window());
  EXPECT_EQ(End(), (TextPosition{5, 0}));
  EXPECT_TRUE(RedrawAsked());
  // Cleared so that the next redraw request can only come from SetBlockBegin.
  Window().flags = 0;
  Window().cursor() = {2, 1};
  SetBlockBegin(Window());
  EXPECT_EQ(Begin(), (TextPosition{2, 1}));
  EXPECT_TRUE(RedrawAsked());
  // The end was marked before the begin: no block, and the jumps still go.
  DeleteBlock(Window());
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_EQ(Text(), kFive);
  GoToBlockEnd(Window());
  EXPECT_EQ(Cursor(), (TextPosition{5, 0}));
  GoToBlockBegin(Window());
  EXPECT_EQ(Cursor(), (TextPosition{2, 1}));
  EXPECT_FALSE(Modified());
}

// Covers the ways of having no block: equal ends, ends reversed within a line, and ends reversed
// over lines. In the last the end has the larger column but the smaller line, so the line must
// decide first.
TEST_F(BlocksTest, EveryBlockCommandWithoutABlockOnlyBeeps) {
  const Command commands[] = {DeleteBlock,     CopyBlock,       MoveBlock,
                              IndentBlock,     IndentBlockBy,   UnindentBlock,
                              UnindentBlockBy, CopyToClipboard, EditCut};
  const struct {
    TextPosition begin;
    TextPosition end;
  } blocks[] = {{{3, 1}, {3, 1}}, {{4, 2}, {3, 2}}, {{0, 3}, {9, 2}}};
  // Puts one line, "xy", on the clipboard, so that a copy or cut without a block would be noticed
  // if it emptied or replaced it.
  Load({"xyz"});
  Window().blockEnd() = {2, 0};
  CopyToClipboard(Window());
  ASSERT_EQ(Clipboard().count, 1);
  for (const Command command : commands) {
    for (const auto& block : blocks) {
      LoadBlock(kFive, block.begin, block.end, {1, 1});
      // A digit waits in the keyboard for the commands that ask for a width; they must beep
      // without reading it.
      backend_.Text("2");
      const int bells = backend_.Bells();
      command(Window());
      EXPECT_EQ(backend_.Bells() - bells, 1);
      EXPECT_EQ(Text(), kFive);
      EXPECT_EQ(Cursor(), (TextPosition{1, 1}));
      EXPECT_EQ(Window().flags, 0);
      EXPECT_EQ(Clipboard().count, 1);
      // No second key was read: the digit is still waiting.
      EXPECT_FALSE(backend_.ScriptDone());
      // Takes the waiting digit out, so that the next round starts with an empty keyboard.
      ui::ReadKey();
    }
  }
}

// One shift of the same text. The block's begin is fixed at {2, 0}, so a row gives only its end;
// an expected text equal to the loaded one means the command refuses the key.
struct ShiftCase {
  const char* name;
  Command command;
  const char* key;  // the key after ^K^O or ^K^Z
  TextPosition end;
  Lines expected;
  TextPosition expectedCursor;
};

// The digits 2 to 9 are the width itself, while 0 gives 10 and 1 gives 11. Indenting leaves empty
// lines empty. Unindenting removes whatever characters stand in front, not just blanks: by 4,
// "abcdef" becomes "ef". The cursor goes to the block's begin, which shifts along from column 2:
// by 9 to 11, and by -4 to 0, not below it. A block that ends at column 0 does not include that
// line.
TEST_F(BlocksTest, IndentAndUnindentShiftWholeLines) {
  const Lines text = {"abcdef", "", "  ghij", "klmnopqrstu", "vw"};
  // clang-format off
  const ShiftCase cases[] = {
      {"^K^I", IndentBlock, "", {1, 3}, {" abcdef", "", "   ghij", " klmnopqrstu", "vw"}, {3, 0}},
      {"^K^U", UnindentBlock, "", {1, 3}, {"bcdef", "", " ghij", "lmnopqrstu", "vw"}, {1, 0}},
      {"^K^O 2", IndentBlockBy, "2", {1, 3}, {"  abcdef", "", "    ghij", "  klmnopqrstu", "vw"},
       {4, 0}},
      {"^K^O 9", IndentBlockBy, "9", {1, 3},
       {"         abcdef", "", "           ghij", "         klmnopqrstu", "vw"}, {11, 0}},
      {"^K^O 0 gives 10", IndentBlockBy, "0", {1, 3},
       {"          abcdef", "", "            ghij", "          klmnopqrstu", "vw"}, {12, 0}},
      {"^K^O 1 gives 11", IndentBlockBy, "1", {1, 3},
       {"           abcdef", "", "             ghij", "           klmnopqrstu", "vw"}, {13, 0}},
      {"^K^Z 4", UnindentBlockBy, "4", {1, 3}, {"ef", "", "ij", "opqrstu", "vw"}, {0, 0}},
      {"^K^Z 0: lines of 10 or fewer become empty", UnindentBlockBy, "0", {1, 3},
       {"", "", "", "u", "vw"}, {0, 0}},
      {"block ending at column 0 leaves that line", IndentBlock, "", {0, 3},
       {" abcdef", "", "   ghij", "klmnopqrstu", "vw"}, {3, 0}},
      {"^K^O with a letter", IndentBlockBy, "x", {1, 3}, text, {0, 4}},
      {"^K^Z with a letter", UnindentBlockBy, "x", {1, 3}, text, {0, 4}},
  };
  // clang-format on
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cursor starts below the block, so a successful shift has to move it and a refused one
    // has to leave it.
    LoadBlock(text, {2, 0}, c.end, {0, 4});
    backend_.Text(c.key);
    const int bells = backend_.Bells();
    c.command(Window());
    const bool refused = c.expected == text;
    // The key must be used up even when it is refused, or it would end up in the text as the next
    // keystroke.
    EXPECT_TRUE(backend_.ScriptDone());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), c.expectedCursor);
    if (!refused) {
      EXPECT_EQ(Cursor(), Begin());
    }
    EXPECT_EQ(backend_.Bells() - bells, refused ? 1 : 0);
    EXPECT_EQ(Modified(), !refused);
  }
}

// Unlike the other block commands a shift is not all or nothing. The second allocation fails here,
// so the first line is already indented and stays so; the text therefore counts as modified, but
// the cursor does not go to the block's begin.
TEST_F(BlocksTest, AFailedShiftKeepsTheLinesDoneSoFar) {
  LoadBlock({"abc", "def", "ghi"}, {1, 0}, {1, 2}, {0, 1});
  EXPECT_TRUE(ReportsNoMemory([&] {
    host::MemFailAt(2);
    IndentBlock(Window());
    host::MemFailAt(0);
  }));
  EXPECT_EQ(Text(), (Lines{" abc", "def", "ghi"}));
  EXPECT_EQ(Cursor(), (TextPosition{0, 1}));
  EXPECT_TRUE(Modified());
}

struct FailureCase {
  const char* name;
  Command command;
  TextPosition begin;
  TextPosition end;
  TextPosition cursor;
};

// Each row takes a different path through its command, as the number of allocations depends on
// whether the block spans lines and where the cursor stands.
TEST_F(BlocksTest, EveryFailedAllocationKeepsTextPositionsAndFlags) {
  // clang-format off
  const FailureCase cases[] = {
      {"delete within a line", DeleteBlock, {2, 1}, {5, 1}, {0, 0}},
      {"delete", DeleteBlock, {7, 1}, {3, 3}, {0, 0}},
      {"copy within a line", CopyBlock, {2, 1}, {5, 1}, {8, 1}},
      {"copy, line above", CopyBlock, {7, 1}, {3, 3}, {2, 0}},
      {"copy, at block begin", CopyBlock, {7, 1}, {3, 3}, {7, 1}},
      {"copy, line below", CopyBlock, {7, 1}, {3, 3}, {4, 4}},
      {"copy of four lines", CopyBlock, {7, 0}, {3, 3}, {4, 4}},
      {"move within a line", MoveBlock, {2, 1}, {5, 1}, {8, 1}},
      {"move within a line, to another", MoveBlock, {2, 1}, {5, 1}, {6, 3}},
      {"move, first line in front", MoveBlock, {7, 1}, {3, 3}, {4, 1}},
      {"move, last line behind", MoveBlock, {7, 1}, {3, 3}, {5, 3}},
      {"move, line above", MoveBlock, {7, 1}, {3, 3}, {2, 0}},
      {"move, line below", MoveBlock, {7, 1}, {3, 3}, {4, 4}},
      {"paste one line", PasteClipboard, {2, 1}, {5, 1}, {3, 3}},
      {"paste several lines", PasteClipboard, {7, 1}, {3, 3}, {3, 0}},
      {"paste four lines", PasteClipboard, {7, 0}, {3, 3}, {3, 4}},
  };
  // clang-format on
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEachFailureKeepsAll(
        [&] {
          LoadBlock(kFive, c.begin, c.end, c.cursor);
          if (c.command == PasteClipboard) CopyToClipboard(Window());
          // Two markers on lines that many of these commands change, so that a position adjusted
          // too early shows up in the comparison.
          Window().marker(1) = {5, 3};
          Window().marker(2) = {9, 1};
          // Starting from no flags makes any flag set by a failing run visible.
          Window().flags = 0;
        },
        [&] { c.command(Window()); });
  }
}

TEST_F(BlocksTest, CopiesThatGrowTheLineTableKeepEverythingWhenThatFails) {
  // A text that fills its first line table: the copied lines (read from
  // this very table) and the pasted ones need a larger one.
  Lines full;
  for (int i = 0; i < 64; ++i) full.push_back("line " + std::to_string(i));
  for (const Command command : {CopyBlock, PasteClipboard}) {
    SCOPED_TRACE(command == CopyBlock ? "copy" : "paste");
    const auto prepare = [&] {
      // The capacity of 200 leaves room for the three extra lines, so only a failed allocation can
      // stop the command.
      LoadBlock(full, {2, 10}, {4, 13}, {1, 60}, 200);
      if (command == PasteClipboard) CopyToClipboard(Window());
      Window().flags = 0;
    };
    ExpectEachFailureKeepsAll(prepare, [&] { command(Window()); });
    // The failing runs are over; one more run on a fresh text shows that the same command succeeds
    // when memory is there.
    prepare();
    command(Window());
    // Lines 10 (from column 2) to 13 (up to column 4) at line 60, column 1.
    Lines expected = full;
    expected[60] = "lne 10";
    expected.insert(expected.begin() + 61, {"line 11", "line 12", "lineine 60"});
    EXPECT_EQ(Text(), expected);
  }
}

// No allocation is made to fail here; the limits themselves are hit. A table of 5 full lines has
// no room for the two lines that a three-line block adds. Putting "ab" at the end of a line of
// kMaxLineLength - 1 characters would make it one too long, and the delete would join 10
// characters with all but 4 of another such line.
TEST_F(BlocksTest, LinesThatDoNotFitReportNoMemory) {
  const std::string nearlyFull(kMaxLineLength - 1, 'x');
  // clang-format off
  const struct {
    const char* name;
    Command command;
    Lines lines;
    TextPosition begin;
    TextPosition end;
    TextPosition cursor;
    uint32_t capacity;
  } cases[] = {
      {"copy into a full table", CopyBlock, kFive, {7, 1}, {3, 3}, {0, 0}, 5},
      {"paste into a full table", PasteClipboard, kFive, {7, 1}, {3, 3}, {0, 0}, 5},
      {"copy within a line onto a long line", CopyBlock, {nearlyFull, "ab"}, {0, 1}, {2, 1},
       {kMaxLineLength - 1, 0}, 50},
      {"copy onto a long line", CopyBlock, {nearlyFull, "ab", "cd"}, {0, 1}, {1, 2},
       {kMaxLineLength - 1, 0}, 50},
      {"move onto a long line", MoveBlock, {nearlyFull, "ab", "cd"}, {0, 1}, {1, 2},
       {kMaxLineLength - 1, 0}, 50},
      {"delete joining two long lines", DeleteBlock, {nearlyFull, nearlyFull}, {10, 0},
       {4, 1}, {0, 0}, 50},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBlock(c.lines, c.begin, c.end, c.cursor, c.capacity);
    if (c.command == PasteClipboard) CopyToClipboard(Window());
    ExpectNoMemoryKeepsAll([&] { c.command(Window()); });
  }
}

TEST_F(BlocksTest, MoveNeedsNoRoomInTheTable) {
  LoadBlock(kFive, {0, 1}, {0, 3}, {0, 4}, 5);
  MoveBlock(Window());
  EXPECT_EQ(Text(), (Lines{"0123456789", "klmnopqrst", "abcdefghij", "ABCDEFGHIJ", "KLMNOPQRST"}));
  EXPECT_EQ(Begin(), (TextPosition{0, 2}));
  EXPECT_EQ(End(), (TextPosition{0, 4}));
}

}  // namespace
}  // namespace editor
