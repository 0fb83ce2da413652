/*
 * Draws, hit-tests and runs a list of entries. MenuListRun feeds one key at a time to Apply, which
 * returns the entry to select and whether the run ends; the loop then redraws the two entries
 * concerned. The first key may be the one already in Input().lastKey, when FirstKeyKnown accepts
 * it, so that a click or Alt letter leading to the list is not waited for again. Disabled entries
 * are drawn but cannot be hit or chosen.
 */
#include "ui/dialog.h"
#include "ui/keyboard.h"
#include "ui/menu_node.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr uint8_t kMousePressScan = keys::MouseLeftPress >> 8;

struct ListKeys {
  uint16_t next;
  uint16_t previous;
};
constexpr ListKeys kVerticalKeys{keys::Down, keys::Up};
constexpr ListKeys kHorizontalKeys{keys::Right, keys::Left};

// The entry the list's first key chooses before anything is read: a click
// is acted on as it stands, and Alt plus an entry's letter is turned into
// the letter so that it chooses as if typed.
bool FirstKeyKnown(const MenuNode& menu) {
  InputState& input = Input();
  if (input.lastKey == keys::MouseLeftPress) return true;
  const uint8_t entry = menu.WithAltKey(input.lastKey);
  if (entry == menu.Count()) return false;
  // Stored in lastKey because the first pass of MenuListRun takes its key from there.
  input.lastKey = menu.HotLetter(entry);
  return true;
}

// What one key does to the list: the entry it selects, and whether it ends
// the run (with `key` possibly replaced by the choice).
struct KeyEffect {
  uint8_t selected;
  bool ends;
};

KeyEffect Step(const MenuNode& menu, uint8_t selected, int step, uint16_t key) {
  const uint8_t next = menu.Neighbour(selected, step, menu.Wraps());
  // At the end of a list that does not wrap the selection stays, and the arrow may end the run
  // instead: with entries 0 to 2, Down at 2 does so if it is an exit key.
  if (next == menu.Count()) return {selected, IsExitKey(key)};
  return {next, false};
}

KeyEffect Choose(uint8_t entry, uint16_t* key) {
  *key = keys::Chosen;
  // Replacing lastKey too keeps the next FirstKeyKnown from acting on the same click again.
  Input().lastKey = keys::Chosen;
  return {entry, true};
}

KeyEffect Apply(const MenuNode& menu, uint8_t selected, uint16_t* key, bool knownClick) {
  const ListKeys& keys = menu.Horizontal() ? kHorizontalKeys : kVerticalKeys;
  // The list's own arrows are tested before the exit keys, so they move the selection even when
  // they are in that set.
  if (*key == keys.next) return Step(menu, selected, 1, *key);
  if (*key == keys.previous) return Step(menu, selected, -1, *key);
  if (*key == keys::MouseLeftPress) {
    const uint8_t hit = MenuListHit(menu.Node(), MouseClickPos(kScrCut));
    if (hit < menu.Count()) return Choose(hit, key);
    // The click that gave the list the focus is not a click outside it.
    return {selected, !knownClick && KeySetHas(*KeySets().exitKeys, kMousePressScan)};
  }
  if ((*key >> 8) == 0) {
    // A hot letter is looked up first and so wins over the same character in the exit set.
    const uint8_t hit = menu.WithHotLetter(*key);
    if (hit == menu.Count()) return {selected, IsExitChar(*key)};
    if ((menu.Header().kind & kMenuChoiceEnds) != 0) return Choose(hit, key);
    return {hit, false};
  }
  return {selected, IsExitKey(*key)};
}

}  // namespace

void MenuListDrawEntry(void* node, uint8_t index, bool selected) {
  const MenuNode menu(node);
  const ColourScheme& scheme = Screen().scheme;
  const EntryPosition at = menu.Position(index);
  if (!menu.Enabled(index)) {
    ScrWriteText(menu.Label(index), at.column, at.row, menu.LabelLength(index), scheme.disabled,
                 kScrCut);
    return;
  }
  ScrWriteText(menu.Label(index), at.column, at.row, menu.LabelLength(index),
               selected ? scheme.highlight : scheme.normal, kScrCut);
  // Drawn after the label, which would otherwise cover the accent: a label at column 5 with
  // hotIndex 2 gets it at column 7.
  ScrFillChar(menu.HotLetter(index), static_cast<uint8_t>(at.column + menu.Entry(index).hotIndex),
              at.row, 1, selected ? scheme.highlightAccent : scheme.accent, kScrCut);
}

void MenuListDraw(void* node, uint8_t selected) {
  const MenuNode menu(node);
  for (uint8_t i = 0; i < menu.Count(); ++i) MenuListDrawEntry(node, i, i == selected);
}

uint8_t MenuListHit(void* node, uint16_t position) {
  const MenuNode menu(node);
  const uint8_t row = static_cast<uint8_t>(position >> 8);
  const uint8_t column = static_cast<uint8_t>(position);
  for (uint8_t i = 0; i < menu.Count(); ++i) {
    const EntryPosition at = menu.Position(i);
    // A label of length 6 at column 4 covers columns 4 to 9; the blank at 10 hits nothing.
    if (menu.Enabled(i) && at.row == row && column >= at.column &&
        column < at.column + menu.LabelLength(i)) {
      return i;
    }
  }
  return menu.Count();
}

uint16_t MenuListRun(void* node, uint8_t* selected, uint8_t* changed) {
  const MenuNode menu(node);
  *changed = 0;
  bool keyKnown = FirstKeyKnown(menu);

  if (*selected >= menu.Count() || !menu.Enabled(*selected)) {
    const uint8_t first = menu.FirstEnabled();
    if (first == menu.Count()) return keys::UseLast;
    *selected = first;
    MenuListDrawEntry(node, first, true);
    *changed = 1;
  }

  const uint16_t cursorShape = ScrGetCursorShape();
  ScrSetCursorShape(Screen().scheme.hiddenCursor);
  uint16_t key = 0;
  for (bool ends = false; !ends;) {
    // Must be worked out before keyKnown is cleared and before Choose can overwrite lastKey.
    const bool knownClick = keyKnown && Input().lastKey == keys::MouseLeftPress;
    key = keyKnown ? Input().lastKey : ReadKey();
    keyKnown = false;
    const KeyEffect effect = Apply(menu, *selected, &key, knownClick);
    if (effect.selected != *selected) {
      MenuListDrawEntry(node, *selected, false);
      MenuListDrawEntry(node, effect.selected, true);
      *selected = effect.selected;
      *changed = 1;
    }
    ends = effect.ends;
  }
  ScrSetCursorShape(cursorShape);
  return key;
}

}  // namespace ui
