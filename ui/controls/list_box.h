#pragma once
// ListBox (class 9): a scrolling list of strings in one or more columns,
// with a vertical scroll bar on the right. The caller builds the node at
// run time (the dialog item takes its node from the data record): a list
// whose child 0 is the ListHeader and whose children 1 .. n are the items.
#include <cstdint>

namespace ui {

#pragma pack(push, 1)
// 16-bit numbers are big-endian.
struct ListHeader {
  uint8_t options;  // kList* bits
  uint8_t count[2];
  uint8_t x;  // of the first column
  uint8_t y;  // of the first row; the scroll bar starts here as well
  uint8_t scrollBarX;
  uint8_t columns;   // items per row
  uint8_t rows;      // visible rows
  uint8_t width;     // characters shown of each item
  uint8_t first[2];  // first visible item, kept between runs
};
static_assert(sizeof(ListHeader) == 11);
#pragma pack(pop)

// A click on an item ends the run with keys::Chosen.
inline constexpr uint8_t kListClickChooses = 0x04;
inline constexpr uint8_t kListFocused = 0x80;  // while a run lasts

// The slot is the selected index (uint16_t).
void ListBoxDraw(void* node, uint8_t* data);
// An empty list returns keys::UseLast at once, so the focus passes on.
uint16_t ListBoxRun(void* node, uint8_t* data, uint8_t* changed);
// A left press on an item or on the scroll bar.
bool ListBoxHitTest(void* node, uint16_t key, uint16_t mousePosition);

}  // namespace ui
