#pragma once
// ScrollBar (class 14): a vertical or horizontal bar of two arrows, a track
// and a thumb that shows and sets a signed 16-bit value. The list box and
// the editor window run their bars through the same operations.
#include <cstdint>

namespace ui {

#pragma pack(push, 1)
// The node (a leaf); 16-bit numbers are big-endian.
struct ScrollBarRecord {
  uint8_t options;  // kScrollBar* bits
  uint8_t x;
  uint8_t y;
  uint8_t length;  // cells, arrows included; below 2 counts as 2
  uint8_t minimum[2];
  uint8_t count[2];  // number of values; 0: nothing to scroll
  uint8_t zero;
};
static_assert(sizeof(ScrollBarRecord) == 9);
#pragma pack(pop)

inline constexpr uint8_t kScrollBarHorizontal = 0x01;
inline constexpr uint8_t kScrollBarOneShot = 0x02;  // a run handles a single key

ScrollBarRecord MakeScrollBarRecord(uint8_t options, uint8_t x, uint8_t y, uint8_t length,
                                    int16_t minimum, uint16_t count);

// The thumb's cell, counted from the bar's first cell: 1 .. length − 2.
int ScrollBarThumbCell(const ScrollBarRecord& bar, int16_t value);

// The slot is the value (int16_t).
void ScrollBarDraw(void* node, uint8_t* data);
// Returns keys::UseLast at once when there is nothing to scroll.
uint16_t ScrollBarRun(void* node, uint8_t* data, uint8_t* changed);
// A left press on the bar, when there is something to scroll.
bool ScrollBarHitTest(void* node, uint16_t key, uint16_t mousePosition);

}  // namespace ui
