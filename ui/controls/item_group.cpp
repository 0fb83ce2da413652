/*
 * Draws and runs groups of push buttons, check boxes and radio buttons that share one node format.
 * A Group wraps the node and the data slot for one call and answers questions about the items; a
 * GroupRun holds the state while the group has the focus. Its loop takes a key, lets Handle move
 * or choose, then lets UpdateDisplay bring the screen and the changed flag into line, until Handle
 * reports the end. The cursor item is kept in the node header and the choice in the data slot, so
 * both outlast the run.
 */
#include "ui/controls/item_group.h"

#include <cstring>

#include "ui/char_convert.h"
#include "ui/control_class.h"
#include "ui/dialog.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr uint8_t kCheckBoxOff = ' ';
constexpr uint8_t kCheckBoxOn = 'X';

// One group's node and data slot, with the questions the draw and the run ask.
class Group {
 public:
  Group(void* node, uint8_t* data)
      : items_(static_cast<void**>(node)),
        header_(static_cast<ItemGroupHeader*>(items_[0])),
        data_(data) {
    // Check boxes always show marks, whatever the resource says.
    if ((header_->type & kGroupSingleChoice) == 0 && header_->unchosenMark == 0) {
      // The marks are written into the node itself, so Buttons() is false for this group from here
      // on, also for later Group objects on the same node.
      header_->unchosenMark = kCheckBoxOff;
      header_->chosenMark = kCheckBoxOn;
    }
  }

  ItemGroupHeader& Header() const { return *header_; }
  uint8_t Count() const { return header_->count; }
  bool Single() const { return (header_->type & kGroupSingleChoice) != 0; }
  bool Buttons() const { return header_->unchosenMark == 0; }
  const GroupItem& Item(uint8_t i) const { return *static_cast<const GroupItem*>(items_[i + 1]); }
  // The label starts right behind the five bytes of the GroupItem, so the 5 must follow any change
  // to that struct's size.
  const char* Label(uint8_t i) const { return static_cast<const char*>(items_[i + 1]) + 5; }
  uint8_t LabelLength(uint8_t i) const { return static_cast<uint8_t>(std::strlen(Label(i))); }
  uint8_t HotLetter(uint8_t i) const { return static_cast<uint8_t>(Label(i)[Item(i).hotIndex]); }
  bool Enabled(uint8_t i) const { return Item(i).enabled != 0; }

  uint8_t ChosenIndex() const { return data_[0] < Count() ? data_[0] : 0; }
  void Choose(uint8_t i) const { data_[0] = i; }
  bool Ticked(uint8_t i) const { return (data_[i / 8] & (1u << (i % 8))) != 0; }
  // Item 10, for example, flips bit 2 of byte 1, since 10 / 8 is 1 and 10 % 8 is 2.
  void Toggle(uint8_t i) const { data_[i / 8] ^= static_cast<uint8_t>(1u << (i % 8)); }
  bool Chosen(uint8_t i) const { return Single() ? i == ChosenIndex() : Ticked(i); }

  // The item whose label lies under the position, or Count().
  uint8_t ItemAt(uint16_t position) const {
    const uint8_t row = static_cast<uint8_t>(position >> 8);
    const uint8_t column = static_cast<uint8_t>(position);
    for (uint8_t i = 0; i < Count(); ++i) {
      const GroupItem& item = Item(i);
      // The high byte of a position is the row and the low byte the column. A six-character label
      // at x 20, y 3 is hit from 0x0314 to 0x0319, that is columns 20 to 25.
      if (item.y == row && column >= item.x && column < item.x + LabelLength(i)) return i;
    }
    return Count();
  }

  void DrawBox(uint8_t i, uint8_t borderSet, uint8_t attribute) const {
    const GroupItem& item = Item(i);
    ScrBox(borderSet, item.x, item.y, LabelLength(i), 1, 0, attribute, kScrCut);
  }
  void DrawMark(uint8_t i, bool chosen) const {
    const GroupItem& item = Item(i);
    const ColourScheme& scheme = Screen().scheme;
    const uint8_t mark = chosen ? header_->chosenMark : header_->unchosenMark;
    ScrFillChar(mark, item.x + item.markColumn, item.y, 1,
                Enabled(i) ? scheme.accent : scheme.disabled, kScrCut);
  }
  void PlaceCursorOnMark(uint8_t i) const {
    const GroupItem& item = Item(i);
    ScrSetCursor(static_cast<uint8_t>(item.x + item.markColumn), item.y, kScrRelative);
  }
  void DrawItem(uint8_t i) const {
    const GroupItem& item = Item(i);
    const ColourScheme& scheme = Screen().scheme;
    ScrWriteText(Label(i), item.x, item.y, LabelLength(i),
                 Enabled(i) ? scheme.normal : scheme.disabled, kScrCut);
    // The hot letter overwrites one cell of the label, so it must come after the text. A disabled
    // item keeps its letter in the disabled colour.
    if (Enabled(i)) {
      ScrFillChar(HotLetter(i), item.x + item.hotIndex, item.y, 1, scheme.accent, kScrCut);
    }
    if (Buttons()) {
      DrawBox(i, Chosen(i) ? kBorderDouble : kBorderSingle, scheme.normal);
    } else {
      DrawMark(i, Chosen(i));
    }
  }

 private:
  void** items_;
  ItemGroupHeader* header_;
  uint8_t* data_;
};

bool IsNextKey(uint16_t key) {
  return key == keys::Down || key == keys::Right;
}
bool IsPreviousKey(uint16_t key) {
  return key == keys::Up || key == keys::Left;
}

// One run of a group: the current and previous item and what the last key
// did to the display.
class GroupRun {
 public:
  GroupRun(const Group& group, uint8_t* changed) : group_(group), changed_(changed) {}

  uint16_t Run() {
    *changed_ = 0;
    ItemGroupHeader& header = group_.Header();
    // Writes the corrected index back: a stored 9 in a group of four becomes 0 even if no key
    // changes anything.
    if (group_.Single()) group_.Choose(group_.ChosenIndex());
    if (header.current >= group_.Count()) header.current = 0;
    current_ = header.current;
    uint16_t pending = Enter();
    // Here the position Enter picked gives way to the chosen item, so Tab or an arrow enters a
    // single-choice group on its choice. Only multiple-choice groups start at their first or last
    // item.
    if (group_.Single()) current_ = group_.ChosenIndex();
    previous_ = current_;

    const ColourScheme& scheme = Screen().scheme;
    const uint16_t shape = ScrGetCursorShape();
    if (group_.Buttons()) {
      ScrSetCursorShape(scheme.hiddenCursor);
      group_.DrawBox(current_, kBorderDouble, scheme.accent);
    } else {
      ScrSetCursorShape(scheme.insertCursor);
      group_.PlaceCursorOnMark(current_);
    }

    uint16_t key = 0;
    for (bool done = false; !done;) {
      // Must be worked out before pending and enteredByClick_ are cleared below. It is true for
      // the first round at most, when the click that gave the focus is handled as a key.
      enteringClick_ = pending == keys::MouseLeftPress && enteredByClick_;
      key = pending != 0 ? pending : ReadKey();
      pending = 0;
      enteredByClick_ = false;
      toggled_ = false;
      done = Handle(key);
      // Runs for the key that ends the loop too, so a final choice is still drawn and reported in
      // *changed.
      UpdateDisplay();
    }

    if (group_.Single()) {
      // Moving is choosing in a single-choice group: the arrow keys change only current_, and this
      // line stores where they stopped.
      group_.Choose(current_);
      if (group_.Buttons()) group_.DrawBox(current_, kBorderDouble, scheme.normal);
    }
    ScrSetCursorShape(shape);
    return key;
  }

 private:
  // Learns from the last key why the group got the focus; returns the key
  // to act on first, or 0.
  uint16_t Enter() {
    const uint16_t last = Input().lastKey;
    if (last == keys::MouseLeftPress) {
      enteredByClick_ = true;
      return last;
    }
    if (last == keys::Tab || IsNextKey(last)) {
      current_ = 0;
    } else if (last == keys::ShiftTab || IsPreviousKey(last)) {
      current_ = static_cast<uint8_t>(group_.Count() - 1);
    } else {
      for (uint8_t i = 0; i < group_.Count(); ++i) {
        const uint16_t alt = AltKeyCode(group_.HotLetter(i));
        // The letter becomes the first key of the run and takes the hot letter branch of Handle,
        // so Alt with a letter from outside acts like the plain letter typed inside.
        if (alt != 0 && alt == last) return group_.HotLetter(i);
      }
    }
    return 0;
  }

  // Acts on one key; true when the run ends. May change `key`.
  bool Handle(uint16_t& key) {
    const uint8_t last = static_cast<uint8_t>(group_.Count() - 1);
    if (IsNextKey(key)) return Step(key, current_ < last, 1, 0);
    if (IsPreviousKey(key)) return Step(key, current_ > 0, -1, last);
    if (key == keys::MouseLeftPress) {
      const uint8_t hit = group_.ItemAt(MouseClickPos(kScrCut));
      // A press beside the items may end the run, but not the press that began it, or the group
      // would lose the focus at once.
      if (hit == group_.Count()) return !enteringClick_ && IsExitKey(key);
      current_ = hit;
      // The key is replaced before Choose, whose closing IsExitKey then judges keys::Chosen or 0
      // and not the mouse press.
      key = (group_.Header().type & kGroupChoiceEnds) != 0 ? keys::Chosen : 0;
      return Choose(key);
    }
    if (key == keys::Space) return Choose(key);
    if ((key >> 8) == 0) {
      for (uint8_t i = 0; i < group_.Count(); ++i) {
        // Hot letters are tried before the exit characters, so a character that is both chooses
        // the item. Disabled items are passed over, and a later enabled item with the same letter
        // can match.
        if (group_.Enabled(i) && UpperChar(group_.HotLetter(i)) == UpperChar(key)) {
          current_ = i;
          return Choose(key);
        }
      }
      return IsExitChar(key);
    }
    return IsExitKey(key);
  }

  // With four items, Down on item 3 goes to item 0 if the group wraps. If it does not, current_
  // stays 3 and the exit keys decide whether Down leaves the group.
  bool Step(uint16_t key, bool inside, int direction, uint8_t wrapTo) {
    if (inside) {
      current_ = static_cast<uint8_t>(current_ + direction);
    } else if ((group_.Header().type & kGroupWrap) != 0) {
      current_ = wrapTo;
    } else {
      return IsExitKey(key);
    }
    return false;
  }

  // Chooses the current item as Space does; `key` becomes what the run ends
  // with when the choice ends it.
  bool Choose(uint16_t& key) {
    // A disabled item swallows the key: it becomes 0 and the run goes on.
    if (!group_.Enabled(current_)) {
      key = 0;
      return false;
    }
    if (group_.Single()) {
      group_.Choose(current_);
    } else {
      group_.Toggle(current_);
      toggled_ = true;
    }
    const uint8_t type = group_.Header().type;
    // Returns before the test of kGroupChoiceEnds, so the letter wins over keys::Chosen when both
    // bits are set.
    if ((type & kGroupChoiceGivesLetter) != 0) {
      key = UpperChar(group_.HotLetter(current_));
      return true;
    }
    if ((type & kGroupChoiceEnds) != 0) key = keys::Chosen;
    // Without either bit the key is unchanged here, so Space or a hot letter still ends the run if
    // it is an exit key.
    return IsExitKey(key);
  }

  void UpdateDisplay() {
    group_.Header().current = current_;
    if (!group_.Single()) {
      group_.PlaceCursorOnMark(current_);
      // A toggle leaves the cursor where it was, so comparing current_ with previous_ would miss
      // it; toggled_ carries the news from Choose. Moving alone does not count as a change in
      // these groups.
      if (toggled_) {
        group_.DrawMark(current_, group_.Ticked(current_));
        *changed_ = 1;
      }
      return;
    }
    if (current_ != previous_) {
      const ColourScheme& scheme = Screen().scheme;
      if (group_.Buttons()) {
        group_.DrawBox(previous_, kBorderSingle, scheme.normal);
        group_.DrawBox(current_, kBorderDouble, scheme.accent);
      } else {
        group_.DrawMark(previous_, false);
        group_.DrawMark(current_, true);
      }
      // The next comparison starts from the item now drawn as chosen. Without this, a later move
      // would reset the wrong item.
      previous_ = current_;
      *changed_ = 1;
    }
    if (!group_.Buttons()) group_.PlaceCursorOnMark(current_);
  }

  const Group& group_;
  uint8_t* changed_;
  uint8_t current_ = 0;
  uint8_t previous_ = 0;
  bool enteredByClick_ = false;
  bool enteringClick_ = false;  // the key in hand is the click that entered the run
  bool toggled_ = false;
};

}  // namespace

void ItemGroupDraw(void* node, uint8_t* data) {
  const Group group(node, data);
  for (uint8_t i = 0; i < group.Count(); ++i) group.DrawItem(i);
}

uint16_t ItemGroupRun(void* node, uint8_t* data, uint8_t* changed) {
  const Group group(node, data);
  return GroupRun(group, changed).Run();
}

void ItemGroupAddKeys(void* node, KeySet& exitKeys) {
  // No data slot is needed, because only labels are read and the constructor merely keeps the
  // pointer.
  const Group group(node, nullptr);
  for (uint8_t i = 0; i < group.Count(); ++i) {
    const uint16_t alt = AltKeyCode(group.HotLetter(i));
    // The set holds the high byte of the Alt code. A hot letter without such a code gives 0 and is
    // skipped.
    if (alt != 0) KeySetAdd(exitKeys, static_cast<uint8_t>(alt >> 8));
  }
}

bool ItemGroupHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  const Group group(node, nullptr);
  if (key == keys::MouseLeftPress) return group.ItemAt(mousePosition) < group.Count();
  for (uint8_t i = 0; i < group.Count(); ++i) {
    const uint16_t alt = AltKeyCode(group.HotLetter(i));
    if (alt != 0 && alt == key) return true;
  }
  return false;
}

void RegisterItemGroupClasses() {
  RegisterControlClass(kItemGroup,
                       {ItemGroupDraw, ItemGroupRun, ItemGroupAddKeys, ItemGroupHitTest});
}

}  // namespace ui
