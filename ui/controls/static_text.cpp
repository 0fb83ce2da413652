/*
 * Draws a text, a row of one character or a frame from its packed node, straight to the screen. A
 * data pointer that is not null replaces the content held in the node, while position, size and
 * attribute still come from the node.
 */
#include "ui/controls/static_text.h"

#include <cstring>

#include "ui/screen.h"

namespace ui {
namespace {

uint8_t AttributeOrNormal(uint8_t attribute) {
  return attribute != 0 ? attribute : Screen().scheme.normal;
}

}  // namespace

void StaticTextDraw(void* node, uint8_t* data) {
  const auto* text = static_cast<const StaticTextNode*>(node);
  // Without a slot the text is read from the bytes right behind the node, so both must lie in one
  // block of memory.
  const char* shown = data != nullptr ? reinterpret_cast<const char*>(data)
                                      : reinterpret_cast<const char*>(text + 1);
  ScrWriteText(shown, text->x, text->y, static_cast<uint16_t>(std::strlen(shown)),
               AttributeOrNormal(text->attribute), kScrCut);
}

void CharRowDraw(void* node, uint8_t* data) {
  const auto* row = static_cast<const CharRowNode*>(node);
  const uint8_t character = data != nullptr ? data[0] : row->character;
  ScrFillChar(character, row->x, row->y, row->count, AttributeOrNormal(row->attribute), kScrCut);
}

void FrameBoxDraw(void* node, uint8_t* data) {
  const auto* box = static_cast<const FrameBoxNode*>(node);
  const uint8_t* border = data != nullptr ? data : box->border;
  const uint8_t attribute = AttributeOrNormal(box->attribute);
  // Width and height count the interior, so the far edges lie one cell beyond it: x = 10 and width
  // = 20 put the sides in columns 10 and 31, with 11 to 30 between them.
  const uint8_t right = static_cast<uint8_t>(box->x + box->width + 1);
  const uint8_t bottom = static_cast<uint8_t>(box->y + box->height + 1);
  const uint8_t interior = static_cast<uint8_t>(box->x + 1);
  ScrFillChar(border[kBorderTopLeft], box->x, box->y, 1, attribute, kScrRelative);
  ScrFillChar(border[kBorderTop], interior, box->y, box->width, attribute, kScrRelative);
  ScrFillChar(border[kBorderTopRight], right, box->y, 1, attribute, kScrRelative);
  // With height 0, bottom is y + 1: no side cells are drawn and the two horizontal edges touch.
  for (uint8_t row = static_cast<uint8_t>(box->y + 1); row < bottom; ++row) {
    ScrFillChar(border[kBorderLeft], box->x, row, 1, attribute, kScrRelative);
    ScrFillChar(border[kBorderRight], right, row, 1, attribute, kScrRelative);
  }
  ScrFillChar(border[kBorderBottomLeft], box->x, bottom, 1, attribute, kScrRelative);
  ScrFillChar(border[kBorderBottom], interior, bottom, box->width, attribute, kScrRelative);
  ScrFillChar(border[kBorderBottomRight], right, bottom, 1, attribute, kScrRelative);
}

}  // namespace ui
