/*
 * Finds the US keyboard key and BIOS keystroke for a character by searching kKeystrokeTable in
 * reverse. The search fills a 128-entry table at compile time; KeyPressForChar reads it, and
 * BiosKeystrokeForChar merges in the caller's modifiers before looking up the keystroke. Key names
 * are a separate lookup by PcKey.
 */
#include "host/keystrokes.h"

#include <array>

namespace host {
namespace {

// Indexed by PcKey: a name left out would shift all later ones.
constexpr std::array<const char*, kPcKeyCount> kKeyNames = {
    "Esc",   "1",    "2",    "3",       "4",         "5",       "6",           "7",       "8",
    "9",     "0",    "-",    "=",       "Backspace", "Tab",     "Q",           "W",       "E",
    "R",     "T",    "Y",    "U",       "I",         "O",       "P",           "[",       "]",
    "Enter", "A",    "S",    "D",       "F",         "G",       "H",           "J",       "K",
    "L",     ";",    "'",    "`",       "\\",        "Z",       "X",           "C",       "V",
    "B",     "N",    "M",    ",",       ".",         "/",       "Keypad*",     "Space",   "F1",
    "F2",    "F3",   "F4",   "F5",      "F6",        "F7",      "F8",          "F9",      "F10",
    "Home",  "Up",   "PgUp", "Keypad-", "Left",      "Keypad5", "Right",       "Keypad+", "End",
    "Down",  "PgDn", "Ins",  "Del",     "F11",       "F12",     "KeypadEnter", "Keypad/",
};

constexpr uint8_t CharacterOf(uint16_t keystroke) {
  return keystroke & 0xFF;
}

constexpr std::optional<KeyPress> FindKeyFor(uint8_t byte) {
  // Row by row, so that the main block (scanned first) wins over the keypad:
  // '*' is Shift+8 and '+' Shift+=.
  for (const KeyRow& row : kKeystrokeTable) {
    // Keys without a character carry 0 too, so an unguarded NUL would come out as Shift+Tab
    // (0x0F00).
    if (CharacterOf(row.normal) == byte && byte != 0) return KeyPress{row.key, 0};
    if (CharacterOf(row.shift) == byte && byte != 0) return KeyPress{row.key, kModShift};
  }
  if (byte < 0x20) {
    // LF (0x0A) becomes 'J' (0x4A), found as Shift+J; Ctrl joins the Shift and wins in
    // BiosKeystroke, giving 0x240A.
    std::optional<KeyPress> base = FindKeyFor(byte ^ 0x40);
    if (base) base->modifiers |= kModCtrl;
    return base;
  }
  // DEL is found here, as Backspace's 0x0E7F.
  for (const KeyRow& row : kKeystrokeTable) {
    if (row.ctrl != 0 && CharacterOf(row.ctrl) == byte) return KeyPress{row.key, kModCtrl};
  }
  return std::nullopt;
}

// The search above, done once at compile time: the decoder asks for every
// byte of a paste.
constexpr std::array<std::optional<KeyPress>, 0x80> kCharKeys = [] {
  std::array<std::optional<KeyPress>, 0x80> keys{};
  for (int byte = 0; byte < 0x80; ++byte) keys[byte] = FindKeyFor(static_cast<uint8_t>(byte));
  return keys;
}();

}  // namespace

const char* PcKeyName(PcKey key) {
  return kKeyNames[static_cast<int>(key)];
}

std::optional<KeyPress> KeyPressForChar(char c) {
  // Where char is signed, 0x84 would be negative and slip past the range check.
  const uint8_t byte = static_cast<uint8_t>(c);
  if (byte >= 0x80) return std::nullopt;
  return kCharKeys[byte];
}

uint16_t BiosKeystrokeForChar(char c, unsigned modifiers) {
  const uint8_t byte = static_cast<uint8_t>(c);
  if (byte >= 0x80) return (modifiers & (kModAlt | kModCtrl)) ? 0 : byte;
  std::optional<KeyPress> press = KeyPressForChar(c);
  if (!press) return 0;
  // '!' brings its own Shift; with Ctrl added, Ctrl wins and Digit1 gives 0.
  return BiosKeystroke(press->key, press->modifiers | modifiers);
}

}  // namespace host
