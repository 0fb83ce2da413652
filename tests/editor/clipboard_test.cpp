/*
 * Checks copying, cutting and pasting of blocks through the one clipboard that the texts share.
 * LoadBlock supplies a text with a marked block and a cursor, a command runs on it, and the tests
 * compare the clipboard's entries, the text, the block marks, the cursor and the flags. A paste
 * goes in at the cursor, so what it yields depends on the copy or cut made before it, even if
 * another text has been loaded since.
 */
#include "editor/clipboard.h"

#include <string>

#include "editor/blocks.h"
#include "tests/editor/editing_fixture.h"
#include "tests/support/text_lines.h"

namespace editor {
namespace {

using Command = void (*)(EditWindow&);

class ClipboardTest : public BlockTest {
 protected:
  // Goes by count, so the entries pointer is not touched when the clipboard is empty and the
  // pointer is null.
  static Lines Entries() {
    Lines entries;
    for (uint16_t i = 0; i < Clipboard().count; ++i) {
      const LineRecord& entry = Clipboard().entries[i];
      entries.push_back(testsupport::StringOf(entry));
    }
    return entries;
  }
  TextPosition Begin() { return Window().blockBegin(); }
  TextPosition End() { return Window().blockEnd(); }
};

const Lines kText = {"0123456789", "abcdefghij", "ab  cd", "klmnopqrst"};

TEST_F(ClipboardTest, CopyHoldsTheBlockLineByLineAndLeavesTheText) {
  // clang-format off
  const struct {
    const char* name;
    TextPosition begin;
    TextPosition end;
    // One entry for each line the block touches. A block ending at column 0 still adds an empty
    // entry, which carries the line break, and one starting at column 12 of a 10-character line
    // begins with an empty entry.
    Lines entries;
  } cases[] = {
      {"within a line", {2, 1}, {5, 1}, {"cde"}},
      {"several lines", {7, 0}, {3, 3}, {"789", "abcdefghij", "ab  cd", "klm"}},
      {"ending inside blanks", {7, 1}, {4, 2}, {"hij", "ab  "}},
      {"up to column 0 of the next line", {7, 0}, {0, 1}, {"789", ""}},
      {"from past a line's end", {12, 0}, {2, 1}, {"", "ab"}},
  };
  // clang-format on
  Load({"old"});
  // Puts "old" on the clipboard, so the first case also shows that a copy replaces what was there.
  Window().blockEnd() = {3, 0};
  CopyToClipboard(Window());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBlock(kText, c.begin, c.end, {1, 1});
    CopyToClipboard(Window());
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(Text(), kText);
    EXPECT_EQ(Cursor(), (TextPosition{1, 1}));
    EXPECT_EQ(Begin(), c.begin);
    EXPECT_EQ(End(), c.end);
    EXPECT_EQ(Window().flags, 0);
  }
}

TEST_F(ClipboardTest, PasteMarksThePastedTextAndCanBeRepeated) {
  // clang-format off
  const struct {
    const char* name;
    TextPosition begin;
    TextPosition end;
    TextPosition at;
    Lines once;
    // Counted from the entries, not from the stored line: pasting "ab  " at the end of the text
    // stores "ab", yet the block ends at column 4.
    TextPosition blockEnd;
    // The cursor stays at the start of the pasted text, so a second paste goes in front of the
    // first. With "789" and "a" pasted at {3, 3}, "klm789", "anopqrst" becomes "klm789", "a789",
    // "anopqrst".
    Lines twice;
  } cases[] = {
      {"one line into the middle", {2, 1}, {5, 1}, {3, 0},
       {"012cde3456789", "abcdefghij", "ab  cd", "klmnopqrst"}, {6, 0},
       {"012cdecde3456789", "abcdefghij", "ab  cd", "klmnopqrst"}},
      {"several lines into the middle", {7, 0}, {1, 1}, {3, 3},
       {"0123456789", "abcdefghij", "ab  cd", "klm789", "anopqrst"}, {1, 4},
       {"0123456789", "abcdefghij", "ab  cd", "klm789", "a789", "anopqrst"}},
      {"blanks at the end of the last entry stay before the rest", {7, 1}, {4, 2}, {1, 0},
       {"0hij", "ab  123456789", "abcdefghij", "ab  cd", "klmnopqrst"}, {4, 1},
       {"0hij", "ab  hij", "ab  123456789", "abcdefghij", "ab  cd", "klmnopqrst"}},
      {"past a line's end", {7, 1}, {4, 2}, {12, 3},
       {"0123456789", "abcdefghij", "ab  cd", "klmnopqrst  hij", "ab"}, {4, 4},
       {"0123456789", "abcdefghij", "ab  cd", "klmnopqrst  hij", "ab  hij", "ab"}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadBlock(kText, c.begin, c.end, c.at);
    CopyToClipboard(Window());
    const Lines entries = Entries();
    // Cleared so that the flags checked below come from the paste.
    Window().flags = 0;
    PasteClipboard(Window());
    EXPECT_EQ(Text(), c.once);
    EXPECT_EQ(Begin(), c.at);
    EXPECT_EQ(End(), c.blockEnd);
    EXPECT_EQ(Cursor(), c.at);
    EXPECT_TRUE(Modified());
    EXPECT_TRUE(RedrawAsked());
    PasteClipboard(Window());
    EXPECT_EQ(Text(), c.twice);
    EXPECT_EQ(Begin(), c.at);
    EXPECT_EQ(End(), c.blockEnd);
    EXPECT_EQ(Entries(), entries);
  }
}

TEST_F(ClipboardTest, CutAndPasteMoveTheBlockBetweenTexts) {
  LoadBlock({"first text", "with a block", "in it"}, {6, 0}, {4, 1}, {0, 2});
  // Removing "text", the line break and "with" joins "first " to " a block", which leaves two
  // blanks in a row, and the cursor moves to where the block began.
  EditCut(Window());
  EXPECT_EQ(Text(), (Lines{"first  a block", "in it"}));
  EXPECT_EQ(Cursor(), (TextPosition{6, 0}));
  EXPECT_FALSE(BlockValid(&Window()));
  EXPECT_TRUE(Modified());

  // The clipboard owns its texts: it outlives the text it was cut from.
  Load({"second", "text"}, {2, 1});
  PasteClipboard(Window());
  EXPECT_EQ(Text(), (Lines{"second", "tetext", "withxt"}));
  EXPECT_EQ(Window().blockBegin(), (TextPosition{2, 1}));
  EXPECT_EQ(Window().blockEnd(), (TextPosition{4, 2}));
}

TEST_F(ClipboardTest, AnEmptyClipboardPastesNothing) {
  Load({"abc"}, {1, 0});
  PasteClipboard(Window());
  EXPECT_EQ(Text(), Lines{"abc"});
  EXPECT_EQ(Window().flags, 0);
  EXPECT_EQ(backend_.Bells(), 0);
  EXPECT_FALSE(BlockValid(&Window()));
}

// Each allocation of the copy fails in turn: "Not enough memory.", the
// clipboard empty (whatever it held before) and the text unchanged; a cut
// then keeps its block.
TEST_F(ClipboardTest, AFailedCopyEmptiesTheClipboardAndCutKeepsTheBlock) {
  // Leaves "xy" on the clipboard and then marks a different block, so a failed copy that kept the
  // old entries would be noticed.
  const auto prepare = [&] {
    LoadBlock({"xyz"}, {0, 0}, {2, 0});
    CopyToClipboard(Window());
    LoadBlock(kText, {7, 0}, {3, 3}, {1, 1});
  };
  prepare();
  host::MemResetCounters();
  CopyToClipboard(Window());
  // Counted for a copy alone; the cut is run against the same number of failures.
  const long needed = host::MemAllocCount();
  ASSERT_GT(needed, 0);
  for (const Command command : {CopyToClipboard, EditCut}) {
    for (long n = 1; n <= needed; ++n) {
      SCOPED_TRACE(::testing::Message() << "allocation " << n << " of " << needed << " fails");
      prepare();
      ASSERT_EQ(Entries(), Lines{"xy"});
      EXPECT_TRUE(ReportsNoMemory([&] {
        host::MemFailAt(n);
        command(Window());
        host::MemFailAt(0);
      }));
      EXPECT_EQ(Clipboard().count, 0);
      EXPECT_EQ(Clipboard().entries, nullptr);
      EXPECT_EQ(Text(), kText);
      EXPECT_EQ(Begin(), (TextPosition{7, 0}));
      EXPECT_EQ(End(), (TextPosition{3, 3}));
      EXPECT_EQ(Window().flags, 0);
    }
  }
}

}  // namespace
}  // namespace editor
