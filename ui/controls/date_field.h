#pragma once
// DateField (class 13): day, month and optionally year typed over fixed
// digit cells, "DD.MM." or "DD.MM.YYYY" with the node's separator (month
// first on request). Nothing checks the date against a calendar.
#include <cstdint>

namespace ui {

#pragma pack(push, 1)
// The label follows, zero-terminated; the digits begin right after it.
struct DateFieldNode {
  uint8_t options;  // kDate* bits
  uint8_t x;
  uint8_t y;
  uint8_t separator;
};
static_assert(sizeof(DateFieldNode) == 4);

// The data slot.
struct DateRecord {
  uint8_t day;
  uint8_t month;
  uint16_t year;
};
static_assert(sizeof(DateRecord) == 4);
#pragma pack(pop)

inline constexpr uint8_t kDateWithYear = 0x01;
inline constexpr uint8_t kDateMonthFirst = 0x02;

void DateFieldDraw(void* node, uint8_t* data);
// Always writes the record back from the digit cells when it ends.
uint16_t DateFieldRun(void* node, uint8_t* data, uint8_t* changed);
bool DateFieldHitTest(void* node, uint16_t key, uint16_t mousePosition);

}  // namespace ui
