/*
 * Checks the list box control by building a list in memory, feeding it scripted keys, clicks and
 * wheel notches, and comparing the selection, the first visible item and the cells on the screen.
 * The control sees one child array, with the header first and a pointer per item after it. The
 * scroll position lives in the header and the selection in the fixture, so both last from run to
 * run; building a list again resets the first but not the second.
 */
#include "ui/controls/list_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control_test_support.h"
#include "tests/support/key_strokes.h"
#include "ui/dialog.h"

namespace ui::testing {
namespace {

using testsupport::Stroke;

constexpr uint8_t kX = 4;
constexpr uint8_t kY = 2;
constexpr uint8_t kBarX = 40;
constexpr uint8_t kWidth = 5;

class ListBoxTest : public ControlTest {
 protected:
  void Build(std::vector<std::string> items, uint8_t columns, uint8_t rows, uint8_t options = 0) {
    items_ = std::move(items);
    const auto count = static_cast<uint16_t>(items_.size());
    // The count is stored as two bytes, high byte first, like the first visible item that First()
    // puts together.
    header_ = {options, {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)},
               kX,      kY,
               kBarX,   columns,
               rows,    kWidth,
               {0, 0}};
    children_ = {&header_};
    // The children point into the strings of items_, so items_ must not change without children_
    // being filled again.
    for (std::string& item : items_) children_.push_back(item.data());
  }
  void Numbered(int count, uint8_t columns, uint8_t rows, uint8_t options = 0) {
    std::vector<std::string> items;
    // Adding 100 and cutting the first digit keeps two digits: item 5 becomes 105, then "I05".
    // Labels stay three characters long for up to 100 items, the length Item() reads back.
    for (int i = 0; i < count; ++i) items.push_back("I" + std::to_string(100 + i).substr(1));
    Build(items, columns, rows, options);
  }
  // Values below 0x100 are typed as text, larger ones sent as key codes. A closing Enter is added
  // so that the run ends. A trailing 0 holds it back for runs that end by themselves, where the
  // unread Enter would be left for the next run.
  uint16_t RunList(const std::vector<uint16_t>& keys, uint16_t entry = keys::Enter) {
    for (uint16_t key : keys) {
      if (key < 0x100) {
        backend_.Text(std::string(1, static_cast<char>(key)));
      } else {
        backend_.Key(key);
      }
    }
    if (keys.empty() || keys.back() != 0) backend_.Key(Stroke(keys::Enter));
    return Run(kListBox, children_.data(), &selection_, entry);
  }
  int First() const { return header_.first[0] << 8 | header_.first[1]; }
  static std::string Item(int row, int column = kX) { return Cells(row, column, 3); }

  std::vector<std::string> items_;
  ListHeader header_{};
  std::vector<void*> children_;
  uint16_t selection_ = 0;
};

// With 25 items in 10 rows the view can start at 15 at the latest. PgDn moves nine rows, so 3
// becomes 12, and the view scrolls just far enough to put 12 on the bottom row, with 3 at the top.
// From 20 the same step would reach 29 and stops at 24.
TEST_F(ListBoxTest, OneColumnKeys) {
  const struct {
    const char* name;
    uint16_t from;
    std::vector<uint16_t> keys;
    uint16_t selected;
    int first;
  } cases[] = {
      {"Down on the last item wraps to the top", 24, {keys::Down}, 0, 0},
      {"Up on the first item wraps to the last", 0, {keys::Up}, 24, 15},
      {"PgDn near the end takes the last item", 20, {keys::PgDn}, 24, 15},
      {"PgDn moves by a page less one row", 3, {keys::PgDn}, 12, 3},
      {"PgUp near the start takes the first item", 5, {keys::PgUp}, 0, 0},
      {"End then Home", 4, {keys::End, keys::Home}, 0, 0},
      {"Down across the bottom scrolls one row", 9, {keys::Down}, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Numbered(25, 1, 10);
    selection_ = c.from;
    Draw(kListBox, children_.data(), &selection_);
    EXPECT_EQ(RunList(c.keys), keys::Enter);
    EXPECT_EQ(selection_, c.selected);
    EXPECT_EQ(First(), c.first);
    EXPECT_EQ(Item(kY), items_[c.first].substr(0, 3));
    EXPECT_EQ(Item(kY + 9), items_[c.first + 9].substr(0, 3));
    EXPECT_EQ(AttributeAt(kY + c.selected - c.first, kX), Screen().scheme.disabled);
  }
}

TEST_F(ListBoxTest, LeftAndRightEndTheRunOfAOneColumnList) {
  Numbered(5, 1, 3);
  selection_ = 2;
  EXPECT_EQ(RunList({keys::Left, 0}), keys::Left);
  EXPECT_EQ(selection_, 2);
}

// Left and Right step through the items in order and wrap at both ends; Down and Up move by a row
// of three. Down from 5 aims at 8, past the end, and settles on 6. Up from 1 goes round to the
// last row, which has only item 6.
TEST_F(ListBoxTest, SeveralColumns) {
  const struct {
    uint16_t from;
    uint16_t key;
    uint16_t selected;
  } cases[] = {
      {0, keys::Left, 6}, {6, keys::Right, 0}, {1, keys::Down, 4}, {4, keys::Down, 6},
      {5, keys::Down, 6}, {6, keys::Down, 0},  {1, keys::Up, 6},   {4, keys::Up, 1},
  };
  for (const auto& c : cases) {
    Numbered(7, 3, 3);  // rows: 0 1 2 | 3 4 5 | 6; a short row gives its last item
    selection_ = c.from;
    RunList({c.key});
    EXPECT_EQ(selection_, c.selected) << c.from << " key " << c.key;
  }
  Numbered(7, 3, 3);
  Draw(kListBox, children_.data(), &selection_);
  EXPECT_EQ(Item(kY + 1, kX + 2 * (kWidth + 1)), "I05");
}

TEST_F(ListBoxTest, OneRowListHandsUpAndDownBack) {
  Numbered(4, 4, 1);
  EXPECT_EQ(RunList({keys::Down, 0}), keys::Down);
}

// Each run goes on from the selection the last one left: from Tiger past Bravo to Tom, then round
// to Tiger. No item has a Z, so the last key changes nothing.
TEST_F(ListBoxTest, LetterFindsTheNextItemWithThatCapital) {
  Build({"Alpha", "tango", "Tiger", "Bravo", "Tom"}, 1, 5);
  selection_ = 2;
  RunList({'t'});
  EXPECT_EQ(selection_, 4);
  RunList({'t'});
  EXPECT_EQ(selection_, 2);  // wrapped past the lower-case "tango"
  RunList({'z'});
  EXPECT_EQ(selection_, 2);
}

// Keys that move forward into the control start on the first item, those that move backward on the
// last; Enter leaves the selection alone. changed_ is set only when the selection ends up on
// another item.
TEST_F(ListBoxTest, EntryProtocol) {
  const struct {
    uint16_t entry;
    uint16_t selected;
  } cases[] = {{keys::Tab, 0}, {keys::Down, 0}, {keys::Right, 0}, {keys::ShiftTab, 9},
               {keys::Up, 9},  {keys::Left, 9}, {keys::Enter, 4}};
  for (const auto& c : cases) {
    Numbered(10, 2, 3);
    selection_ = 4;
    RunList({}, c.entry);
    EXPECT_EQ(selection_, c.selected) << c.entry;
    EXPECT_EQ(changed_, c.selected != 4 ? 1 : 0);
  }
}

TEST_F(ListBoxTest, EmptyListAndSelectionOutOfRange) {
  Build({}, 1, 3);
  selection_ = 3;
  // No key is queued, since an empty list returns UseLast without reading one.
  EXPECT_EQ(Run(kListBox, children_.data(), &selection_), keys::UseLast);
  EXPECT_EQ(selection_, 0);

  Numbered(3, 1, 3);
  selection_ = 7;
  RunList({});
  EXPECT_EQ(selection_, 0);
  EXPECT_EQ(changed_, 1);
}

TEST_F(ListBoxTest, FocusedSelectionIsHighlightedUnfocusedDisabled) {
  Numbered(5, 1, 5);
  selection_ = 1;
  Draw(kListBox, children_.data(), &selection_);
  const ColourScheme& scheme = Screen().scheme;
  EXPECT_EQ(AttributeAt(kY + 1, kX), scheme.disabled);
  EXPECT_EQ(AttributeAt(kY, kX), scheme.normal);
  // The highlight is there only while the list runs and cannot be checked afterwards. So the row
  // that Down moves to is watched, and AtLastRead gives it as it stood when the last key was read.
  WatchRow(kY + 2);
  backend_.Key(keys::Down);
  backend_.Key(Stroke(keys::Enter));
  Run(kListBox, children_.data(), &selection_, keys::Enter);
  EXPECT_EQ(selection_, 2);
  EXPECT_EQ(static_cast<uint8_t>(AtLastRead().attributes[kX]), scheme.highlight);
  EXPECT_EQ(AtLastRead().cursorShape, scheme.hiddenCursor);
  EXPECT_EQ(AttributeAt(kY + 1, kX), scheme.normal);
  EXPECT_EQ(AttributeAt(kY + 2, kX), scheme.disabled);
  EXPECT_EQ(header_.options & kListFocused, 0);
}

TEST_F(ListBoxTest, Clicks) {
  Numbered(25, 1, 10, kListClickChooses);
  Click(kX + kWidth, kY + 3);  // the blank after the column belongs to the cell
  EXPECT_EQ(RunList({0}), keys::Chosen);
  EXPECT_EQ(selection_, 3);

  Numbered(25, 1, 10);
  Click(kX + 1, kY + 6);
  EXPECT_EQ(RunList({}), keys::Enter);
  EXPECT_EQ(selection_, 6);

  // Row 12 is below the ten rows, so the click ends the run and is handed back with the selection
  // untouched.
  Click(kX, kY + 12);
  EXPECT_EQ(RunList({0}), keys::MouseLeftPress);
  EXPECT_EQ(selection_, 6);

  // The click that gave the focus is not in the script: the list takes its place from
  // mousePosition and selects there.
  Input().mousePosition = (kY + 2) << 8 | kX;
  RunList({}, keys::MouseLeftPress);
  EXPECT_EQ(selection_, 2);
}

// A notch moves the selection three rows (the view follows); over another
// place the notch ends the run, unless the run began with it.
TEST_F(ListBoxTest, WheelUnderThePointer) {
  const struct {
    const char* name;
    uint16_t from;
    std::vector<int> notches;  // negative: up
    uint8_t column;
    uint8_t row;
    uint16_t result;
    uint16_t selected;
    int first;
  } cases[] = {
      {"two notches down", 4, {1, 1}, kX, kY + 1, keys::Enter, 10, 1},
      {"down stops at the last item", 22, {1}, kX + 2, kY, keys::Enter, 24, 15},
      {"up stops at the first item", 2, {-1}, kX, kY + 9, keys::Enter, 0, 0},
      {"on the scroll bar", 0, {1}, kBarX, kY + 5, keys::Enter, 3, 0},
      {"beside the list: the run ends", 4, {1}, kX - 1, kY, keys::MouseWheelDown, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Numbered(25, 1, 10);
    selection_ = c.from;
    Draw(kListBox, children_.data(), &selection_);
    for (int notch : c.notches) backend_.Wheel(static_cast<int8_t>(notch), c.column, c.row);
    if (c.result != keys::Enter) {
      EXPECT_EQ(Run(kListBox, children_.data(), &selection_, keys::Enter), c.result);
    } else {
      EXPECT_EQ(RunList({}), c.result);
    }
    EXPECT_EQ(selection_, c.selected);
    EXPECT_EQ(First(), c.first);
  }

  // A notch the run began with that is not over the list is nothing.
  Numbered(25, 1, 10);
  selection_ = 4;
  Input().mousePosition = kY << 8 | (kX - 1);
  EXPECT_EQ(RunList({}, keys::MouseWheelDown), keys::Enter);
  EXPECT_EQ(selection_, 4);
  Input().mousePosition = (kY + 3) << 8 | kX;
  EXPECT_EQ(RunList({}, keys::MouseWheelUp), keys::Enter);
  EXPECT_EQ(selection_, 1);
}

// Items 12 and 13 lie on either side of the step that moves the thumb from the fifth cell of the
// bar to the sixth.
TEST_F(ListBoxTest, ScrollBarFollowsTheSelectedRow) {
  const char thumb = static_cast<char>(178);
  Numbered(25, 1, 10);
  selection_ = 12;
  Draw(kListBox, children_.data(), &selection_);
  EXPECT_EQ(Cells(kY + 4, kBarX, 1)[0], thumb);
  selection_ = 13;
  Draw(kListBox, children_.data(), &selection_);
  EXPECT_EQ(Cells(kY + 5, kBarX, 1)[0], thumb);
}

TEST_F(ListBoxTest, HeldButtonOnTheScrollBarScrolls) {
  Numbered(25, 1, 10);
  selection_ = 0;
  backend_.Mouse(kMouseLeftButton, kBarX, kY + 9);
  backend_.Wait(15);
  backend_.Mouse(0, kBarX, kY + 9);
  EXPECT_EQ(RunList({}), keys::Enter);
  // The press on the bar's lowest cell moves one row, and the repeats at ticks 10, 12 and 14 one
  // each; the release at 15 comes before the next.
  EXPECT_EQ(selection_, 1 + 3);
  EXPECT_TRUE(ListBoxHitTest(children_.data(), keys::MouseLeftPress, kY << 8 | kBarX));
}

TEST_F(ListBoxTest, HitTest) {
  Numbered(5, 2, 4);  // cells beyond item 4 are empty
  const struct {
    int column;
    int row;
    bool hit;
  } cases[] = {{kX, kY, true},
               {kX + kWidth, kY, true},
               {kX + 2 * (kWidth + 1), kY, false},
               {kX, kY + 2, true},
               {kX + kWidth + 1, kY + 2, false},
               {kX - 1, kY, false},
               {kBarX, kY + 3, true},
               {kBarX, kY + 4, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(ListBoxHitTest(children_.data(), keys::MouseLeftPress,
                             static_cast<uint16_t>(c.row << 8 | c.column)),
              c.hit)
        << c.column << "," << c.row;
  }
  EXPECT_FALSE(ListBoxHitTest(children_.data(), keys::MouseLeftHeld, kY << 8 | kX));
  // The wheel counts anywhere on the list's rows, empty cells included.
  for (const auto& c : cases) {
    const auto position = static_cast<uint16_t>(c.row << 8 | c.column);
    // Minus one leaves out the blank after the last column, so columns 4 to 14 count. The scroll
    // bar lies outside that range, and c.hit brings in its cells.
    const bool inRows =
        c.column >= kX && c.column < kX + 2 * (kWidth + 1) - 1 && c.row >= kY && c.row < kY + 4;
    EXPECT_EQ(ListBoxHitTest(children_.data(), keys::MouseWheelDown, position), inRows || c.hit)
        << c.column << "," << c.row;
  }
}

}  // namespace
}  // namespace ui::testing
