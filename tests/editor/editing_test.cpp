/*
 * Runs the editing commands one at a time on a text held in memory: typing, pasting, Enter,
 * Backspace, Del, the deletions with their restore buffer, and the mode toggles. Load sets the
 * lines and the cursor, the command works on Window(), and the test then compares text, cursor,
 * modified flag, bells or screen with the expected values. Many tests walk a table of named cases,
 * with SCOPED_TRACE telling which one failed. The insert mode and the editor's flags are shared
 * and outlive a case, so the tables set them for the cases that depend on them.
 */
#include "editor/editing.h"

#include <string>

#include "editor/editor_view.h"
#include "host/code_points.h"
#include "tests/editor/editing_fixture.h"
#include "ui/key_names.h"
#include "ui/pasted_key.h"

namespace editor {
namespace {

using ::testing::HasSubstr;

// One keystroke with its starting state and its result; bells counts only what this keystroke
// rings.
struct TypeCase {
  const char* name;
  std::string line;
  uint16_t column;
  bool insert;
  bool controlChars;
  uint16_t key;
  std::string expected;
  uint16_t expectedColumn;
  int bells;
  bool utf8 = false;  // the text is UTF-8
};

TEST_F(EditingTest, TypeCharInsertsOverwritesOrRefuses) {
  // The character is first mapped to its extended form and then to a key, because a character the
  // code page lacks has no one-byte key.
  const uint16_t euro = host::ExtendedKeyOf(host::ExtendedCharOf(U'\u20AC'));
  // A character typed past the end fills the gap with blanks: column 10 behind "abc" adds 7 blanks
  // and the x, and the cursor goes to 11. Blanks at the end of a line are not kept, so a blank
  // over the c of "ab  c" leaves "ab" while the cursor still moves on to 5.
  const TypeCase cases[] = {
      {"past the end pads", "abc", 10, true, false, 'x', "abc       x", 11, 0},
      {"a blank past the end only moves", "abc", 10, true, false, ' ', "abc", 11, 0},
      {"insert in the middle", "abc", 1, true, false, 'x', "axbc", 2, 0},
      {"overwrite in the middle", "abc", 1, false, false, 'x', "axc", 2, 0},
      {"overwrite at the end appends", "abc", 3, false, false, 'x', "abcx", 4, 0},
      {"overwrite the last character by a blank", "ab  c", 4, false, false, ' ', "ab", 5, 0},
      {"^A refused", "abc", 0, true, false, 0x01, "abc", 0, 1},
      {"^A allowed", "abc", 0, true, true, 0x01,
       "\x01"
       "abc",
       1, 0},
      {"section sign always", "abc", 0, true, false, 0x15,
       "\x15"
       "abc",
       1, 0},
      {"F1 refused", "abc", 0, true, false, ui::keys::F1, "abc", 0, 1},
      {"F1 types its scan code", "abc", 0, true, true, ui::keys::F1, ";abc", 1, 0},
      {"column limit", "abc", kMaxLineLength, true, false, 'x', "abc", kMaxLineLength, 1},
      {"the section sign of a UTF-8 text", "abc", 0, true, false, 0x15, "\u00A7abc", 1, 0, true},
      {"a control character stays one in a UTF-8 text", "abc", 0, true, true, 0x01,
       "\x01"
       "abc",
       1, 0, true},
      {"a character the code page lacks in a UTF-8 text", "abc", 1, true, false, euro,
       "a\u20ACbc", 2, 0, true},
      {"overwritten by one", "abc", 1, false, false, euro, "a\u20ACc", 2, 0, true},
      {"refused in a text of bytes", "abc", 1, true, false, euro, "abc", 1, 1},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load({c.line}, {c.column, 0});
    Window().format.utf8 = c.utf8;
    ui::InsertMode().on = c.insert;
    // Plain assignment, so no other option is on while a case runs.
    Editor().optionFlags = c.controlChars ? kOptionControlChars : 0;
    // The backend counts bells over the whole test, so each case compares with the count before
    // its key.
    const int bells = backend_.Bells();
    TypeChar(Window(), c.key);
    EXPECT_EQ(Text(), Lines{c.expected});
    EXPECT_EQ(Cursor(), (TextPosition{c.expectedColumn, 0}));
    EXPECT_EQ(backend_.Bells() - bells, c.bells);
    // An accepted key marks the text as modified, even the blank that only moves the cursor; a
    // refused one does not.
    EXPECT_EQ(Modified(), c.bells == 0);
  }
}

TEST_F(EditingTest, TypedCharactersAreDrawn) {
  Load({"abc"}, {1, 0});
  // TypeChar updates the screen itself, so the full redraw is done once, before the first key. The
  // row goes from "axbc" over "yxbc" to "yxb", where the last step must also blank the cell that
  // held the c.
  RedrawText(Window(), false);
  TypeChar(Window(), 'x');
  EXPECT_EQ(ScreenRow(1, 5), "axbc ");
  ui::InsertMode().on = false;
  Window().cursor().column = 0;
  TypeChar(Window(), 'y');
  EXPECT_EQ(ScreenRow(1, 5), "yxbc ");
  Window().cursor().column = 3;
  TypeChar(Window(), ' ');
  EXPECT_EQ(ScreenRow(1, 5), "yxb  ");
}

// The cursor column is within its limit here, but the line has no room for one more character.
// That ends in the no-memory message, not in the bell that a key at column kMaxLineLength gets,
// and text and cursor stay as they were.
TEST_F(EditingTest, TypingIntoAFullLineReportsNoMemory) {
  Load({std::string(kMaxLineLength, 'a')}, {100, 0});
  EXPECT_TRUE(ReportsNoMemory([&] { TypeChar(Window(), 'x'); }));
  EXPECT_EQ(Text()[0].size(), kMaxLineLength);
  EXPECT_EQ(Cursor(), (TextPosition{100, 0}));
}

// Cursor positions are given as column, then line, both counted from 0.
struct EnterCase {
  const char* name;
  Lines lines;
  TextPosition cursor;
  bool autoIndent;
  Lines expected;
  TextPosition expectedCursor;
};

// Pasted text that would make a line longer than a line may be goes on in
// a line of its own; nothing is dropped, and no message interrupts the
// paste (whose keys it would take as its answers).
TEST_F(EditingTest, PastedTextPastTheLineLimitContinuesInANewLine) {
  const std::string full(kMaxLineLength, 'a');
  const std::string nearlyFull(kMaxLineLength - 1, 'a');
  const struct {
    const char* name;
    Lines before;
    TextPosition cursor;
    std::string pasted;
    Lines after;
    TextPosition cursorAfter;
  } cases[] = {
      {"at the end of a line one short of the limit",
       {nearlyFull},
       {kMaxLineLength - 1, 0},
       "xyz",
       {nearlyFull + "x", "yz"},
       {2, 1}},
      {"into the middle of a full line",
       {full},
       {100, 0},
       "Z",
       {std::string(100, 'a'), "Z", std::string(kMaxLineLength - 100, 'a')},
       {1, 1}},
      {"near the start of a full line: one split, the rest never fills again",
       {full},
       {3, 0},
       "0123456789",
       {"aaa", "0123456789", std::string(kMaxLineLength - 3, 'a')},
       {10, 1}},
      {"in front of a full line", {full}, {0, 0}, "Z", {"Z", full}, {1, 0}},
      {"a tab behind a full line", {full}, {kMaxLineLength, 0}, "\t", {full, "\t"}, {1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindow& window = Load(c.before, c.cursor);
    // The cast keeps a char above 0x7F from being sign-extended where char is signed.
    for (const char ch : c.pasted) PasteChar(window, ui::PastedKey(static_cast<uint8_t>(ch)));
    const Lines text = Text();
    // The loop indexes c.after by the lines found, so the counts must agree first.
    ASSERT_EQ(text.size(), c.after.size());
    for (size_t i = 0; i < text.size(); ++i) {
      // Comparing inside EXPECT_TRUE keeps a failure from printing whole lines of up to
      // kMaxLineLength characters; the message gives their lengths instead.
      EXPECT_TRUE(text[i] == c.after[i]) << "line " << i << " has " << text[i].size()
                                         << " characters, " << c.after[i].size() << " wanted";
    }
    EXPECT_EQ(Cursor(), c.cursorAfter);
    EXPECT_EQ(backend_.Bells(), 0);
  }
}

// A paste of more lines than the text can hold stops at the first line
// that does not fit: one message, over the text as it now is (scrolled to
// the cursor), and the rest of the paste is dropped.
TEST_F(EditingTest, APasteTheTextCannotHoldStopsWithOneMessage) {
  // The third argument limits the text to 30 lines.
  Load({""}, {}, 30);
  std::string paste;
  for (int i = 1; i <= 40; ++i) paste += "L" + std::to_string(i) + "\n";
  backend_.Paste(paste);
  std::vector<std::string> boxes;
  // Runs when the program waits for a key and the script has none left, which here is the message
  // box. It keeps a copy of the screen and queues the Enter that closes the box.
  backend_.OnScriptExhausted([&boxes](host::HeadlessBackend& backend) {
    boxes.push_back(backend.ScreenText());
    backend.Key(Stroke(ui::keys::Enter));
  });
  while (ui::KeyPressed()) PasteChar(Window(), ui::ReadKey());
  // The handler refers to the local boxes, so it must be gone before the test returns.
  backend_.OnScriptExhausted(nullptr);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], HasSubstr("Not enough memory."));
  // Screen row 0 is the status line, so the text begins behind the first line feed. With L30 as
  // the last line, the scrolled view starts 22 lines above it, at L8.
  const std::string firstRow = boxes[0].substr(boxes[0].find('\n') + 1, 4);
  EXPECT_EQ(firstRow, "L8  ") << boxes[0];
  const Lines text = Text();
  ASSERT_EQ(text.size(), 30u);
  EXPECT_EQ(text.back(), "L30");
  EXPECT_EQ(Cursor(), (TextPosition{3, 29}));
}

TEST_F(EditingTest, EnterSplitsTheLineAndIndents) {
  // With auto-indent, "    abcdef" split at 6 gives "    cdef" with the cursor at 4. Inside the
  // indentation no blanks are added, and those left in front of the cursor vanish as trailing
  // blanks. At the end of a line the new line stays empty and only the cursor is indented.
  const EnterCase cases[] = {
      {"auto-indent keeps the moved text's blanks",
       {"    abcdef"},
       {6, 0},
       true,
       {"    ab", "    cdef"},
       {4, 1}},
      {"without auto-indent", {"    abcdef"}, {6, 0}, false, {"    ab", "cdef"}, {0, 1}},
      {"inside the indentation", {"    abcdef"}, {2, 0}, true, {"", "  abcdef"}, {0, 1}},
      {"at the end of an indented line", {"      abc"}, {9, 0}, true, {"      abc", ""}, {6, 1}},
      {"below a letter", {"abc"}, {3, 0}, true, {"abc", ""}, {0, 1}},
      {"at column 0 of line 5",
       {"0", "1", "2", "3", "4", "five", "6"},
       {0, 5},
       true,
       {"0", "1", "2", "3", "4", "", "five", "6"},
       {0, 6}},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.lines, c.cursor);
    Editor().modeFlags = c.autoIndent ? kModeAutoIndent : 0;
    EnterKey(Window());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), c.expectedCursor);
    EXPECT_TRUE(Modified());
    // A split shifts the lines below it, so the window must be drawn anew.
    EXPECT_TRUE(RedrawAsked());
  }
}

// The table holds 2 lines and both are in use, so the split has to fail before it changes the
// first line.
TEST_F(EditingTest, EnterInAFullTableReportsNoMemory) {
  Load({"ab", "cd"}, {1, 0}, 2);
  EXPECT_TRUE(ReportsNoMemory([&] { EnterKey(Window()); }));
  EXPECT_EQ(Text(), (Lines{"ab", "cd"}));
  EXPECT_EQ(Cursor(), (TextPosition{1, 0}));
}

struct BackspaceCase {
  const char* name;
  Lines lines;
  TextPosition cursor;
  bool unindent;
  Lines expected;
  TextPosition expectedCursor;
};

TEST_F(EditingTest, BackspaceDeletesUnindentsOrJoins) {
  // With unindent on and only blanks before the cursor, Backspace goes to the indentation of the
  // nearest line above that is indented less than the cursor's column, or to column 0 if there is
  // none. From column 8 below indents of 2 and 10, the 10 is passed over and the 2 taken. At
  // column 0 the line joins the one above, and the cursor lands where that one ended.
  const BackspaceCase cases[] = {
      {"unindent to the line above",
       {"    a", "        b"},
       {8, 1},
       true,
       {"    a", "    b"},
       {4, 1}},
      {"unindent to column 0", {"    a", "    b"}, {4, 1}, true, {"    a", "b"}, {0, 1}},
      {"unindent looks further up",
       {"  a", "          b", "        c"},
       {8, 2},
       true,
       {"  a", "          b", "  c"},
       {2, 2}},
      {"unindent on an empty line", {"  a", ""}, {6, 1}, true, {"  a", ""}, {2, 1}},
      {"unindent off", {"    a", "        b"}, {8, 1}, false, {"    a", "       b"}, {7, 1}},
      {"not within the indentation", {"    a", "  xy"}, {3, 1}, true, {"    a", "  y"}, {2, 1}},
      {"inside a word", {"ab cd"}, {4, 0}, true, {"ab d"}, {3, 0}},
      {"the last character takes its blanks", {"ab  c"}, {5, 0}, true, {"ab"}, {4, 0}},
      {"past the end only moves", {"ab"}, {5, 0}, true, {"ab"}, {4, 0}},
      {"joins at column 0", {"abc", "  def"}, {0, 1}, true, {"abc  def"}, {3, 0}},
      {"joins an empty line", {"abc", "", "x"}, {0, 1}, true, {"abc", "x"}, {3, 0}},
  };
  for (const BackspaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.lines, c.cursor);
    Editor().modeFlags = c.unindent ? kModeUnindent : 0;
    BackspaceKey(Window());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), c.expectedCursor);
    // Also true for the case that only moves the cursor.
    EXPECT_TRUE(Modified());
  }
}

TEST_F(EditingTest, BackspaceAtTheStartOfTheTextBeeps) {
  Load({"abc"});
  BackspaceKey(Window());
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_EQ(Text(), Lines{"abc"});
  EXPECT_FALSE(Modified());
}

TEST_F(EditingTest, BackspaceWithoutMemoryBeepsAndKeepsTheText) {
  Load({"abc"}, {2, 0});
  // Set after Load, so that the failure meets Backspace and not the setup. Inside a line it only
  // beeps; the joining Backspace in the FailureCase table reports no memory instead.
  host::MemFailAt(1);
  BackspaceKey(Window());
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_EQ(Text(), Lines{"abc"});
  EXPECT_EQ(Cursor(), (TextPosition{2, 0}));
}

TEST_F(EditingTest, DelRemovesOneCharacterAndNeverJoins) {
  // Del leaves the cursor where it is even when the line gets shorter: without its c, "ab c" also
  // loses the blank and ends at column 2, with the cursor still at 3. At the end or beyond,
  // nothing is removed and the next line stays separate.
  const struct {
    Lines lines;
    uint16_t column;
    Lines expected;
  } cases[] = {
      {{"abc", "def"}, 1, {"ac", "def"}},
      {{"ab c", "def"}, 3, {"ab", "def"}},
      {{"abc", "def"}, 3, {"abc", "def"}},
      {{"abc", "def"}, 7, {"abc", "def"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    Load(c.lines, {c.column, 0});
    DeleteKey(Window());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), (TextPosition{c.column, 0}));
  }
  // The row gets one character shorter, so the cell behind the text has to be blanked too.
  Load({"abc"});
  DeleteKey(Window());
  EXPECT_EQ(ScreenRow(1, 3), "bc ");
}

TEST_F(EditingTest, DeleteLineEmptiesTheOnlyLineAndRestoresElsewhere) {
  // A text keeps at least one line, so deleting the only one just empties it.
  Load({"only line"}, {4, 0});
  DeleteLine(Window());
  EXPECT_EQ(Text(), Lines{""});
  EXPECT_EQ(Cursor(), (TextPosition{0, 0}));
  EXPECT_TRUE(Modified());

  Load({"one", "two", "three"}, {1, 1});
  DeleteLine(Window());
  EXPECT_EQ(Text(), (Lines{"one", "three"}));
  EXPECT_EQ(Cursor(), (TextPosition{0, 1}));
  EXPECT_TRUE(RedrawAsked());

  // The restore buffer outlives the text, and restoring leaves it filled.
  Load({"abc", "xyz"}, {1, 1});
  RestoreDeleted(Window());
  RestoreDeleted(Window());
  // The cursor stays in front of the restored text, so the second copy lands before the first:
  // "x", "two", "two", "yz".
  EXPECT_EQ(Text(), (Lines{"abc", "xtwotwoyz"}));
  EXPECT_EQ(Cursor(), (TextPosition{1, 1}));
  EXPECT_TRUE(Modified());
}

// The expected line and the remembered text need not add up to the old line, because blanks left
// at the end are dropped without being remembered: "ab  cd" becomes "ab" and only "cd" is kept.
struct RememberCase {
  const char* name;
  void (*command)(EditWindow&);
  Lines lines;
  uint16_t column;
  Lines expected;
  std::string remembered;
};

TEST_F(EditingTest, DeletionsRememberWhatTheyRemoved) {
  // DeleteWord takes the rest of a word with the separators behind it: from the r of "a word,
  // next" it removes "rd, ". On a separator it removes only separators, and a tab counts as part
  // of a word.
  const RememberCase cases[] = {
      {"^Q^Y", DeleteToLineEnd, {"abc  def", "x"}, 4, {"abc", "x"}, " def"},
      {"^Q^Y past the end", DeleteToLineEnd, {"abc", "x"}, 5, {"abc", "x"}, ""},
      {"^T word and blanks", DeleteWord, {"word  next"}, 0, {"next"}, "word  "},
      {"^T rest of a word", DeleteWord, {"a word, next"}, 4, {"a wonext"}, "rd, "},
      {"^T separators", DeleteWord, {"a, b"}, 1, {"ab"}, ", "},
      {"^T tab inside a word", DeleteWord, {"a\tb c"}, 0, {"c"}, "a\tb "},
      {"^T last word takes the blanks before", DeleteWord, {"ab  cd"}, 4, {"ab"}, "cd"},
      {"^T at the end does not join", DeleteWord, {"abc", "def"}, 3, {"abc", "def"}, ""},
  };
  for (const RememberCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.lines, {c.column, 0});
    c.command(Window());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), (TextPosition{c.column, 0}));
    // This and the redraw request hold even when nothing was removed.
    EXPECT_TRUE(Modified());
    EXPECT_TRUE(RedrawAsked());
    const LineRecord* record = RestoreBufferRecord();
    // A deletion that removes nothing still leaves a record, an empty one, in place of what the
    // previous case remembered.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(testsupport::StringOf(*record), c.remembered);
  }
}

// Needs a restore buffer that is empty from the start, since Load does not clear it.
TEST_F(EditingTest, RestoreWithAnEmptyBufferDoesNothing) {
  Load({"abc"}, {1, 0});
  RestoreDeleted(Window());
  EXPECT_EQ(Text(), Lines{"abc"});
  EXPECT_FALSE(Modified());
}

// fillRestoreBuffer is set for the one command that needs something to restore.
struct FailureCase {
  const char* name;
  Lines lines;
  TextPosition cursor;
  void (*command)(EditWindow&);
  bool fillRestoreBuffer;
};

TEST_F(EditingTest, EveryFailedAllocationReportsNoMemoryAndKeepsTheText) {
  const FailureCase cases[] = {
      {"typing", {"abc"}, {1, 0}, [](EditWindow& w) { TypeChar(w, 'x'); }, false},
      {"overwriting by a blank at the end",
       {"ab c"},
       {3, 0},
       [](EditWindow& w) {
         ui::InsertMode().on = false;
         TypeChar(w, ' ');
       },
       false},
      {"Enter", {"abcdef"}, {3, 0}, EnterKey, false},
      {"Backspace joining", {"abc", "def"}, {0, 1}, BackspaceKey, false},
      {"Del", {"abc"}, {1, 0}, DeleteKey, false},
      {"^Y", {"abc", "def"}, {1, 0}, DeleteLine, false},
      {"^Q^Y", {"abc def"}, {2, 0}, DeleteToLineEnd, false},
      {"^T", {"abc def"}, {0, 0}, DeleteWord, false},
      {"^Q^L", {"abc def"}, {2, 0}, RestoreDeleted, true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The first function builds the whole starting state anew, because a command may have changed
    // the mode, the text or the restore buffer; the second is the command whose allocations fail.
    FailEachAllocation(
        [&] {
          // The overwriting case switches insert mode off, which must not carry over.
          ui::InsertModeInit();
          if (c.fillRestoreBuffer) {
            // Deleting "xy" fills the buffer, which survives the Load that follows.
            Load({"xy"});
            DeleteLine(Window());
          }
          Load(c.lines, c.cursor);
        },
        [&] { c.command(Window()); });
  }
}

// The column is where the label begins in the status line, screen row 0.
struct ToggleCase {
  const char* name;
  void (*toggle)(EditWindow&);
  uint8_t flag;
  const char* label;
  int column;
};

TEST_F(EditingTest, TogglesFlipTheirModeAndItsStatusLabel) {
  const ToggleCase cases[] = {
      {"^Q^I", ToggleAutoIndent, kModeAutoIndent, "Indent", 35},
      {"^Q^U", ToggleUnindent, kModeUnindent, "Unindent", 48},
      {"^Q^T", ToggleFixedTabulator, kModeFixedTab, "Tab", 44},
  };
  Load({"abc"});
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string label = c.label;
    const int width = static_cast<int>(label.size());
    const bool wasOn = (Editor().modeFlags & c.flag) != 0;
    // Two calls flip the mode and flip it back, so the test works from either starting state and
    // leaves the flag as it found it.
    for (const bool on : {!wasOn, wasOn}) {
      c.toggle(Window());
      EXPECT_EQ((Editor().modeFlags & c.flag) != 0, on);
      // A mode that is off shows blanks as wide as its label.
      EXPECT_EQ(ScreenRow(0).substr(c.column, width), on ? label : std::string(width, ' '));
    }
  }
}

TEST_F(EditingTest, InsToggleSetsTheCursorShape) {
  Load({"abc"});
  const ui::ColourScheme& scheme = ui::Screen().scheme;
  // With equal shapes the checks below could not tell the two modes apart.
  ASSERT_NE(scheme.insertCursor, scheme.overwriteCursor);
  ToggleInsertMode(Window());
  EXPECT_FALSE(ui::InsertMode().on);
  EXPECT_EQ(ui::ScrGetCursorShape(), scheme.overwriteCursor);
  EXPECT_EQ(ScreenRow(0).substr(26, 6), "      ");
  ToggleInsertMode(Window());
  EXPECT_TRUE(ui::InsertMode().on);
  EXPECT_EQ(ui::ScrGetCursorShape(), scheme.insertCursor);
  EXPECT_EQ(ScreenRow(0).substr(26, 6), "Insert");
}

}  // namespace
}  // namespace editor
