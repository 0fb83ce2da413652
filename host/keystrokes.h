#pragma once
// The keys of a US PC keyboard and the BIOS keystroke (scan code × 256 +
// character) each gives under INT 16h, alone and with Shift, Ctrl or Alt.
#include <cstdint>
#include <optional>

namespace host {

// In scan code order. Home .. Del are the cursor block and the keypad with
// NumLock off alike: under INT 16h function 0 both give the same keystrokes.
enum class PcKey : uint8_t {
  Esc,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Digit0,
  Minus,
  Equals,
  Backspace,
  Tab,
  Q,
  W,
  E,
  R,
  T,
  Y,
  U,
  I,
  O,
  P,
  LeftBracket,
  RightBracket,
  Enter,
  A,
  S,
  D,
  F,
  G,
  H,
  J,
  K,
  L,
  Semicolon,
  Quote,
  Backquote,
  Backslash,
  Z,
  X,
  C,
  V,
  B,
  N,
  M,
  Comma,
  Period,
  Slash,
  KeypadStar,
  Space,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Home,
  Up,
  PgUp,
  KeypadMinus,
  Left,
  KeypadCenter,
  Right,
  KeypadPlus,
  End,
  Down,
  PgDn,
  Ins,
  Del,
  F11,
  F12,
  KeypadEnter,
  KeypadSlash
};
inline constexpr int kPcKeyCount = static_cast<int>(PcKey::KeypadSlash) + 1;

// Modifier bits, as xterm numbers them in its modifier parameter minus one.
inline constexpr unsigned kModShift = 1;
inline constexpr unsigned kModAlt = 2;
inline constexpr unsigned kModCtrl = 4;

struct KeyPress {
  PcKey key;
  unsigned modifiers;
};

// The keystroke of `key` with `modifiers`; as the BIOS, Alt wins over Ctrl
// and Ctrl over Shift. 0 where the PC gives no keystroke (Ctrl+1, Alt+Num5).
uint16_t BiosKeystroke(PcKey key, unsigned modifiers);

// The key (and the modifiers) that types the ASCII character `c` on a US
// keyboard: 'a' is A, '!' is Shift+1, '\r' Enter, '\t' Tab, '\b' Backspace,
// ESC Esc; any other control character is Ctrl with the key of c + 0x40
// (LF is Ctrl+J, NUL Ctrl+2); DEL is Ctrl+Backspace. Nothing for c >= 0x80.
std::optional<KeyPress> KeyPressForChar(char c);

// The keystroke that types `c` with further `modifiers`: ASCII through
// KeyPressForChar ('a' 0x1E61, '!' 0x0221, Alt 'a' 0x1E00); a code page 437
// byte above 0x7F is that byte with scan code 0 (ä 0x0084), as Alt+keypad
// entry gives it, and nothing (0) with Ctrl or Alt.
uint16_t BiosKeystrokeForChar(char c, unsigned modifiers);

}  // namespace host
