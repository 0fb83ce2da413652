/*
 * Checks the primitives that create, edit and clear the line table of an EditWindow, along with
 * the cursor, block and marker positions kept beside it. A typical test builds a small text, runs
 * one primitive and compares lines and positions with results worked out by hand; KeepsInvariants
 * then checks that the table is still well formed. The host's allocation counter and its switch
 * for failing the nth allocation are used to show that a failed edit leaves the text unchanged.
 * That switch lives outside the window and outlasts a test, which is why the fixture resets it
 * around each one.
 */
#include "editor/text_buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/memory.h"
#include "tests/support/text_lines.h"

namespace editor {

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of TextPosition, so it
// has to stand outside the unnamed namespace below. It prints the column before the line, the same
// order as in the initializers.
void PrintTo(TextPosition p, std::ostream* os) {
  *os << "(" << p.column << "," << p.line << ")";
}

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Owns one EditWindow filled with the given lines, through the primitives.
class Text {
 public:
  // A created text has one line already, so one fewer than the list is inserted, and the list must
  // not be empty. The capacity must hold all the lines, or InsertLines refuses and the test
  // program aborts.
  explicit Text(const std::vector<std::string>& lines, uint32_t capacity = 50)
      : window_(CreateText(capacity)) {
    if (window_ == nullptr || !InsertLines(window_, 1, static_cast<uint16_t>(lines.size() - 1))) {
      std::abort();
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      std::u16string recordChars = testsupport::CharsOf(line);
      LineRecord record = testsupport::RecordOf(recordChars);
      if (!ReplaceLine(window_, static_cast<uint16_t>(i), &record)) std::abort();
    }
  }
  // Passing true gives up the window along with its lines, so pointers taken from get() end with
  // this object.
  ~Text() { ClearText(window_, true); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  EditWindow* get() const { return window_; }
  EditWindow* operator->() const { return window_; }

  std::vector<std::string> Lines() const { return testsupport::LinesOf(window_); }
  // Block begin, block end and the markers: the positions the primitives move.
  std::vector<TextPosition> Tracked() const {
    return {window_->positions + kBlockBegin, window_->positions + kPositionCount};
  }

 private:
  EditWindow* window_;
};

// Returns a result instead of asserting, so the failure is reported at the caller's line with the
// text built here. The counts are checked first because the loops after them use those counts as
// bounds.
testing::AssertionResult KeepsInvariants(const EditWindow* w) {
  // The table may be larger than the text but not larger than its capacity: 1 <= lineCount <=
  // allocated <= capacity. A text without lines is not allowed; an empty one has a single empty
  // line.
  if (w->lineCount < 1 || w->lineCount > w->allocated || w->allocated > w->capacity) {
    return testing::AssertionFailure() << "line count " << w->lineCount << " in a table of "
                                       << w->allocated << " for " << w->capacity;
  }
  // Runs over the entries allocated, not just the lines in use, so leftovers behind the last line
  // are caught.
  for (uint32_t i = 0; i < w->allocated; ++i) {
    const LineRecord& l = w->lines[i];
    if (i >= w->lineCount && (l.length != 0 || l.text != nullptr)) {
      return testing::AssertionFailure() << "unused entry " << i << " is not empty";
    }
    // An empty line has no block and a line with characters has one; either without the other
    // breaks the rule.
    if ((l.length == 0) != (l.text == nullptr)) {
      return testing::AssertionFailure()
             << "line " << i << ": length " << l.length << " does not match its block";
    }
    if (l.length > kMaxLineLength) {
      return testing::AssertionFailure() << "line " << i << " has " << l.length << " characters";
    }
    // Reading the last byte also lets the address sanitizer catch a block shorter than the line.
    if (l.length > 0 && l.text[l.length - 1] == ' ') {
      return testing::AssertionFailure() << "line " << i << " ends in a blank";
    }
  }
  for (int i = 0; i < kPositionCount; ++i) {
    const TextPosition p = w->positions[i];
    // A position must be on an existing line, but its column may lie beyond that line's end, up to
    // kMaxLineLength.
    if (p.line >= w->lineCount || p.column > kMaxLineLength) {
      return testing::AssertionFailure()
             << "position " << i << " at (" << p.column << "," << p.line << ") is off the text";
    }
  }
  return testing::AssertionSuccess();
}

// A deep copy of the lines and of all positions, the cursor included, so comparing two of them
// notices a change that a refused edit made to either.
struct TextSnapshot {
  std::vector<std::string> lines;
  std::vector<TextPosition> positions;
  bool operator==(const TextSnapshot&) const = default;
};

void PrintTo(const TextSnapshot& s, std::ostream* os) {
  *os << testing::PrintToString(s.lines) << " " << testing::PrintToString(s.positions);
}

TextSnapshot Snapshot(const Text& text) {
  return {text.Lines(), {text->positions, text->positions + kPositionCount}};
}

// Makes the 1st, 2nd, ... allocation of `operation` fail in turn until a run
// gets everything it asks for. Every failing run must report failure and
// leave the text as it was. Returns the allocations of the successful run.
long FailEachAllocation(const Text& text, const std::function<bool()>& operation) {
  // For an operation that needs two allocations, n = 1 and n = 2 each refuse one, and the
  // operation must fail with the text unchanged. With n = 3 the failure is not reached, the
  // operation succeeds with made = 2, and 2 is returned. The loop has no bound of its own and ends
  // through that last case.
  for (long n = 1;; ++n) {
    SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
    const TextSnapshot before = Snapshot(text);
    const long start = host::MemAllocCount();
    host::MemFailAt(n);
    const bool ok = operation();
    // Switched off before the checks, so that a count not reached in the operation cannot hit a
    // later allocation.
    host::MemFailAt(0);
    // A refused request has to count too: with n = 1 it must give made = 1, or the run would look
    // as if nothing had been refused.
    const long made = host::MemAllocCount() - start;
    EXPECT_TRUE(KeepsInvariants(text.get()));
    // Ends the loop on success or when the nth allocation was not reached, and expects both
    // together. Success although a request was refused means the failure was swallowed; failure
    // with none refused has some other cause.
    if (made < n || ok) {
      EXPECT_TRUE(ok && made < n);
      return made;
    }
    EXPECT_EQ(Snapshot(text), before);
  }
}

// A test that leaves early through an ASSERT could leave a failure armed, so it is cleared both
// before and after each test.
class TextBufferTest : public testing::Test {
 protected:
  void SetUp() override { host::MemFailAt(0); }
  void TearDown() override { host::MemFailAt(0); }
};

TEST_F(TextBufferTest, NewTextIsOneEmptyLineWithoutBlock) {
  EditWindow* w = CreateText(2000);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->capacity, 2000);
  EXPECT_EQ(w->lineCount, 1);
  EXPECT_EQ(w->fileName, nullptr);
  EXPECT_EQ(w->flags, 0);
  for (const TextPosition& p : w->positions) EXPECT_EQ(p, (TextPosition{0, 0}));
  // Begin and end are both (0,0), and an empty block counts as none.
  EXPECT_FALSE(BlockValid(w));
  EXPECT_TRUE(KeepsInvariants(w));
  ClearText(w, true);
}

TEST_F(TextBufferTest, CreateTextRefusesCapacitiesTheTableCannotHold) {
  // Zero, one past the limit, and two values so large that multiplying them by the size of a table
  // entry in 32 bits would wrap.
  for (uint32_t capacity : {0u, kMaxCapacity + 1, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(capacity);
    // The counter must not move: the capacity has to be judged before memory is requested.
    const long start = host::MemAllocCount();
    EXPECT_EQ(CreateText(capacity), nullptr);
    EXPECT_EQ(host::MemAllocCount(), start) << "asked for memory";
  }
}

TEST_F(TextBufferTest, LargestTableFillsUpExactly) {
  Text text({""}, kMaxCapacity);
  // The text starts with one line, so this fills the table to its last entry; one more line must
  // then be refused even at the very end.
  EXPECT_TRUE(InsertLines(text.get(), 1, kMaxCapacity - 1));
  EXPECT_EQ(text->lineCount, kMaxCapacity);
  EXPECT_FALSE(InsertLines(text.get(), text->lineCount, 1));
  EXPECT_TRUE(KeepsInvariants(text.get()));
}

TEST_F(TextBufferTest, CreateTextSurvivesEachFailedAllocation) {
  // Each round makes one request fail. The null for 2 shows that CreateText asks at least twice
  // and also gives up when the second request is refused.
  for (long n : {1, 2}) {
    host::MemFailAt(n);
    EXPECT_EQ(CreateText(10), nullptr) << "allocation " << n;
  }
  host::MemFailAt(0);
}

// With false, the lines go back to a single empty one and the positions to the start of the text,
// while the other fields set below keep their values.
TEST_F(TextBufferTest, ClearTextKeepsRecordButEmptiesText) {
  Text text({"one", "two", "three"});
  // Five characters and the terminating zero.
  text->fileName = static_cast<char*>(host::MemAlloc(6));
  std::strcpy(text->fileName, "A.TEX");
  text->windowHandle = 3;
  text->flags = kModifiedFlag | kRedrawFlag;
  text->width = 78;
  text->height = 20;
  text->firstColumn = 4;
  text->topLine = 1;
  for (int i = 0; i < kPositionCount; ++i) text->positions[i] = {static_cast<uint16_t>(i), 2};

  ClearText(text.get(), false);

  EXPECT_THAT(text.Lines(), ElementsAre(""));
  for (const TextPosition& p : text->positions) EXPECT_EQ(p, (TextPosition{0, 0}));
  EXPECT_STREQ(text->fileName, "A.TEX");
  EXPECT_EQ(text->windowHandle, 3);
  EXPECT_EQ(text->capacity, 50);
  EXPECT_EQ(text->flags, kModifiedFlag | kRedrawFlag);
  EXPECT_EQ(text->width, 78);
  EXPECT_EQ(text->height, 20);
  EXPECT_EQ(text->firstColumn, 4);
  EXPECT_EQ(text->topLine, 1);
  EXPECT_TRUE(KeepsInvariants(text.get()));
}

TEST_F(TextBufferTest, ExtractTextCopiesWhatTheLineHas) {
  struct Case {
    uint16_t line, column, count;
    const char* expected;  // null: no record
  };
  // The count is cut to what the line holds from the column on, so column 9 with a count of 0xFFFF
  // gives one character; their sum, 65544, would wrap to 8 in 16 bits. A column at or past the end
  // still gives a record, just an empty one, while a missing line gives null.
  const Case cases[] = {
      {0, 3, kMaxLineLength, "3456789"},
      {0, 3, 4, "3456"},
      {0, 9, 0xFFFF, "9"},
      {0, 0, 10, "0123456789"},
      {0, 2, 0, ""},
      {0, 10, 5, ""},
      {0, 0xFFFF, 5, ""},
      {1, 0, 5, ""},
      {1, 4, 1, ""},
      {2, 0, 1, nullptr},
      {0xFFFF, 0, 1, nullptr},
  };
  Text text({"0123456789", ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << " " << c.column << " " << c.count);
    LineRecord* r = ExtractText(text.get(), c.line, c.column, c.count);
    if (c.expected == nullptr) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(testsupport::StringOf(*r), c.expected);
    // An empty record follows the same rule as an empty line: no characters, no block.
    EXPECT_EQ(r->length == 0, r->text == nullptr);
    FreeLineRecord(r);
  }
  // Null is accepted, so a caller can hand over the result of ExtractText without testing it.
  FreeLineRecord(nullptr);
}

TEST_F(TextBufferTest, InsertTextBuildsTheLine) {
  struct Case {
    const char* line;
    uint16_t column;
    const char* inserted;
    const char* expected;
  };
  // An insertion past the end fills the gap with blanks: ab with an insertion at column 5 gets
  // three, then cd. Blanks at the end of the finished line are dropped, so three blanks inserted
  // there leave ab, while the blank behind xy survives at column 1 because b follows it.
  const Case cases[] = {
      {"ab", 5, "cd", "ab   cd"}, {"ab", 5, "c  ", "ab   c"}, {"ab", 5, "   ", "ab"},
      {"ab", 2, "  ", "ab"},      {"ab", 2, "cd", "abcd"},    {"ab", 1, "xy ", "axy b"},
      {"ab", 0, " ", " ab"},      {"ab", 1, "", "ab"},        {"", 0, " x", " x"},
      {"", 3, "x ", "   x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c.line << "\" " << c.column << " \"" << c.inserted << '"');
    Text text({c.line});
    std::string inserted = c.inserted;
    std::u16string recordChars = testsupport::CharsOf(inserted);
    LineRecord record = testsupport::RecordOf(recordChars);
    EXPECT_TRUE(InsertText(text.get(), 0, c.column, &record));
    EXPECT_THAT(text.Lines(), ElementsAre(c.expected));
    EXPECT_EQ(inserted, c.inserted) << "the record was changed";
    EXPECT_TRUE(KeepsInvariants(text.get()));
  }
}

TEST_F(TextBufferTest, InsertTextMayTakeTheLineItself) {
  Text text({"abc"});
  // The record is the very line being changed, so the new characters must be put together before
  // the old block is released: a, then abc, then bc.
  EXPECT_TRUE(InsertText(text.get(), 0, 1, &text->lines[0]));
  EXPECT_THAT(text.Lines(), ElementsAre("aabcbc"));
}

TEST_F(TextBufferTest, DeleteTextRemovesCharactersAndTrailingBlanks) {
  struct Case {
    const char* line;
    uint16_t column, count;
    const char* expected;
  };
  // Trailing blanks are dropped after the deletion: taking cd away from its line leaves ab and two
  // blanks, which becomes ab. A count reaching past the end is cut, and deleting nothing, or
  // deleting at the end of the line, succeeds without a change.
  const Case cases[] = {
      {"a b", 2, 1, "a"},          {"abc", 0, kMaxLineLength, ""},
      {"abcdef", 1, 2, "adef"},    {"abcdef", 5, 1, "abcde"},
      {"ab  cd", 4, 0xFFFF, "ab"}, {"ab   c", 3, 3, "ab"},
      {"a  b  c", 1, 2, "ab  c"},  {"abc", 1, 0, "abc"},
      {"abc", 3, 1, "abc"},        {"", 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.line << "\" " << c.column << " " << c.count);
    Text text({c.line});
    EXPECT_TRUE(DeleteText(text.get(), 0, c.column, c.count));
    EXPECT_THAT(text.Lines(), ElementsAre(c.expected));
    EXPECT_TRUE(KeepsInvariants(text.get()));
  }
}

// Marker 1 starts at column `marker` of `line`, marker 2 at the same column
// of line 2; only marker 1 may move, and the cursor never does.
TEST_F(TextBufferTest, LineEditsMovePositionsBehindTheChange) {
  struct Case {
    const char* name;
    std::function<bool(EditWindow*)> edit;
    uint16_t line, marker, expected;
  };
  std::string two = "xy";
  std::u16string recordChars = testsupport::CharsOf(two);
  LineRecord record = testsupport::RecordOf(recordChars);
  // Inserting two characters at the marker's own column leaves it at 4; inserting them before it
  // moves it to 6. Near the limit, kMaxLineLength - 1 plus 2 stops at kMaxLineLength. Deleting
  // columns 1 to 3 pulls markers at 2 and 4 to column 1, and one at 10 to 7. A count of 99 from
  // column 5 removes just five characters from a line of ten, so 30 becomes 25. Removing the b of
  // the last line also drops the blank before it, which takes the marker from 2 to 1.
  const Case cases[] = {
      {"insert at it", [&](EditWindow* w) { return InsertText(w, 3, 4, &record); }, 3, 4, 4},
      {"insert before it", [&](EditWindow* w) { return InsertText(w, 3, 2, &record); }, 3, 4, 6},
      {"insert behind it", [&](EditWindow* w) { return InsertText(w, 3, 5, &record); }, 3, 4, 4},
      {"insert past the end", [&](EditWindow* w) { return InsertText(w, 3, 20, &record); }, 3, 30,
       32},
      {"insert before the largest column",
       [&](EditWindow* w) { return InsertText(w, 3, 0, &record); }, 3, kMaxLineLength - 1,
       kMaxLineLength},
      {"delete over it", [](EditWindow* w) { return DeleteText(w, 3, 1, 3); }, 3, 2, 1},
      {"delete up to it", [](EditWindow* w) { return DeleteText(w, 3, 1, 3); }, 3, 4, 1},
      {"delete before it", [](EditWindow* w) { return DeleteText(w, 3, 1, 3); }, 3, 10, 7},
      {"delete behind it", [](EditWindow* w) { return DeleteText(w, 3, 5, 3); }, 3, 4, 4},
      {"delete to the end", [](EditWindow* w) { return DeleteText(w, 3, 5, 99); }, 3, 30, 25},
      {"delete the blanks before the end", [](EditWindow* w) { return DeleteText(w, 4, 2, 1); }, 4,
       2, 1},
      {"replace the line", [&](EditWindow* w) { return ReplaceLine(w, 3, &record); }, 3, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text text({"", "", "0123456789", "0123456789", "a b"});
    // The cursor starts at the same place as marker 1, so a primitive that moved it along would
    // show.
    text->cursor() = {c.marker, c.line};
    text->marker(1) = {c.marker, c.line};
    text->marker(2) = {c.marker, 2};
    EXPECT_TRUE(c.edit(text.get()));
    EXPECT_EQ(text->marker(1), (TextPosition{c.expected, c.line}));
    EXPECT_EQ(text->marker(2), (TextPosition{c.marker, 2}));
    EXPECT_EQ(text->cursor(), (TextPosition{c.marker, c.line}));
  }
}

TEST_F(TextBufferTest, ReplaceLineStoresACopyWithoutTrailingBlanks) {
  struct Case {
    std::string record;
    std::string expected;
  };
  // The last row is one character over the limit before trimming; it fits because the trailing
  // blank does not count.
  const Case cases[] = {
      {"new  ", "new"},
      {"  in ", "  in"},
      {"   ", ""},
      {"", ""},
      {std::string(kMaxLineLength, 'x') + " ", std::string(kMaxLineLength, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record.size());
    Text text({"old", "next"});
    std::string copy = c.record;
    std::u16string recordChars = testsupport::CharsOf(copy);
    LineRecord record = testsupport::RecordOf(recordChars);
    EXPECT_TRUE(ReplaceLine(text.get(), 0, &record));
    EXPECT_THAT(text.Lines(), ElementsAre(c.expected, "next"));
    EXPECT_TRUE(KeepsInvariants(text.get()));
  }
}

TEST_F(TextBufferTest, LineLengthStopsAtTheLimit) {
  std::string one = "y";
  std::string two = "yz";
  std::u16string oneRecordChars = testsupport::CharsOf(one);
  LineRecord oneRecord = testsupport::RecordOf(oneRecordChars);
  std::u16string twoRecordChars = testsupport::CharsOf(two);
  LineRecord twoRecord = testsupport::RecordOf(twoRecordChars);
  std::string longest(kMaxLineLength + 1, 'x');
  std::u16string tooLongChars = testsupport::CharsOf(longest);
  LineRecord tooLong = testsupport::RecordOf(tooLongChars);
  Text text({std::string(kMaxLineLength - 1, 'x'), "ab"});
  const TextSnapshot before = Snapshot(text);

  EXPECT_FALSE(InsertText(text.get(), 0, 3, &twoRecord)) << "inside the line";
  EXPECT_FALSE(InsertText(text.get(), 1, kMaxLineLength - 1, &twoRecord)) << "past its end";
  EXPECT_FALSE(ReplaceLine(text.get(), 1, &tooLong));
  EXPECT_EQ(Snapshot(text), before);

  EXPECT_TRUE(InsertText(text.get(), 0, 3, &oneRecord));
  EXPECT_TRUE(InsertText(text.get(), 1, kMaxLineLength - 1, &oneRecord));
  EXPECT_EQ(text->lines[0].length, kMaxLineLength);
  EXPECT_EQ(text->lines[1].length, kMaxLineLength);
  // A full line takes nothing more, not even at its very end.
  EXPECT_FALSE(InsertText(text.get(), 0, kMaxLineLength, &oneRecord));
  EXPECT_TRUE(KeepsInvariants(text.get()));
}

TEST_F(TextBufferTest, LinePrimitivesRefuseMissingLines) {
  Text text({"a", "b"});
  std::string s = "x";
  std::u16string recordChars = testsupport::CharsOf(s);
  LineRecord record = testsupport::RecordOf(recordChars);
  // Both lines exist, so index 2 below equals the line count and is the first one missing.
  const TextSnapshot before = Snapshot(text);
  EXPECT_FALSE(InsertText(text.get(), 2, 0, &record));
  EXPECT_FALSE(DeleteText(text.get(), 2, 0, 1));
  EXPECT_FALSE(ReplaceLine(text.get(), 2, &record));
  EXPECT_EQ(Snapshot(text), before);
}

TEST_F(TextBufferTest, EveryFailedAllocationLeavesTheTextAsItWas) {
  struct Case {
    const char* name;
    std::function<bool(EditWindow*)> operation;
    long allocations;
    std::vector<std::string> expected;
  };
  // The trailing blanks make the trimming visible: between d and ef they stay, at the end of a
  // line they go.
  std::string inserted = "xy  ";
  std::u16string recordChars = testsupport::CharsOf(inserted);
  LineRecord record = testsupport::RecordOf(recordChars);
  // The edits ask for memory once each, while ExtractText asks twice and leaves the text alone.
  // The count is part of the expectation, so an extra allocation in a primitive makes its row
  // fail.
  const Case cases[] = {
      {"insert inside",
       [&](EditWindow* w) { return InsertText(w, 1, 1, &record); },
       1,
       {"abc d", "dxy  ef"}},
      {"insert past the end",
       [&](EditWindow* w) { return InsertText(w, 0, 6, &record); },
       1,
       {"abc d xy", "def"}},
      {"delete inside", [](EditWindow* w) { return DeleteText(w, 0, 1, 1); }, 1, {"ac d", "def"}},
      {"delete to the end",
       [](EditWindow* w) { return DeleteText(w, 0, 4, 1); },
       1,
       {"abc", "def"}},
      {"replace", [&](EditWindow* w) { return ReplaceLine(w, 1, &record); }, 1, {"abc d", "xy"}},
      {"extract",
       [](EditWindow* w) {
         LineRecord* r = ExtractText(w, 0, 1, 3);
         // Also runs with null when an allocation was refused, which FreeLineRecord accepts.
         FreeLineRecord(r);
         return r != nullptr;
       },
       2,
       {"abc d", "def"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text text({"abc d", "def"});
    text->marker(1) = {3, 0};
    text->marker(2) = {2, 1};
    EXPECT_EQ(FailEachAllocation(text, [&] { return c.operation(text.get()); }), c.allocations);
    EXPECT_EQ(text.Lines(), c.expected);
  }
}

TEST_F(TextBufferTest, InsertLinesMovesPositionsFromTheInsertionDown) {
  Text text({"a", "b", "c"});
  text->cursor() = {0, 1};
  text->blockBegin() = {4, 1};
  text->blockEnd() = {1, 2};
  text->marker(1) = {2, 0};
  EXPECT_TRUE(InsertLines(text.get(), 1, 2));
  EXPECT_THAT(text.Lines(), ElementsAre("a", "", "", "b", "c"));
  EXPECT_EQ(text->cursor(), (TextPosition{0, 1}));
  EXPECT_EQ(text->blockBegin(), (TextPosition{4, 3}));
  EXPECT_EQ(text->blockEnd(), (TextPosition{1, 4}));
  EXPECT_EQ(text->marker(1), (TextPosition{2, 0}));

  // An index equal to the line count appends. No tracked position lies that far down, so none
  // moves.
  EXPECT_TRUE(InsertLines(text.get(), 5, 1));
  EXPECT_THAT(text.Lines(), ElementsAre("a", "", "", "b", "c", ""));
  EXPECT_EQ(text->blockEnd(), (TextPosition{1, 4}));
  EXPECT_TRUE(KeepsInvariants(text.get()));
}

TEST_F(TextBufferTest, InsertLinesNeedsRoomInTheTable) {
  struct Case {
    uint32_t capacity;
    uint16_t at, n;
    bool fits;
  };
  // With three lines in the text, two more fill a table of five and a third does not fit. 3 +
  // 0xFFFF is 65538, which would wrap to 2 in 16 bits and seem to fit. Inserting zero lines
  // succeeds even in a full table.
  const Case cases[] = {
      {3, 0, 1, false}, {3, 3, 1, false}, {5, 1, 3, false},      {5, 4, 1, false},
      {5, 1, 2, true},  {5, 3, 2, true},  {5, 0, 0xFFFF, false}, {3, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " " << c.at << " " << c.n);
    Text text({"a", "b", "c"}, c.capacity);
    text->marker(1) = {1, 2};
    const TextSnapshot before = Snapshot(text);
    EXPECT_EQ(InsertLines(text.get(), c.at, c.n), c.fits);
    if (!c.fits) {
      EXPECT_EQ(Snapshot(text), before);
    }
    EXPECT_TRUE(KeepsInvariants(text.get()));
  }
}

TEST_F(TextBufferTest, DeleteLinesClosesTheGap) {
  std::vector<std::string> lines;
  for (int i = 0; i <= 10; ++i) lines.push_back("L" + std::to_string(i));
  Text text(lines);
  const std::vector<TextPosition> before = {{0, 7}, {0, 10}, {2, 5}, {3, 6}, {1, 9},
                                            {7, 4}, {1, 8},  {5, 7}, {0, 0}};
  // Fills the positions from the block begin on, which leaves out the cursor; that is set
  // separately, to one of the lines about to be removed.
  std::copy(before.begin(), before.end(), text->positions + kBlockBegin);
  text->cursor() = {3, 6};

  EXPECT_TRUE(DeleteLines(text.get(), 5, 3));

  EXPECT_THAT(text.Lines(), ElementsAre("L0", "L1", "L2", "L3", "L4", "L8", "L9", "L10"));
  EXPECT_THAT(text.Tracked(),
              ElementsAreArray(std::vector<TextPosition>{
                  {0, 5}, {0, 7}, {2, 5}, {3, 5}, {1, 6}, {7, 4}, {1, 5}, {5, 5}, {0, 0}}));
  EXPECT_EQ(text->cursor(), (TextPosition{3, 6})) << "the cursor is the commands'";
  EXPECT_TRUE(KeepsInvariants(text.get()));
}

// Positions left on removed last lines go to the end of the new last line.
TEST_F(TextBufferTest, DeleteLinesAtTheEndPutsPositionsOnTheNewLastLine) {
  struct Case {
    const char* name;
    uint16_t at, n;
    TextPosition blockBegin, blockEnd;
    TextPosition expectedBegin, expectedEnd;
    bool blockAfter;
  };
  // The line before the cut becomes the last one; it is either one or two, both three characters
  // long, so moved positions get column 3. When both ends of the block are moved there, it is
  // empty and no longer valid. In the last row the begin stays at column 7, past the line's end,
  // and so comes after the end that was moved to column 3.
  const Case cases[] = {
      {"block reaching into the removed lines", 2, 2, {1, 1}, {2, 3}, {1, 1}, {3, 1}, true},
      {"block inside the removed lines", 2, 2, {0, 2}, {4, 3}, {3, 1}, {3, 1}, false},
      {"block before them", 2, 2, {0, 0}, {9, 1}, {0, 0}, {9, 1}, true},
      {"joining the last line", 3, 1, {0, 2}, {1, 3}, {0, 2}, {3, 2}, true},
      {"block past the end of the new last line", 3, 1, {7, 2}, {1, 3}, {7, 2}, {3, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text text({"zero", "one", "two", "three"});
    text->blockBegin() = c.blockBegin;
    text->blockEnd() = c.blockEnd;
    text->marker(7) = {2, 0};
    EXPECT_TRUE(DeleteLines(text.get(), c.at, c.n));
    // Each row removes everything from at to the end of the text, so at is also the new line
    // count.
    EXPECT_EQ(text->lineCount, c.at);
    EXPECT_EQ(text->blockBegin(), c.expectedBegin);
    EXPECT_EQ(text->blockEnd(), c.expectedEnd);
    EXPECT_EQ(BlockValid(text.get()), c.blockAfter);
    EXPECT_EQ(text->marker(7), (TextPosition{2, 0}));
    EXPECT_TRUE(KeepsInvariants(text.get()));
  }
}

TEST_F(TextBufferTest, DeleteLinesRefusesLinesThatAreNotThere) {
  struct Case {
    uint16_t at, n;
  };
  // The first row asks for all three lines, but one must remain. The last two overflow 16 bits: 2
  // + 65535 and 65535 + 2 are both 65537, which would wrap to 1 and seem to lie inside the text.
  const Case cases[] = {{0, 3}, {1, 3}, {3, 1}, {2, 0xFFFF}, {0xFFFF, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at << " " << c.n);
    Text text({"a", "b", "c"});
    text->marker(1) = {1, 2};
    const TextSnapshot before = Snapshot(text);
    EXPECT_FALSE(DeleteLines(text.get(), c.at, c.n));
    EXPECT_EQ(Snapshot(text), before);
  }
}

TEST_F(TextBufferTest, BlockIsOrderedByLineThenColumn) {
  struct Case {
    TextPosition begin, end;
    bool valid;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, false}, {{3, 1}, {2, 2}, true},  {{2, 2}, {3, 1}, false},
      {{1, 1}, {2, 1}, true},  {{2, 1}, {1, 1}, false}, {{5, 4}, {5, 4}, false},
  };
  // Five empty lines are enough for line index 4, and columns past the end of a line are allowed,
  // so one text serves all the rows.
  Text text({"", "", "", "", ""});
  for (const Case& c : cases) {
    text->blockBegin() = c.begin;
    text->blockEnd() = c.end;
    EXPECT_EQ(BlockValid(text.get()), c.valid)
        << testing::PrintToString(c.begin) << testing::PrintToString(c.end);
  }
}

TEST_F(TextBufferTest, PositionInBlockIncludesBeginButNotEnd) {
  struct Case {
    TextPosition position;
    bool inside;
  };
  // For a block from {5, 1} to {2, 3}, columns matter just on its first and last line: {4, 1}
  // comes before it, {2, 3} is its excluded end, and {100, 2} is inside whatever its column.
  const Case cases[] = {
      {{5, 1}, true}, {{4, 1}, false}, {{0, 2}, true},  {{100, 2}, true},
      {{1, 3}, true}, {{2, 3}, false}, {{0, 0}, false}, {{9, 5}, false},
  };
  Text text({"", "", "", "", "", ""});
  text->blockBegin() = {5, 1};
  text->blockEnd() = {2, 3};
  for (const Case& c : cases) {
    EXPECT_EQ(PositionInBlock(text.get(), c.position), c.inside)
        << testing::PrintToString(c.position);
  }
  // The begin was inside the block above, but with both ends equal the excluded end wins and the
  // position is outside.
  text->blockEnd() = text->blockBegin();
  EXPECT_FALSE(PositionInBlock(text.get(), {5, 1})) << "no block holds nothing";
}

}  // namespace
}  // namespace editor
