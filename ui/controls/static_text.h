#pragma once
// The drawing-only classes: StaticText (class 0), CharRow (class 1) and
// FrameBox (class 2). Each node is a leaf; a data slot, when the item has
// one, replaces the node's text, character or border set.
#include <cstdint>

namespace ui {

#pragma pack(push, 1)
// The text follows, zero-terminated.
struct StaticTextNode {
  uint8_t x;
  uint8_t y;
  uint8_t attribute;  // 0: the normal attribute
};
static_assert(sizeof(StaticTextNode) == 3);

struct CharRowNode {
  uint8_t x;
  uint8_t y;
  uint8_t count;
  uint8_t attribute;  // 0: the normal attribute
  uint8_t character;
};
static_assert(sizeof(CharRowNode) == 5);

// (x, y) is the top-left corner; the box is width + 2 by height + 2 cells.
struct FrameBoxNode {
  uint8_t x;
  uint8_t y;
  uint8_t width;  // interior
  uint8_t height;
  uint8_t attribute;  // 0: the normal attribute
  uint8_t border[9];  // in the order of BorderPart
};
static_assert(sizeof(FrameBoxNode) == 14);
#pragma pack(pop)

void StaticTextDraw(void* node, uint8_t* data);
void CharRowDraw(void* node, uint8_t* data);
// Only the border is drawn; the interior keeps what it shows.
void FrameBoxDraw(void* node, uint8_t* data);

}  // namespace ui
