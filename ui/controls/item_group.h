#pragma once
// ItemGroup (control class 7): every row of push buttons, group of check
// boxes and group of radio buttons. The node is a list: the group header
// leaf, then one leaf per item.
//
// Data slot: a single-choice group has one byte, the chosen index (a value
// not below the item count counts as 0); a multiple-choice group has a bit
// set, item i ticked when bit i mod 8 of byte i / 8 is set.
#include <cstdint>

#include "ui/key_sets.h"

namespace ui {

#pragma pack(push, 1)
struct ItemGroupHeader {
  uint8_t type;  // kGroup* bits
  uint8_t count;
  uint8_t current;       // the item with the cursor, kept between runs
  uint8_t unchosenMark;  // 0: no marks, the items are push buttons
  uint8_t chosenMark;
};
static_assert(sizeof(ItemGroupHeader) == 5);

// An item leaf: these five bytes, then the label, zero-terminated.
struct GroupItem {
  uint8_t enabled;
  uint8_t hotIndex;    // the hot letter's position in the label
  uint8_t markColumn;  // relative to x
  uint8_t x;
  uint8_t y;
};
static_assert(sizeof(GroupItem) == 5);
#pragma pack(pop)

inline constexpr uint8_t kGroupSingleChoice = 0x01;
inline constexpr uint8_t kGroupWrap = 0x02;
inline constexpr uint8_t kGroupChoiceEnds = 0x04;         // with keys::Chosen
inline constexpr uint8_t kGroupChoiceGivesLetter = 0x08;  // with the upper-cased hot letter

void ItemGroupDraw(void* node, uint8_t* data);
uint16_t ItemGroupRun(void* node, uint8_t* data, uint8_t* changed);
void ItemGroupAddKeys(void* node, KeySet& exitKeys);
bool ItemGroupHitTest(void* node, uint16_t key, uint16_t mousePosition);

void RegisterItemGroupClasses();

}  // namespace ui
