#pragma once
// SwitchField (control class 17): wraps another control with an on/off mark
// that Space or a mouse press on the field toggles. The node is a list of
// two: the switch leaf, then the wrapped control's own node, laid out like a
// TextField node (x, y, visible width, ...; label), from which the switch
// reads its position. Data slot: one byte on (nonzero) or off (0), then the
// wrapped control's slot.
#include <cstdint>

#include "ui/key_sets.h"

namespace ui {

#pragma pack(push, 1)
struct SwitchLeaf {
  uint8_t wrappedClass;
  uint8_t leftOn;
  uint8_t rightOn;
  uint8_t leftOff;
  uint8_t rightOff;
};
static_assert(sizeof(SwitchLeaf) == 5);

// The part of the wrapped node the switch reads: these bytes, then after
// the fill character the label, zero-terminated.
struct SwitchedFieldPlace {
  uint8_t x;
  uint8_t y;
  uint8_t visibleWidth;
  uint8_t maximumLength;
  uint8_t options;
  uint8_t fill;
};
static_assert(sizeof(SwitchedFieldPlace) == 6);
#pragma pack(pop)

void SwitchFieldDraw(void* node, uint8_t* data);
uint16_t SwitchFieldRun(void* node, uint8_t* data, uint8_t* changed);
void SwitchFieldAddKeys(void* node, KeySet& exitKeys);
bool SwitchFieldHitTest(void* node, uint16_t key, uint16_t mousePosition);

void RegisterSwitchFieldClasses();

}  // namespace ui
