#pragma once
// The keys of a US PC keyboard and the BIOS keystroke (scan code × 256 +
// character) each gives under INT 16h, alone and with Shift, Ctrl or Alt.
#include <array>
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

// The keystrokes of one key, alone and with each modifier. In the header so
// that key names above host/ are computed from it at compile time.
struct KeyRow {
  PcKey key;
  uint16_t normal, shift, ctrl, alt;
};

inline constexpr std::array<KeyRow, kPcKeyCount> kKeystrokeTable = {{
    {PcKey::Esc, 0x011B, 0x011B, 0x011B, 0x0100},
    {PcKey::Digit1, 0x0231, 0x0221, 0, 0x7800},
    {PcKey::Digit2, 0x0332, 0x0340, 0x0300, 0x7900},
    {PcKey::Digit3, 0x0433, 0x0423, 0, 0x7A00},
    {PcKey::Digit4, 0x0534, 0x0524, 0, 0x7B00},
    {PcKey::Digit5, 0x0635, 0x0625, 0, 0x7C00},
    {PcKey::Digit6, 0x0736, 0x075E, 0x071E, 0x7D00},
    {PcKey::Digit7, 0x0837, 0x0826, 0, 0x7E00},
    {PcKey::Digit8, 0x0938, 0x092A, 0, 0x7F00},
    {PcKey::Digit9, 0x0A39, 0x0A28, 0, 0x8000},
    {PcKey::Digit0, 0x0B30, 0x0B29, 0, 0x8100},
    {PcKey::Minus, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {PcKey::Equals, 0x0D3D, 0x0D2B, 0, 0x8300},
    {PcKey::Backspace, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {PcKey::Tab, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {PcKey::Q, 0x1071, 0x1051, 0x1011, 0x1000},
    {PcKey::W, 0x1177, 0x1157, 0x1117, 0x1100},
    {PcKey::E, 0x1265, 0x1245, 0x1205, 0x1200},
    {PcKey::R, 0x1372, 0x1352, 0x1312, 0x1300},
    {PcKey::T, 0x1474, 0x1454, 0x1414, 0x1400},
    {PcKey::Y, 0x1579, 0x1559, 0x1519, 0x1500},
    {PcKey::U, 0x1675, 0x1655, 0x1615, 0x1600},
    {PcKey::I, 0x1769, 0x1749, 0x1709, 0x1700},
    {PcKey::O, 0x186F, 0x184F, 0x180F, 0x1800},
    {PcKey::P, 0x1970, 0x1950, 0x1910, 0x1900},
    {PcKey::LeftBracket, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    {PcKey::RightBracket, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    {PcKey::Enter, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {PcKey::A, 0x1E61, 0x1E41, 0x1E01, 0x1E00},
    {PcKey::S, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
    {PcKey::D, 0x2064, 0x2044, 0x2004, 0x2000},
    {PcKey::F, 0x2166, 0x2146, 0x2106, 0x2100},
    {PcKey::G, 0x2267, 0x2247, 0x2207, 0x2200},
    {PcKey::H, 0x2368, 0x2348, 0x2308, 0x2300},
    {PcKey::J, 0x246A, 0x244A, 0x240A, 0x2400},
    {PcKey::K, 0x256B, 0x254B, 0x250B, 0x2500},
    {PcKey::L, 0x266C, 0x264C, 0x260C, 0x2600},
    {PcKey::Semicolon, 0x273B, 0x273A, 0, 0x2700},
    {PcKey::Quote, 0x2827, 0x2822, 0, 0x2800},
    {PcKey::Backquote, 0x2960, 0x297E, 0, 0x2900},
    {PcKey::Backslash, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
    {PcKey::Z, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
    {PcKey::X, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
    {PcKey::C, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
    {PcKey::V, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
    {PcKey::B, 0x3062, 0x3042, 0x3002, 0x3000},
    {PcKey::N, 0x316E, 0x314E, 0x310E, 0x3100},
    {PcKey::M, 0x326D, 0x324D, 0x320D, 0x3200},
    {PcKey::Comma, 0x332C, 0x333C, 0, 0x3300},
    {PcKey::Period, 0x342E, 0x343E, 0, 0x3400},
    {PcKey::Slash, 0x352F, 0x353F, 0, 0x3500},
    {PcKey::KeypadStar, 0x372A, 0x372A, 0x9600, 0x3700},
    {PcKey::Space, 0x3920, 0x3920, 0x3920, 0x3900},
    {PcKey::F1, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {PcKey::F2, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {PcKey::F3, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {PcKey::F4, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {PcKey::F5, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {PcKey::F6, 0x4000, 0x5900, 0x6300, 0x6D00},
    {PcKey::F7, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {PcKey::F8, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {PcKey::F9, 0x4300, 0x5C00, 0x6600, 0x7000},
    {PcKey::F10, 0x4400, 0x5D00, 0x6700, 0x7100},
    {PcKey::Home, 0x4700, 0x4700, 0x7700, 0x9700},
    {PcKey::Up, 0x4800, 0x4800, 0x8D00, 0x9800},
    {PcKey::PgUp, 0x4900, 0x4900, 0x8400, 0x9900},
    {PcKey::KeypadMinus, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {PcKey::Left, 0x4B00, 0x4B00, 0x7300, 0x9B00},
    {PcKey::KeypadCenter, 0x4C00, 0x4C00, 0x8F00, 0},
    {PcKey::Right, 0x4D00, 0x4D00, 0x7400, 0x9D00},
    {PcKey::KeypadPlus, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {PcKey::End, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {PcKey::Down, 0x5000, 0x5000, 0x9100, 0xA000},
    {PcKey::PgDn, 0x5100, 0x5100, 0x7600, 0xA100},
    {PcKey::Ins, 0x5200, 0x5200, 0x9200, 0xA200},
    {PcKey::Del, 0x5300, 0x5300, 0x9300, 0xA300},
    {PcKey::F11, 0x8500, 0x8700, 0x8900, 0x8B00},
    {PcKey::F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
    {PcKey::KeypadEnter, 0xE00D, 0xE00D, 0xE00A, 0xA600},
    {PcKey::KeypadSlash, 0xE02F, 0xE02F, 0x9500, 0xA400},
}};

constexpr bool KeystrokeRowsInKeyOrder() {
  for (int i = 0; i < kPcKeyCount; ++i) {
    if (static_cast<int>(kKeystrokeTable[i].key) != i) return false;
  }
  return true;
}
static_assert(KeystrokeRowsInKeyOrder(), "kKeystrokeTable is indexed by PcKey");

// The keystroke of `key` with `modifiers`; as the BIOS, Alt wins over Ctrl
// and Ctrl over Shift. 0 where the PC gives no keystroke (Ctrl+1, Alt+Num5).
constexpr uint16_t BiosKeystroke(PcKey key, unsigned modifiers) {
  const KeyRow& row = kKeystrokeTable[static_cast<int>(key)];
  if (modifiers & kModAlt) return row.alt;
  if (modifiers & kModCtrl) return row.ctrl;
  if (modifiers & kModShift) return row.shift;
  return row.normal;
}

// The key's name as its cap shows it ("Esc", "A", "F10", "PgUp",
// "KeypadEnter").
const char* PcKeyName(PcKey key);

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
