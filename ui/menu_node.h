#pragma once
// Read access to a loaded MenuList node, shared by the list, the menu bar
// and the pull-downs so that all of them walk the entries the same way.
#include <cstdint>
#include <cstring>

#include "ui/char_convert.h"
#include "ui/menus.h"

namespace ui {

struct EntryPosition {
  uint8_t column;
  uint8_t row;
};

class MenuNode {
 public:
  explicit MenuNode(void* node) : children_(static_cast<void**>(node)) {}

  void* Node() const { return children_; }
  MenuListHeader& Header() const { return *static_cast<MenuListHeader*>(children_[0]); }
  // Only for the node of a pull-down.
  PullDownHeader& AsPullDown() const { return *static_cast<PullDownHeader*>(children_[0]); }
  uint8_t Count() const { return Header().count; }
  bool Horizontal() const { return (Header().kind & kMenuHorizontal) != 0; }
  bool Wraps() const { return (Header().kind & kMenuWrap) != 0; }

  const MenuEntry& Entry(uint8_t i) const {
    return *static_cast<const MenuEntry*>(children_[i + 1]);
  }
  const char* Label(uint8_t i) const {
    return static_cast<const char*>(children_[i + 1]) + sizeof(MenuEntry);
  }
  uint8_t LabelLength(uint8_t i) const { return static_cast<uint8_t>(std::strlen(Label(i))); }
  bool Enabled(uint8_t i) const { return Entry(i).enabled != 0; }
  uint8_t HotLetter(uint8_t i) const { return static_cast<uint8_t>(Label(i)[Entry(i).hotIndex]); }
  // Alt plus the hot letter, as a key code (0 when no key types it).
  uint16_t AltKey(uint8_t i) const { return AltKeyCode(HotLetter(i)); }

  // Where entry i starts: horizontal entries are each followed by a blank.
  EntryPosition Position(uint8_t i) const {
    const MenuListHeader& header = Header();
    if (!Horizontal()) return {header.column, static_cast<uint8_t>(header.row + i)};
    unsigned column = header.column;
    for (uint8_t k = 0; k < i; ++k) column += LabelLength(k) + 1u;
    return {static_cast<uint8_t>(column), header.row};
  }

  // The first enabled entry, or Count().
  uint8_t FirstEnabled() const {
    for (uint8_t i = 0; i < Count(); ++i) {
      if (Enabled(i)) return i;
    }
    return Count();
  }
  // The nearest enabled entry after (step 1) or before (step −1) `from`;
  // past the end it wraps when `wrap`, else the answer is Count().
  uint8_t Neighbour(uint8_t from, int step, bool wrap) const {
    const int count = Count();
    int i = from;
    for (int walked = 1; walked <= count; ++walked) {
      i += step;
      if (i < 0 || i >= count) {
        if (!wrap) return Count();
        i = i < 0 ? count - 1 : 0;
      }
      if (Enabled(static_cast<uint8_t>(i))) return static_cast<uint8_t>(i);
    }
    return from;
  }
  // The first enabled entry whose hot letter is `character`, regardless of
  // case, or Count().
  uint8_t WithHotLetter(uint16_t character) const {
    for (uint8_t i = 0; i < Count(); ++i) {
      if (Enabled(i) && UpperChar(HotLetter(i)) == UpperChar(character)) return i;
    }
    return Count();
  }
  // The first enabled entry whose Alt letter is `key`, or Count().
  uint8_t WithAltKey(uint16_t key) const {
    for (uint8_t i = 0; i < Count(); ++i) {
      if (Enabled(i) && AltKey(i) != 0 && AltKey(i) == key) return i;
    }
    return Count();
  }

 private:
  void** children_;
};

}  // namespace ui
