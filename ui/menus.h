#pragma once
// Menus: MenuList (control class 18), a row or column of entries with hot
// letters, and MenuBar (control class 15), the row of titles of the main
// screen whose titles open PullDown menus.
//
// MenuList node: a list whose child 0 is the header leaf and children 1 to
// count the entry leaves. The title row has the four-byte MenuListHeader,
// a pull-down the seven-byte PullDownHeader.
//
// MenuBar node: child 0 is the MenuList of the titles; child k is the
// pull-down of title k − 1, or null for a title without one.
//
// Data: a MenuList keeps the selected index in one byte; a MenuBar keeps
// title × 256 + entry as one native 16-bit value.
#include <cstdint>

#include "ui/key_sets.h"

namespace ui {

#pragma pack(push, 1)
struct MenuListHeader {
  uint8_t kind;  // kMenu* bits
  uint8_t count;
  uint8_t column;  // of the first entry, relative to the window
  uint8_t row;
};
static_assert(sizeof(MenuListHeader) == 4);

struct PullDownHeader {
  MenuListHeader list;
  uint8_t width;        // of the window's interior; 0 until the menu bar computes it
  uint8_t height;       // likewise
  uint8_t columnShift;  // how far left of its title the interior begins
};
static_assert(sizeof(PullDownHeader) == 7);

// An entry leaf: these two bytes, then the label, zero-terminated.
struct MenuEntry {
  uint8_t enabled;   // 0: a separator or caption, never selected
  uint8_t hotIndex;  // the hot letter's position in the label
};
static_assert(sizeof(MenuEntry) == 2);
#pragma pack(pop)

inline constexpr uint8_t kMenuHorizontal = 0x01;  // one row, one blank after each entry
inline constexpr uint8_t kMenuWrap = 0x02;        // past the last entry comes the first
inline constexpr uint8_t kMenuChoiceEnds = 0x04;  // a hot letter ends the run with keys::Chosen

// A MenuList or MenuBar with no enabled entry returns keys::UseLast.

// Draws every entry, `selected` in the highlight pair.
void MenuListDraw(void* node, uint8_t selected);
// Draws entry `index` alone, in the highlight pair when `selected`.
void MenuListDrawEntry(void* node, uint8_t index, bool selected);
// Runs the list until an ending key, which it returns; *changed becomes 1
// when the selection moved.
uint16_t MenuListRun(void* node, uint8_t* selected, uint8_t* changed);
// The enabled entry under `position` (row × 256 + column, relative to the
// window), or the count when there is none.
uint8_t MenuListHit(void* node, uint16_t position);

void MenuBarDraw(void* node, uint8_t* data);
uint16_t MenuBarRun(void* node, uint8_t* data, uint8_t* changed);
// Adds the Alt scan code of every title's hot letter.
void MenuBarAddKeys(void* node, KeySet& exitKeys);
// True for a left press on an enabled title and for any title's Alt letter.
bool MenuBarHitTest(void* node, uint16_t key, uint16_t mousePosition);
// True when `choice` (title × 256 + entry) is an entry of a pull-down that
// cannot be chosen: a separator or a caption.
bool MenuBarIsLabel(void* node, uint16_t choice);

// Opens, runs and closes the pull-down of `title`, whose entry leaves start
// at `titleColumn` of the current window; returns the key that ended it.
uint16_t PullDown(uint8_t titleColumn, void* menuBar, uint8_t title, uint8_t* entry,
                  uint8_t* changed);

// Puts MenuBar and MenuList into the control class table.
void RegisterMenuClasses();

}  // namespace ui
