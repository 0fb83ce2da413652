/*
 * Exercises a one-line text entry control by queuing keys, pastes and clicks, running the control
 * over them, and then comparing the text, the key that ended the run, the beeps and the screen
 * cells. Node lays out the control's byte record in node_, text_ is the buffer being edited, and
 * input has to be queued before Run, which reads until something ends it. Cells drawn during a run
 * are judged through AtLastRead, because leaving the field redraws it. Insert mode and the key
 * sets live outside the record, so they carry over from one run to the next.
 */
#include "ui/controls/text_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control_test_support.h"
#include "tests/support/key_strokes.h"

namespace ui::testing {
namespace {

using testsupport::Stroke;

constexpr uint8_t kX = 2;
constexpr uint8_t kY = 3;
constexpr char kLabel[] = "Name: ";
// The first text cell, right behind the label. sizeof counts the terminating zero, hence the - 1:
// 2 + 7 - 1 = 8.
constexpr uint8_t kStart = kX + sizeof kLabel - 1;

class TextFieldTest : public ControlTest {
 protected:
  // Builds the record as raw bytes in the order FieldNode is read: column, row, width, maximum
  // length, options, fill, then the zero-terminated label. The returned pointer is into node_, so
  // a later call to Node makes it stale.
  void* Node(uint8_t width, uint8_t maxLength, uint8_t options = 0, uint8_t fill = '_') {
    node_ = {static_cast<char>(kX),        static_cast<char>(kY),      static_cast<char>(width),
             static_cast<char>(maxLength), static_cast<char>(options), static_cast<char>(fill)};
    node_ += kLabel;
    // Appending kLabel stops before its terminator, so the zero is put in explicitly.
    node_ += '\0';
    return node_.data();
  }
  // Views the same bytes as the control does, so a test can see values the control has written
  // back, such as a defaulted length.
  FieldNode& Field() { return *reinterpret_cast<FieldNode*>(node_.data()); }
  // Keys below 0x100 are typed as characters, the others given as BIOS keystrokes.
  void Script(const std::vector<uint16_t>& keys) {
    for (uint16_t key : keys) {
      if (key < 0x100) {
        backend_.Text(std::string(1, static_cast<char>(key)));
      } else {
        backend_.Key(key);
      }
    }
    // Ends the run; a key list therefore leaves Enter out.
    backend_.Key(Stroke(keys::Enter));
  }
  // Clears the whole buffer first, so nothing of an earlier, longer text remains behind the new
  // one. The initial text must fit text_ with its terminator. entry is the key by which the focus
  // is said to have arrived; with Tab the cursor starts behind the text unless an option says
  // otherwise.
  uint16_t RunWith(const char* initial, const std::vector<uint16_t>& keys,
                   uint16_t entry = keys::Tab) {
    std::memset(text_, 0, sizeof text_);
    std::strcpy(text_, initial);
    Script(keys);
    return Run(kTextField, node_.data(), text_, entry);
  }

  std::string node_;
  char text_[160];
};

// One row of the editing table. keys omits the final Enter, changed is compared with the fixture's
// changed_, and bells counts the beeps of this run alone.
struct EditCase {
  const char* name;
  const char* initial;
  uint8_t maxLength;
  uint8_t options;
  std::vector<uint16_t> keys;
  const char* expected;
  uint8_t changed;
  int bells;
};

// Pasted text is typed into the one line and ends nothing: a line end or a
// tab is a blank, an exit character stays text; a full field beeps as for
// typing.
TEST_F(TextFieldTest, PasteTypesTextAndEndsNothing) {
  const struct {
    const char* name;
    const char* pasted;
    uint8_t maxLength;
    const char* expected;
    int bells;
  } cases[] = {
      {"a line end is a blank", "Line 5\nof", 10, "Line 5 of", 0},
      {"a tab is a blank", "a\tb", 10, "a b", 0},
      {"an exit character is text", "x=y", 10, "x=y", 0},
      {"beyond the maximum length it beeps", "abcdef", 4, "abcd", 2},
  };
  // Typed, this character would end the run, so the "x=y" row shows that pasting bypasses the exit
  // check.
  KeySetAdd(*KeySets().exitChars, '=');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node(20, c.maxLength);
    std::memset(text_, 0, sizeof text_);
    // The counter runs on across the rows, so the difference is compared. With "abcdef" and a
    // maximum of 4, e and f are refused and beep once each, giving 2.
    const int bellsBefore = backend_.Bells();
    backend_.Paste(c.pasted);
    backend_.Key(Stroke(keys::Enter));
    EXPECT_EQ(Run(kTextField, node_.data(), text_), keys::Enter);
    EXPECT_STREQ(text_, c.expected);
    EXPECT_EQ(backend_.Bells() - bellsBefore, c.bells);
  }
  KeySetRemove(*KeySets().exitChars, '=');
}

// The cursor starts at the end unless kFieldCursorAtStart is set, and many rows type a letter
// merely to reveal where it stands. In "ab cd", Left goes from 5 to 4 and Ctrl+Left to 3, so X
// gives "ab Xcd". In the full-field overwrite row x, y and z replace positions 0 to 2, and w beeps
// at position 3.
TEST_F(TextFieldTest, EditingKeys) {
  const EditCase cases[] = {
      {"types into an empty field", "", 10, 0, {'a', 'b', 'c'}, "abc", 1, 0},
      {"inserts at the cursor", "abd", 10, 0, {keys::Left, 'c'}, "abcd", 1, 0},
      {"overwrites after Insert", "abcd", 10, 0, {keys::Ins, keys::Home, 'X', 'Y'}, "XYcd", 1, 0},
      {"overwrite at the end appends", "ab", 10, 0, {keys::Ins, 'c'}, "abc", 1, 0},
      {"Backspace removes before the cursor", "abc", 10, 0, {Stroke(keys::Backspace)}, "ab", 1, 0},
      {"Backspace at the start does nothing",
       "abc",
       10,
       0,
       {keys::Home, Stroke(keys::Backspace)},
       "abc",
       0,
       0},
      {"Del removes at the cursor", "abc", 10, 0, {keys::Home, keys::Del}, "bc", 1, 0},
      {"Del at the end does nothing", "abc", 10, 0, {keys::Del}, "abc", 0, 0},
      {"Ctrl+Backspace erases all", "abc", 10, 0, {Stroke(keys::CtrlBackspace), 'x'}, "x", 1, 0},
      {"full field refuses in insert mode", "abc", 3, 0, {'d'}, "abc", 0, 1},
      {"full field overwrites up to the last position",
       "abc",
       3,
       0,
       {keys::Ins, keys::Home, 'x', 'y', 'z', 'w'},
       "xyz",
       1,
       1},
      {"first character clears even a full field",
       "abc",
       3,
       kFieldClearOnFirstChar,
       {'x', 'y'},
       "xy",
       1,
       0},
      {"a cursor key cancels the clearing",
       "abc",
       10,
       kFieldClearOnFirstChar,
       {keys::Left, 'x'},
       "abxc",
       1,
       0},
      {"cursor at start", "abc", 10, kFieldCursorAtStart, {'x'}, "xabc", 1, 0},
      {"End after Home", "abc", 10, kFieldCursorAtStart, {keys::End, 'x'}, "abcx", 1, 0},
      {"Right stops at the end",
       "ab",
       10,
       kFieldCursorAtStart,
       {keys::Right, keys::Right, keys::Right, 'x'},
       "abx",
       1,
       0},
      {"Ctrl+Left from inside the second word",
       "ab cd",
       10,
       0,
       {keys::Left, keys::CtrlLeft, 'X'},
       "ab Xcd",
       1,
       0},
      {"second Ctrl+Left reaches the first word",
       "ab cd",
       10,
       0,
       {keys::Left, keys::CtrlLeft, keys::CtrlLeft, 'X'},
       "Xab cd",
       1,
       0},
      {"Ctrl+Left over several separators",
       "ab, cd",
       10,
       0,
       {keys::CtrlLeft, keys::CtrlLeft, 'X'},
       "Xab, cd",
       1,
       0},
      {"Ctrl+Right to the next word",
       "ab cd",
       10,
       0,
       {keys::Home, keys::CtrlRight, 'X'},
       "ab Xcd",
       1,
       0},
      {"Ctrl+Right from the last word to the end",
       "ab cd",
       10,
       0,
       {keys::Home, keys::CtrlRight, keys::CtrlRight, 'X'},
       "ab cdX",
       1,
       0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The Ins rows leave the shared mode switched, which would turn the inserts of later rows into
    // overwrites.
    InsertModeInit();
    const int bells = backend_.Bells();
    Node(20, c.maxLength, c.options);
    EXPECT_EQ(RunWith(c.initial, c.keys), keys::Enter);
    EXPECT_STREQ(text_, c.expected);
    EXPECT_EQ(changed_, c.changed);
    EXPECT_EQ(backend_.Bells() - bells, c.bells);
  }
}

TEST_F(TextFieldTest, DefaultMaximumLengthAndWidthCap) {
  // A maximum of 0 asks for the default, which the control stores into the record itself.
  Node(20, 0);
  RunWith("", {});
  EXPECT_EQ(Field().maxLength, kDefaultMaxLength);

  // The record now holds the default, so it is built afresh to start from 0 again.
  Node(20, 0);
  // One key more than fits: the last is refused with the single beep expected below.
  const std::vector<uint16_t> keys(kDefaultMaxLength + 1, 'k');
  RunWith("", keys);
  EXPECT_EQ(std::strlen(text_), kDefaultMaxLength);
  EXPECT_EQ(backend_.Bells(), 1);

  // The width of 20 is cut to the maximum length of 5, since further cells could never hold text.
  Node(20, 5);
  std::strcpy(text_, "ab");
  // Fills the row with a marker so that cells the field leaves alone can be told apart. Two remain
  // before the label and one right behind the fifth field cell.
  ScrFillChar('#', 0, kY, 80, Screen().scheme.normal, kScrCut);
  Draw(kTextField, node_.data(), text_);
  EXPECT_EQ(Field().width, 5);
  EXPECT_EQ(Cells(kY, 0, kStart + 6), "##Name: ab___#");
}

// The fill byte picks the look: a visible character pads in the accent colour, while 0 pads with
// blanks in the highlight accent. The label keeps the normal attribute in both cases. Column
// kStart + 3 is a padding cell, so text and padding are shown to share one attribute.
TEST_F(TextFieldTest, DrawUsesLabelFillAndAttributes) {
  const ColourScheme& scheme = Screen().scheme;
  struct {
    uint8_t fill;
    const char* shown;
    uint8_t attribute;
  } const cases[] = {{'_', "Name: ab__", scheme.accent}, {0, "Name: ab  ", scheme.highlightAccent}};
  for (const auto& c : cases) {
    Node(4, 10, 0, c.fill);
    std::strcpy(text_, "ab");
    Draw(kTextField, node_.data(), text_);
    EXPECT_EQ(Cells(kY, kX, 10), c.shown);
    EXPECT_EQ(AttributeAt(kY, kX), scheme.normal);
    EXPECT_EQ(AttributeAt(kY, kStart), c.attribute);
    EXPECT_EQ(AttributeAt(kY, kStart + 3), c.attribute);
  }
  // Text longer than the field is cut at the fourth cell, and the blank in the fifth shows that
  // nothing spills over.
  Node(4, 10);
  std::strcpy(text_, "abcdefg");
  Draw(kTextField, node_.data(), text_);
  EXPECT_EQ(Cells(kY, kStart, 5), "abcd ");
}

TEST_F(TextFieldTest, LongTextScrollsAndShowsItsStartWhenLeft) {
  // Has to come before the run, as the row is recorded while the control reads keys.
  WatchRow(kY);
  Node(10, 20);
  RunWith("abcdefghijklmno", {});
  // While the run waited: the last 9 characters and the cursor on the fill cell.
  EXPECT_EQ(AtLastRead().row.substr(kStart, 10), "ghijklmno_");
  EXPECT_EQ(AtLastRead().cursorColumn, kStart + 9);
  // On leaving, the field is redrawn from its first character while the text itself stays whole.
  EXPECT_EQ(Cells(kY, kStart, 10), "abcdefghij");
  EXPECT_STREQ(text_, "abcdefghijklmno");

  // At the maximum length no fill cell is needed for another character, so all 10 cells show text
  // (offset 2) and the cursor stands just behind the field.
  Node(10, 12);
  RunWith("abcdefghijkl", {});
  EXPECT_EQ(AtLastRead().row.substr(kStart, 10), "cdefghijkl");
  EXPECT_EQ(AtLastRead().cursorColumn, kStart + 10);

  // Moving right scrolls no further than needed: the cursor is at position 5, on the f, and the
  // offset is 2, which puts it in the last cell, 5 - 2 = 3.
  Node(4, 20);
  RunWith("abcdef", {keys::Home, keys::Right, keys::Right, keys::Right, keys::Right, keys::Right});
  EXPECT_EQ(AtLastRead().row.substr(kStart, 4), "cdef");
  EXPECT_EQ(AtLastRead().cursorColumn, kStart + 3);

  Node(4, 20);
  RunWith("abcdef", {Stroke(keys::Backspace), Stroke(keys::Backspace), Stroke(keys::Backspace)});
  // Backspace keeps one character visible left of the cursor.
  EXPECT_EQ(AtLastRead().row.substr(kStart, 4), "c___");
  EXPECT_EQ(AtLastRead().cursorColumn, kStart + 1);
  EXPECT_STREQ(text_, "abc");
}

// A character taken out of the allowed set is refused with a beep, and the run goes on to accept
// the next one.
TEST_F(TextFieldTest, AllowedSetDecides) {
  KeySetRemove(*KeySets().allowedChars, 'q');
  Node(20, 10);
  RunWith("", {'q', 'r'});
  EXPECT_STREQ(text_, "r");
  EXPECT_EQ(backend_.Bells(), 1);
}

TEST_F(TextFieldTest, ExitCharacterIsEnteredAndEndsTheRun) {
  KeySetAdd(*KeySets().exitChars, ';');
  Node(20, 10);
  std::strcpy(text_, "ab");
  // Queued without an Enter, because the character has to end the run by itself.
  backend_.Text(";");
  EXPECT_EQ(Run(kTextField, node_.data(), text_), ';');
  EXPECT_STREQ(text_, "ab;");
}

TEST_F(TextFieldTest, OtherKeysEndOnlyWhenInTheExitKeySet) {
  Node(20, 10);
  EXPECT_EQ(RunWith("ab", {keys::F1, 'c'}), keys::Enter);
  EXPECT_STREQ(text_, "abc");
  // The exit key set is indexed by the high byte of the keystroke, hence the shift.
  KeySetAdd(*KeySets().exitKeys, keys::F1 >> 8);
  backend_.Key(keys::F1);
  EXPECT_EQ(Run(kTextField, node_.data(), text_), keys::F1);
}

// The mode outlasts a run, so the second run, with no Ins, still shows the overwrite cursor. The
// cursor shape does not: it is put back when the run ends.
TEST_F(TextFieldTest, InsertKeyTogglesTheSharedModeAndCursor) {
  const ColourScheme& scheme = Screen().scheme;
  Node(20, 10);
  WatchRow(kY);
  const uint16_t before = ScrGetCursorShape();
  RunWith("ab", {keys::Ins});
  EXPECT_FALSE(InsertMode().on);
  EXPECT_EQ(AtLastRead().cursorShape, scheme.overwriteCursor);
  EXPECT_EQ(ScrGetCursorShape(), before);
  RunWith("ab", {});
  EXPECT_EQ(AtLastRead().cursorShape, scheme.overwriteCursor);
  RunWith("ab", {keys::Ins});
  EXPECT_TRUE(InsertMode().on);
  EXPECT_EQ(AtLastRead().cursorShape, scheme.insertCursor);
}

TEST_F(TextFieldTest, MouseClicks) {
  Node(20, 10);
  // Queued ahead of the keys, so the click moves the cursor to position 2 before X is typed.
  Click(kStart + 2, kY);
  RunWith("abcdef", {'X'});
  EXPECT_STREQ(text_, "abXcdef");

  Click(kX, kY);  // on the label: the start
  RunWith("abcdef", {'X'});
  EXPECT_STREQ(text_, "Xabcdef");

  Click(kStart + 8, kY);  // behind the text
  RunWith("abc", {'X'});
  EXPECT_STREQ(text_, "abcX");

  // A click outside the field ends the run and is handed back as its result, before X can change
  // the text.
  Click(0, 10);
  EXPECT_EQ(RunWith("abc", {'X'}), keys::MouseLeftPress);
  EXPECT_STREQ(text_, "abc");

  // The click that moved the focus here places the cursor.
  Input().mousePosition = kY << 8 | (kStart + 1);
  // The position packs the row in the high byte and the column in the low one. Column kStart + 1
  // is the second text cell, so X lands at position 1.
  RunWith("abc", {'X'}, keys::MouseLeftPress);
  EXPECT_STREQ(text_, "aXbc");
  // An entering click outside is ignored rather than handed back.
  Input().mousePosition = 10 << 8;
  // Here X lands at the start, not at the end where a run entered by Tab begins.
  EXPECT_EQ(RunWith("abc", {'X'}, keys::MouseLeftPress), keys::Enter);
  EXPECT_STREQ(text_, "Xabc");
}

// The label counts as part of the field, so with a width of 5 the hit range runs from kX to kStart
// + 4, on the field's own row and for the left button.
TEST_F(TextFieldTest, HitTest) {
  Node(5, 10);
  struct {
    uint16_t key;
    int column;
    int row;
    bool hit;
  } const cases[] = {
      {keys::MouseLeftPress, kX, kY, true},          {keys::MouseLeftPress, kX - 1, kY, false},
      {keys::MouseLeftPress, kStart + 4, kY, true},  {keys::MouseLeftPress, kStart + 5, kY, false},
      {keys::MouseLeftPress, kStart, kY + 1, false}, {keys::MouseRightPress, kStart, kY, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFieldHitTest(node_.data(), c.key, static_cast<uint16_t>(c.row << 8 | c.column)),
              c.hit)
        << c.column << "," << c.row;
  }
}

}  // namespace
}  // namespace ui::testing
