/*
 * Draws and edits a date as fixed columns of digits, with day and month in either order and the
 * year optional. DateFieldRun turns the record into text, replaces single characters of it as keys
 * arrive, and parses the text back into the record once the loop has ended. The cursor position is
 * also the index into that text, so typing, clicks and drawing share the same offsets. The cursor
 * never rests on a separator it has to skip, which keeps typed digits off them.
 */
#include "ui/controls/date_field.h"

#include <cstring>

#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/pasted_key.h"
#include "ui/screen.h"

namespace ui {
namespace {

// Offsets within the date text.
constexpr int kFirstPart = 0;
constexpr int kSecondPart = 3;
constexpr int kYearPart = 6;
constexpr int kFirstSeparator = 2;
constexpr int kSecondSeparator = 5;
constexpr int kShortText = 6;
constexpr int kLongText = 10;
// Positions the cursor may reach: behind the month, or behind the year.
constexpr int kShortEnd = 5;
constexpr int kLongEnd = 10;

bool WithYear(const DateFieldNode& node) {
  return (node.options & kDateWithYear) != 0;
}
// The label is a terminated string stored directly behind the node's own bytes.
const char* Label(const DateFieldNode& node) {
  return reinterpret_cast<const char*>(&node + 1);
}
uint8_t DigitsStart(const DateFieldNode& node) {
  return static_cast<uint8_t>(node.x + std::strlen(Label(node)));
}
int EndPosition(const DateFieldNode& node) {
  return WithYear(node) ? kLongEnd : kShortEnd;
}
int DayOffset(const DateFieldNode& node) {
  return (node.options & kDateMonthFirst) != 0 ? kSecondPart : kFirstPart;
}
int MonthOffset(const DateFieldNode& node) {
  return (node.options & kDateMonthFirst) != 0 ? kFirstPart : kSecondPart;
}

// Fills from the right and pads with zeros: 7 in two places becomes "07", and higher digits that
// do not fit are dropped.
void PutDigits(char* at, unsigned value, int count) {
  for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}
unsigned GetDigits(const char* at, int count) {
  unsigned value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + static_cast<unsigned>(at[i] - '0');
  return value;
}

// The date as shown; `text` holds kLongText + 1 bytes.
void BuildText(const DateFieldNode& node, const DateRecord& date, char* text) {
  // Day 24, month 12 and separator '.' show as "24.12." without the year, and as "12.24." when the
  // month comes first.
  PutDigits(text + DayOffset(node), date.day, 2);
  PutDigits(text + MonthOffset(node), date.month, 2);
  text[kFirstSeparator] = text[kSecondSeparator] = static_cast<char>(node.separator);
  // Written even when the year is hidden; the terminator set next then cuts it off.
  PutDigits(text + kYearPart, date.year, 4);
  text[WithYear(node) ? kLongText : kShortText] = '\0';
}

DateRecord LoadDate(const uint8_t* data) {
  DateRecord date;
  std::memcpy(&date, data, sizeof date);
  return date;
}

// Offset 5 is a separator to skip only when a year follows; otherwise it is the end position
// behind the second part.
bool IsSkipped(const DateFieldNode& node, int position) {
  return position == kFirstSeparator || (WithYear(node) && position == kSecondSeparator);
}

}  // namespace

void DateFieldDraw(void* node, uint8_t* data) {
  const auto& field = *static_cast<const DateFieldNode*>(node);
  char text[kLongText + 1];
  BuildText(field, LoadDate(data), text);
  const ColourScheme& scheme = Screen().scheme;
  const uint8_t start = DigitsStart(field);
  ScrWriteText(Label(field), field.x, field.y, static_cast<uint16_t>(start - field.x),
               scheme.normal, kScrCut);
  ScrWriteText(text, start, field.y, kLongText, scheme.accent, kScrCut);
}

uint16_t DateFieldRun(void* node, uint8_t* data, uint8_t* changed) {
  const auto& field = *static_cast<const DateFieldNode*>(node);
  DateRecord date = LoadDate(data);
  char text[kLongText + 1];
  BuildText(field, date, text);
  const uint8_t start = DigitsStart(field);
  const int end = EndPosition(field);
  const uint8_t accent = Screen().scheme.accent;

  // Saved here and put back after the loop, so every way out must pass through the end of the
  // function.
  const uint16_t shape = ScrGetCursorShape();
  ScrSetCursorShape(Screen().scheme.overwriteCursor);
  *changed = 0;
  int position = 0;
  // A click that led into the field is handled as its first key, so the cursor starts where the
  // user clicked.
  uint16_t pending = Input().lastKey == keys::MouseLeftPress ? keys::MouseLeftPress : 0;
  uint16_t key = 0;
  for (bool done = false; !done;) {
    // Remembered so that the separator skip at the end of the loop knows which way the cursor
    // moved.
    int previous = position;
    ScrSetCursor(static_cast<uint8_t>(start + position), field.y, kScrRelative);
    const bool enteringClick = pending != 0;
    key = pending != 0 ? pending : ReadKey();
    pending = 0;
    const auto typeDigit = [&](uint8_t digit) {
      text[position] = static_cast<char>(digit);
      ScrFillChar(digit, static_cast<uint8_t>(start + position), field.y, 1, accent, kScrCut);
      ++position;
      *changed = 1;
    };
    if (IsPastedKey(key)) {
      // Pasted digits fill the field; whatever else a pasted date holds
      // (its separators, a line end) is passed over.
      const uint8_t pasted = PastedCharacter(key);
      if (position < end && KeySetHas(*KeySets().digits, pasted)) typeDigit(pasted);
    } else if (key == keys::Backspace || key == keys::Left) {
      if (position > 0) --position;
    } else if (key == keys::Right) {
      if (position < end) ++position;
    } else if (key == keys::MouseLeftPress) {
      const uint16_t click = MouseClickPos(kScrCut);
      if (DateFieldHitTest(node, key, click)) {
        const int column = click & 0xFF;
        position = column <= start ? 0 : column - start;
        // Makes the click look like a step to the right, so one on a separator lands on the digit
        // behind it.
        if (column > start) previous = position - 1;
      } else {
        // The click that started the run cannot end it, even when it lies outside the field; a
        // later one can.
        done = !enteringClick && IsExitKey(key);
      }
    } else if (key != 0 && key < 0x100) {
      // Digits are tried first, so a digit is considered as an exit character only when the cursor
      // stands at the end.
      if (position < end && KeySetHas(*KeySets().digits, static_cast<uint8_t>(key))) {
        typeDigit(static_cast<uint8_t>(key));
      } else if (IsExitChar(key)) {
        done = true;
      } else {
        Beep();
      }
    } else {
      done = IsExitKey(key);
    }
    // Repeats the last step: typing at 1 leads to 2 and on to 3, while Left from 3 leads to 2 and
    // on to 1.
    if (IsSkipped(field, position)) position += position - previous;
  }

  date.day = static_cast<uint8_t>(GetDigits(text + DayOffset(field), 2));
  date.month = static_cast<uint8_t>(GetDigits(text + MonthOffset(field), 2));
  // A hidden year keeps the value loaded from the record.
  if (WithYear(field)) date.year = static_cast<uint16_t>(GetDigits(text + kYearPart, 4));
  std::memcpy(data, &date, sizeof date);
  ScrSetCursorShape(shape);
  return key;
}

// The label belongs to the clickable area, which is why DateFieldRun maps columns up to the first
// digit to position 0. The column behind the last digit does not belong to it.
bool DateFieldHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  const auto& field = *static_cast<const DateFieldNode*>(node);
  const int column = mousePosition & 0xFF;
  return key == keys::MouseLeftPress && (mousePosition >> 8) == field.y && column >= field.x &&
         column < DigitsStart(field) + EndPosition(field);
}

}  // namespace ui
