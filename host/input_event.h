#pragma once
// What terminal input turns into: BIOS keystrokes, mouse driver reports and
// a few terminal answers the backend consumes itself.
#include <cstdint>

namespace host {

struct InputEvent {
  enum class Kind : uint8_t {
    Key,               // key: BIOS keystroke, scan code × 256 + character
    Mouse,             // buttons (bit 0 left, bit 1 right, bit 2 middle), column, row
    Wheel,             // notches (negative: away from the user, up), column, row
    Refused,           // a character that has no code page 437 form: the host beeps
    Focus,             // value 1 gained, 0 lost
    ModeReport,        // DECRQM answer: mode, value (1 set, 2 reset, 0 unknown...)
    DeviceAttributes,  // primary DA answer: the terminal has answered all queries before it
  };
  Kind kind = Kind::Key;
  uint16_t key = 0;
  uint8_t buttons = 0;
  uint8_t column = 0;  // 0-based cell position, clamped to 0..255
  uint8_t row = 0;
  bool pasted = false;  // Key: came from a bracketed paste
  uint16_t mode = 0;    // ModeReport
  uint8_t value = 0;    // ModeReport, Focus
  int8_t notches = 0;   // Wheel

  static InputEvent MakeKey(uint16_t keystroke, bool fromPaste = false) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = keystroke;
    e.pasted = fromPaste;
    return e;
  }
  static InputEvent MakeMouse(uint8_t buttonBits, uint8_t col, uint8_t r) {
    InputEvent e;
    e.kind = Kind::Mouse;
    e.buttons = buttonBits;
    e.column = col;
    e.row = r;
    return e;
  }
  static InputEvent MakeWheel(int8_t turned, uint8_t col, uint8_t r) {
    InputEvent e;
    e.kind = Kind::Wheel;
    e.notches = turned;
    e.column = col;
    e.row = r;
    return e;
  }
};

}  // namespace host
