/*
 * Draws and runs a row of menu titles with their pull-downs, and keeps title and entry together in
 * one 16-bit value. MenuBarRun widens the shared exit key set, then loops: PullDown runs the
 * current title's menu and returns the key that ended it, and Apply turns that key into a new
 * current title or the end of the run. The exit key set is global, so it is restored on both ways
 * out. Drawing, hit testing and moves between titles go through MenuNode and the MenuList
 * functions.
 */
#include <cstring>

#include "ui/dialog.h"
#include "ui/keyboard.h"
#include "ui/menu_node.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace ui {
namespace {

void** Children(void* menuBar) {
  return static_cast<void**>(menuBar);
}

// The title row is always a wrapping horizontal list, whatever the
// resource says; only its choice bit is the resource's.
MenuNode Titles(void* menuBar) {
  MenuNode titles(Children(menuBar)[0]);
  titles.Header().kind |= kMenuHorizontal | kMenuWrap;
  return titles;
}

void* PullDownOf(void* menuBar, uint8_t title) {
  return Children(menuBar)[title + 1];
}

uint16_t ReadValue(const uint8_t* data) {
  uint16_t value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

void WriteValue(uint8_t* data, uint16_t value) {
  std::memcpy(data, &value, sizeof value);
}

// Pull-downs are columns that wrap, sized to their labels unless the
// resource sizes them. The loaded tree keeps the result, so after the first
// run of a loaded resource this changes nothing; a pull-down put in at run
// time with width and height 0 is sized on the next run.
void PreparePullDowns(void* menuBar, uint8_t titleCount) {
  for (uint8_t title = 0; title < titleCount; ++title) {
    void* node = PullDownOf(menuBar, title);
    if (node == nullptr) continue;
    const MenuNode pullDown(node);
    PullDownHeader& header = pullDown.AsPullDown();
    header.list.kind = static_cast<uint8_t>((header.list.kind & ~kMenuHorizontal) | kMenuWrap);
    if (header.width == 0) {
      uint8_t longest = 0;
      for (uint8_t i = 0; i < pullDown.Count(); ++i) {
        if (pullDown.LabelLength(i) > longest) longest = pullDown.LabelLength(i);
      }
      // With a longest label of 12 and entries starting at column 1 the width is 13.
      header.width = static_cast<uint8_t>(longest + header.list.column);
    }
    if (header.height == 0) {
      header.height = static_cast<uint8_t>(header.list.count + header.list.row);
    }
  }
}

// True when `key` is Alt plus the hot letter of any title.
bool IsTitleAltKey(const MenuNode& titles, uint16_t key) {
  // Disabled titles count here too, unlike in WithAltKey, so Apply may find no title for a key
  // accepted here.
  for (uint8_t i = 0; i < titles.Count(); ++i) {
    if (titles.AltKey(i) != 0 && titles.AltKey(i) == key) return true;
  }
  return false;
}

// What one key does to the menu bar: the title it makes current and
// whether it ends the run (with `key` possibly replaced by the choice).
struct BarEffect {
  uint8_t title;
  bool ends;
};

BarEffect Apply(void* menuBar, const MenuNode& titles, uint8_t title, uint8_t* entry, uint16_t* key,
                const KeySet& exitKeysBefore, bool knownKey) {
  if (*key == keys::MouseLeftPress) {
    if (MenuListHit(titles.Node(), MouseClickPos(kScrCut)) == titles.Count()) {
      // A click beside the titles ends the run only if the caller's own exit keys include it and
      // it is not the click that started the run.
      const bool outside = KeySetHas(exitKeysBefore, keys::MouseLeftPress >> 8) && !knownKey;
      return {title, outside};
    }
    uint8_t clicked = title;
    uint8_t listChanged = 0;
    // With the press still in lastKey, MenuListRun acts on it without reading a key: it sets
    // clicked to the title hit and returns.
    MenuListRun(titles.Node(), &clicked, &listChanged);
    if (PullDownOf(menuBar, clicked) != nullptr) return {clicked, false};
    *key = keys::Chosen;
    return {clicked, true};
  }
  // With titles 0 to 3 and only 2 disabled, Right goes from 1 to 3, and from 3 round to 0.
  if (*key == keys::Left) return {titles.Neighbour(title, -1, true), false};
  if (*key == keys::Right) return {titles.Neighbour(title, 1, true), false};
  if ((*key >> 8) == 0) return {title, true};
  const uint8_t named = titles.WithAltKey(*key);
  if (named < titles.Count()) {
    *entry = 0;
    // The Alt letter of an enabled title ends the run only when the title has no pull-down and the
    // list has the choice bit; otherwise the loop goes on with that title, at entry 0.
    if ((titles.Header().kind & kMenuChoiceEnds) == 0 || PullDownOf(menuBar, named) != nullptr) {
      return {named, false};
    }
    *key = keys::Chosen;
    return {named, true};
  }
  return {title, KeySetHas(exitKeysBefore, static_cast<uint8_t>(*key >> 8))};
}

}  // namespace

void MenuBarDraw(void* node, uint8_t* data) {
  MenuListDraw(Titles(node).Node(), static_cast<uint8_t>(ReadValue(data) >> 8));
}

void MenuBarAddKeys(void* node, KeySet& exitKeys) {
  const MenuNode titles = Titles(node);
  for (uint8_t i = 0; i < titles.Count(); ++i) {
    const uint16_t alt = titles.AltKey(i);
    // The 0 of a letter without an Alt key must stay out: as member 0 it would make IsExitKey
    // accept every plain character.
    if (alt != 0) KeySetAdd(exitKeys, static_cast<uint8_t>(alt >> 8));
  }
}

bool MenuBarHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  const MenuNode titles = Titles(node);
  if (key == keys::MouseLeftPress)
    return MenuListHit(titles.Node(), mousePosition) < titles.Count();
  return IsTitleAltKey(titles, key);
}

uint16_t MenuBarRun(void* node, uint8_t* data, uint8_t* changed) {
  const MenuNode titles = Titles(node);
  KeySet& exitKeys = *KeySets().exitKeys;
  const KeySet before = exitKeys;
  // With these in the set a vertical MenuListRun returns on Left, Right and clicks off its
  // entries; Apply tests the saved copy, so adding them does not by itself end the bar.
  KeySetAdd(exitKeys, keys::Right >> 8);
  KeySetAdd(exitKeys, keys::Left >> 8);
  KeySetAdd(exitKeys, keys::MouseLeftPress >> 8);
  MenuBarAddKeys(node, exitKeys);
  PreparePullDowns(node, titles.Count());

  *changed = 0;
  const uint16_t value = ReadValue(data);
  uint8_t title = static_cast<uint8_t>(value >> 8);
  uint8_t entry = static_cast<uint8_t>(value);
  const uint16_t lastKey = Input().lastKey;
  bool keyKnown = lastKey == keys::MouseLeftPress || IsTitleAltKey(titles, lastKey);

  if (title >= titles.Count() || !titles.Enabled(title)) {
    const uint8_t first = titles.FirstEnabled();
    if (first == titles.Count()) {
      exitKeys = before;
      return keys::UseLast;
    }
    title = first;
    MenuListDrawEntry(titles.Node(), title, true);
    *changed = 1;
  }

  const uint16_t cursorShape = ScrGetCursorShape();
  ScrSetCursorShape(Screen().scheme.hiddenCursor);
  uint16_t key = 0;
  for (bool ends = false; !ends;) {
    // Only the first pass can use the key that led here; later passes run the pull-down.
    const bool knownKey = keyKnown;
    keyKnown = false;
    key = knownKey ? Input().lastKey
                   : PullDown(titles.Position(title).column, node, title, &entry, changed);
    const BarEffect effect = Apply(node, titles, title, &entry, &key, before, knownKey);
    if (effect.title != title) {
      MenuListDrawEntry(titles.Node(), title, false);
      MenuListDrawEntry(titles.Node(), effect.title, true);
      title = effect.title;
      *changed = 1;
    }
    ends = effect.ends;
  }

  exitKeys = before;
  // Title 2 with entry 3 is stored as 0x0203, or 515.
  WriteValue(data, static_cast<uint16_t>(title << 8 | entry));
  ScrSetCursorShape(cursorShape);
  return key;
}

bool MenuBarIsLabel(void* node, uint16_t choice) {
  const auto title = static_cast<uint8_t>(choice >> 8);
  const auto entry = static_cast<uint8_t>(choice & 0xFF);
  if (title >= MenuNode(Children(node)[0]).Count()) return false;
  void* pullDown = PullDownOf(node, title);
  if (pullDown == nullptr) return false;
  const MenuNode entries(pullDown);
  return entry < entries.Count() && !entries.Enabled(entry);
}

}  // namespace ui
