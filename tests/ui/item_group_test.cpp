/*
 * Runs button rows, check boxes, radio items and the switch around another control on the headless
 * screen. A test typically builds the node in memory, queues keys or clicks, sets Input().lastKey
 * to tell how the control was entered, and calls the run function, which returns the key that
 * ended it. The choice comes back through the slot or bit mask passed in, and the drawn cells are
 * checked against it. The exit key sets are shared state: they decide which keys can end a run, so
 * tests add to them before running.
 */
#include "ui/controls/item_group.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "host/video_state.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "ui/control_class.h"
#include "ui/controls/switch_field.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

using testsupport::Stroke;

// Upper left corners of the single and the double line box in code page 437; this one cell tells
// which box a button has.
constexpr uint8_t kSingleTopLeft = 0xDA;
constexpr uint8_t kDoubleTopLeft = 0xC9;

// One item in the byte order of its leaf, with the label behind the five bytes. hotIndex and
// markColumn count from 0 within the label: in "[ ] Alpha" 4 is the A and 1 the gap between the
// brackets, which with x 2 lies in column 3.
struct Button {
  uint8_t enabled;
  uint8_t hotIndex;
  uint8_t markColumn;
  uint8_t x;
  uint8_t y;
  std::string_view label;
};

// Builds the nodes and owns their memory, so a node is valid until the test ends.
class ItemGroupTest : public testsupport::HeadlessUiTest {
 protected:
  // A node is an array of pointers, the header first and then the items in order. The second
  // header byte is the number of items and has to match the list. The leaves are writable because
  // a run records its current item in the header.
  void* Group(std::initializer_list<uint8_t> header, std::initializer_list<Button> items) {
    std::vector<void*> node{leaves_.emplace_back(header.begin(), header.end()).data()};
    for (const Button& b : items) {
      std::string& leaf = leaves_.emplace_back(std::string{
          static_cast<char>(b.enabled), static_cast<char>(b.hotIndex),
          static_cast<char>(b.markColumn), static_cast<char>(b.x), static_cast<char>(b.y)});
      leaf.append(b.label);
      // Taken only after the append, which may move the characters.
      node.push_back(leaf.data());
    }
    return lists_.emplace_back(std::move(node)).data();
  }
  // The labels cover columns 3 to 6 and 10 to 17 of row 4. The boxes start one column and one row
  // before them, which puts their corners at columns 2 and 9 of row 3.
  void* OkCancel(uint8_t cancelEnabled = 1) {
    return Group({0x05, 0x02, 0x00, 0x00, 0x00},
                 {{1, 1, 0, 3, 4, " Ok "}, {cancelEnabled, 1, 0, 10, 4, " Cancel "}});
  }
  void* CheckBoxes() {
    return Group({0x00, 0x05, 0x00, 0x00, 0x00}, {{1, 4, 1, 2, 1, "[ ] Alpha"},
                                                  {1, 4, 1, 2, 2, "[ ] Beta"},
                                                  {1, 4, 1, 2, 3, "[ ] Gamma"},
                                                  {1, 4, 1, 2, 4, "[ ] Delta"},
                                                  {1, 4, 1, 2, 5, "[ ] Omega"}});
  }
  // The last two header bytes are the marks of an item that is not chosen and of the chosen one.
  void* Radios() {
    return Group({0x01, 0x03, 0x00, ' ', 0xF9}, {{1, 4, 1, 2, 1, "( ) portrait"},
                                                 {1, 4, 1, 2, 2, "( ) landscape"},
                                                 {1, 4, 1, 2, 3, "( ) upside"}});
  }
  // The keys a dialog adds while it runs, so that leaving keys end the run.
  static void AsInDialog() {
    // Exit keys are held by the high byte of the key code: Down, Up, Right, Left, Tab, Shift+Tab
    // and the left mouse press.
    for (uint8_t key : {0x50, 0x48, 0x4D, 0x4B, 0x09, 0x0F, 0xFD}) {
      KeySetAdd(*KeySets().exitKeys, key);
    }
  }
  void Keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) backend_.Key(key);
  }
  // Column first, unlike Video().At and the backend, which take the row first.
  static uint8_t CharAt(int column, int row) {
    return host::CellChar(host::Video().At(row, column));
  }
  static uint8_t AttrAt(int column, int row) {
    return host::CellAttr(host::Video().At(row, column));
  }

  // A deque does not move its elements when it grows at the end. In a vector, short strings would
  // move together with their characters and leave the nodes pointing at freed memory.
  std::deque<std::string> leaves_;
  std::deque<std::vector<void*>> lists_;
};

// Arrows move the choice and end the run only past an end: from item 0 the first Right goes to
// item 1, the second returns keys::Right with the slot still 1. An Alt letter in lastKey chooses
// its item without a key being read.
TEST_F(ItemGroupTest, OkCancelRowEndsWithTheChoiceInTheSlot) {
  struct Case {
    const char* name;
    uint16_t lastKey;
    std::vector<uint16_t> keys;
    uint16_t result;
    uint8_t slot;
  };
  const Case cases[] = {
      {"Right Enter", 0, {keys::Right, Stroke(keys::Enter)}, keys::Enter, 1},
      {"Right Space", 0, {keys::Right, Stroke(keys::Space)}, keys::Chosen, 1},
      {"entered by Alt+C", keys::AltC, {}, keys::Chosen, 1},
      {"letter", 0, {Stroke('c')}, keys::Chosen, 1},
      {"Right past the end leaves", 0, {keys::Right, keys::Right}, keys::Right, 1},
      {"Left past the start leaves", 0, {keys::Left}, keys::Left, 0},
      {"Esc", 0, {Stroke(keys::Esc)}, keys::Esc, 0},
      {"unknown letter ignored", 0, {Stroke('x'), Stroke(keys::Enter)}, keys::Enter, 0},
  };
  AsInDialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new node for each case, because a run leaves its position in the header.
    void* node = OkCancel();
    uint8_t slot = 0;
    uint8_t changed = 0;
    ItemGroupDraw(node, &slot);
    for (uint16_t key : c.keys) backend_.Key(key);
    Input().lastKey = c.lastKey;
    EXPECT_EQ(ItemGroupRun(node, &slot, &changed), c.result);
    EXPECT_EQ(slot, c.slot);
    // The slot starts at 0, so it has changed exactly when it ends at 1, and both values agree.
    EXPECT_EQ(changed, c.slot);
    // The chosen button keeps the double box in the normal colour.
    const uint8_t okCorner = CharAt(2, 3);
    const uint8_t cancelCorner = CharAt(9, 3);
    EXPECT_EQ(c.slot == 0 ? okCorner : cancelCorner, kDoubleTopLeft);
    EXPECT_EQ(c.slot == 0 ? cancelCorner : okCorner, kSingleTopLeft);
    EXPECT_EQ(AttrAt(c.slot == 0 ? 2 : 9, 3), Screen().scheme.normal);
  }
}

TEST_F(ItemGroupTest, DrawShowsHotLettersOfEnabledItemsOnly) {
  void* node = OkCancel(0);
  uint8_t slot = 7;  // not below the count: counts as 0
  ItemGroupDraw(node, &slot);
  const ColourScheme& scheme = Screen().scheme;
  EXPECT_EQ(CharAt(2, 3), kDoubleTopLeft);
  // x 3 plus hotIndex 1 puts the O in column 4. The C of the disabled button, in column 11, has
  // the same attribute as the letter after it.
  EXPECT_EQ(CharAt(4, 4), 'O');
  EXPECT_EQ(AttrAt(4, 4), scheme.accent);
  EXPECT_EQ(AttrAt(5, 4), scheme.normal);
  EXPECT_EQ(AttrAt(11, 4), scheme.disabled);
  EXPECT_EQ(AttrAt(12, 4), scheme.disabled);
}

TEST_F(ItemGroupTest, CheckBoxesToggleOneItemAndLeaveAtTheEnds) {
  AsInDialog();
  void* node = CheckBoxes();
  // Bit n belongs to item n: Alpha and Gamma are ticked.
  uint8_t bits = 0b00101;
  uint8_t changed = 0;
  ItemGroupDraw(node, &bits);
  EXPECT_EQ(CharAt(3, 1), 'X');
  EXPECT_EQ(CharAt(3, 2), ' ');
  EXPECT_EQ(AttrAt(3, 1), Screen().scheme.accent);

  // Entering by Tab starts on item 0. Four Downs reach item 4 and the fifth leaves; moving alone
  // changes no bit.
  Keys({keys::Down, keys::Down, keys::Down, keys::Down, keys::Down});
  Input().lastKey = keys::Tab;
  EXPECT_EQ(ItemGroupRun(node, &bits, &changed), keys::Down);
  EXPECT_EQ(bits, 0b00101);
  EXPECT_EQ(changed, 0);

  Keys({Stroke(keys::Space), Stroke('d'), keys::ShiftTab});  // Space on item 0, then "d" of Delta
  Input().lastKey = keys::Tab;
  EXPECT_EQ(ItemGroupRun(node, &bits, &changed), keys::ShiftTab);
  // Space clears bit 0, 00101 to 00100, and the letter sets bit 3, giving 01100.
  EXPECT_EQ(bits, 0b01100);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(CharAt(3, 1), ' ');
  EXPECT_EQ(CharAt(3, 4), 'X');
  // Positions hold the row in the high byte and the column in the low one: row 4, column 3 is the
  // mark of Delta.
  EXPECT_EQ(ScrGetCursor(kScrRelative), 4 << 8 | 3);
  EXPECT_EQ(static_cast<ItemGroupHeader*>(static_cast<void**>(node)[0])->current, 3);

  Keys({keys::Down});  // entered from below: starts on the last item
  Input().lastKey = keys::ShiftTab;
  EXPECT_EQ(ItemGroupRun(node, &bits, &changed), keys::Down);
  EXPECT_EQ(static_cast<ItemGroupHeader*>(static_cast<void**>(node)[0])->current, 4);
}

// With radio items moving is choosing: Down alone sets the slot to 1 and moves the mark, and Tab
// only leaves.
TEST_F(ItemGroupTest, RadioChoiceFollowsTheCursorAndStaysWhenLeavingAtTheTop) {
  AsInDialog();
  void* node = Radios();
  uint8_t slot = 0;
  uint8_t changed = 0;
  ItemGroupDraw(node, &slot);
  Keys({keys::Up});
  Input().lastKey = keys::ShiftTab;  // the choice wins over the entry direction
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), keys::Up);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(changed, 0);

  Keys({keys::Down, Stroke(keys::Tab)});
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), keys::Tab);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(CharAt(3, 1), ' ');
  EXPECT_EQ(CharAt(3, 2), 0xF9);
}

TEST_F(ItemGroupTest, SingleOkButtonWrapsOntoItself) {
  AsInDialog();
  void* node = Group({0x07, 0x01, 0x00, 0x00, 0x00}, {{1, 1, 0, 3, 4, " Ok "}});
  uint8_t slot = 0;
  uint8_t changed = 0;
  // The four arrows are exit keys here, yet on the only item each leads back to it, so the run
  // goes on until Enter.
  Keys({keys::Right, keys::Left, keys::Down, keys::Up, Stroke(keys::Enter)});
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), keys::Enter);
  EXPECT_EQ(slot, 0);
  EXPECT_TRUE(backend_.ScriptDone());
}

// This kind of row returns the hot letter as a capital instead of keys::Chosen. The letter "t"
// moves the choice from item 2 to "*.TEX"; Right and Space then take "*.BIB" and return "B".
TEST_F(ItemGroupTest, LetterRowEndsAtOnceWithTheCapitalLetter) {
  void* node = Group({0x09, 0x03, 0x00, '*', '*'},
                     {{1, 2, 0, 1, 1, "*.TEX"}, {1, 2, 0, 8, 1, "*.BIB"}, {1, 2, 0, 15, 1, "*.*"}});
  uint8_t slot = 2;
  uint8_t changed = 0;
  Keys({Stroke('t')});  // "t"
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), 'T');
  EXPECT_EQ(slot, 0);
  Keys({keys::Right, Stroke(keys::Space)});
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), 'B');
  EXPECT_EQ(slot, 1);
}

TEST_F(ItemGroupTest, DisabledItemIsReachedByArrowsButNeverChosen) {
  void* node = OkCancel(0);
  uint8_t slot = 0;
  uint8_t changed = 0;
  KeySetAdd(*KeySets().exitChars, 'c');  // a refused letter would otherwise end the run
  // These keys serve two runs. The first ends at "c", which does not choose the disabled item but
  // is an exit character. The second moves right, gets no choice from Space on the disabled item,
  // and ends at Esc.
  Keys({Stroke('c'), keys::Right, Stroke(keys::Space), Stroke(keys::Esc)});
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), 'c');
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), keys::Esc);
  EXPECT_EQ(slot, 1);  // the arrow moved there; leaving keeps the position
}

TEST_F(ItemGroupTest, ClicksChooseItemsAndAClickElsewhereEndsUnlessItEnteredTheRun) {
  AsInDialog();
  void* node = OkCancel();
  uint8_t slot = 0;
  uint8_t changed = 0;
  Input().lastKey = keys::MouseLeftPress;
  // Row 4, column 12. Nothing is queued, so the entering click alone has to make the choice.
  Input().mousePosition = 4 << 8 | 12;  // on " Cancel "
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), keys::Chosen);
  EXPECT_EQ(slot, 1);

  Input().mousePosition = 20 << 8 | 40;  // the entering click was on nothing
  // The backend takes buttons, column and row. This press is a new one, so unlike the entering
  // click it ends the run.
  backend_.Mouse(1, 60, 20);
  backend_.Mouse(0, 60, 20);
  EXPECT_EQ(ItemGroupRun(node, &slot, &changed), keys::MouseLeftPress);
  EXPECT_EQ(MouseClickPos(kScrAbsolute), 20 << 8 | 60);
  EXPECT_EQ(slot, 1);
}

TEST_F(ItemGroupTest, HitTestCoversLabelsAndAltLettersOfAllItems) {
  void* node = OkCancel(0);
  struct Case {
    uint16_t key;
    uint16_t position;
    bool hit;
  };
  // A label is hit from its first to its last column, 3 to 6 for " Ok " and 10 to 17 for " Cancel
  // ", and only in its own row, not on the box around it. Alt letters hit whatever the position
  // is; plain letters and right presses do not.
  const Case cases[] = {
      {keys::MouseLeftPress, 4 << 8 | 3, true},
      {keys::MouseLeftPress, 4 << 8 | 6, true},
      {keys::MouseLeftPress, 4 << 8 | 7, false},
      {keys::MouseLeftPress, 4 << 8 | 2, false},
      {keys::MouseLeftPress, 3 << 8 | 4, false},
      {keys::MouseLeftPress, 4 << 8 | 17, true},
      {keys::MouseLeftPress, 4 << 8 | 18, false},
      {keys::AltO, 0, true},
      {keys::AltC, 0, true},  // of the disabled " Cancel "
      {keys::AltS, 0, false},
      {'c', 0, false},
      {keys::MouseRightPress, 4 << 8 | 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemGroupHitTest(node, c.key, c.position), c.hit) << c.key << " " << c.position;
  }
  KeySet keys;
  KeySetClear(keys);
  ItemGroupAddKeys(node, keys);
  // 0x18 and 0x2E are the high bytes of Alt+O and Alt+C. Going through all 256 numbers shows that
  // nothing else was added.
  for (int n = 0; n < 256; ++n) {
    EXPECT_EQ(KeySetHas(keys, static_cast<uint8_t>(n)), n == 0x18 || n == 0x2E) << n;
  }
}

// The control a switch wraps: reads keys until one ends its run, as a
// field does.
uint16_t WrappedRun(void*, uint8_t*, uint8_t*) {
  // Other keys are dropped here, so a switch around this control gets to see Space only if Space
  // is in an exit set during the run.
  for (;;) {
    const uint16_t key = ReadKey();
    if (IsExitKey(key) || IsExitChar(key)) return key;
  }
}
// The label text starts right behind the struct, where place + 1 points.
void WrappedDraw(void* node, uint8_t*) {
  const auto* place = static_cast<const SwitchedFieldPlace*>(node);
  ScrWriteText(reinterpret_cast<const char*>(place + 1), place->x, place->y, 80,
               Screen().scheme.normal, kScrCut);
}

TEST_F(ItemGroupTest, SwitchFieldTogglesOnSpaceAndPressesInsideItsArea) {
  InitControlClasses();
  // Registered after the init, so that the two functions above serve as the text field.
  RegisterControlClass(kTextField, {WrappedDraw, WrappedRun, nullptr, nullptr});
  AsInDialog();
  // x 2, y 1, width 5; label "Run: " (5): marks at columns 6 and 12.
  std::string& place = leaves_.emplace_back(std::string("\x02\x01\x05\x05\x00_Run: ", 11));
  // The lengths are given because the place holds a zero byte, at which a plain literal would end.
  // The bracket pair is shown while the switch is on, the two blanks while it is off.
  std::string& marks = leaves_.emplace_back(std::string("\x03[]  ", 5));
  void** node = lists_.emplace_back(std::vector<void*>{marks.data(), place.data()}).data();
  uint8_t data[2] = {0, 0};
  uint8_t changed = 0;
  SwitchFieldAddKeys(node, *KeySets().exitKeys);  // as the dialog does
  EXPECT_TRUE(IsExitKey(keys::MouseRightPress));
  SwitchFieldDraw(node, data);
  EXPECT_EQ(CharAt(6, 1), ' ');
  EXPECT_EQ(CharAt(12, 1), ' ');

  // Copied after the keys were added, so the comparison below shows that the run leaves both sets
  // as it found them.
  const KeySet exitKeys = *KeySets().exitKeys;
  const KeySet exitChars = *KeySets().exitChars;
  // Space turns data[0] from 0 to 1 and the run goes on; Tab ends it.
  Keys({Stroke(keys::Space), Stroke(keys::Tab)});
  EXPECT_EQ(SwitchFieldRun(node, data, &changed), keys::Tab);
  EXPECT_EQ(data[0], 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(CharAt(6, 1), '[');
  EXPECT_EQ(CharAt(12, 1), ']');
  EXPECT_EQ(AttrAt(6, 1), Screen().scheme.accent);
  EXPECT_EQ(std::memcmp(KeySets().exitKeys, &exitKeys, sizeof exitKeys), 0);
  EXPECT_EQ(std::memcmp(KeySets().exitChars, &exitChars, sizeof exitChars), 0);

  // Entered by a right press inside, then a right press outside ends it.
  Input().lastKey = keys::MouseRightPress;
  Input().mousePosition = 1 << 8 | 12;
  // Column 13 is one past the closing mark in column 12. The entering press has already turned the
  // switch back to 0, and this one must not toggle it again.
  backend_.Mouse(2, 13, 1);
  backend_.Mouse(0, 13, 1);
  EXPECT_EQ(SwitchFieldRun(node, data, &changed), keys::MouseRightPress);
  EXPECT_EQ(data[0], 0);

  struct Case {
    uint16_t key;
    uint16_t position;
    bool hit;
  };
  // The area reaches from the label in column 2 to the closing mark in column 12, in row 1 only.
  // Only mouse presses count, so Space misses even with a position inside.
  const Case cases[] = {
      {keys::MouseLeftPress, 1 << 8 | 2, true},  {keys::MouseRightPress, 1 << 8 | 12, true},
      {keys::MouseLeftPress, 1 << 8 | 1, false}, {keys::MouseLeftPress, 1 << 8 | 13, false},
      {keys::MouseLeftPress, 2 << 8 | 5, false}, {Stroke(keys::Space), 1 << 8 | 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwitchFieldHitTest(node, c.key, c.position), c.hit) << c.key << " " << c.position;
  }
}

}  // namespace
}  // namespace ui
