#include "host/keystrokes.h"

#include <array>

namespace host {
namespace {

constexpr uint8_t CharacterOf(uint16_t keystroke) {
  return keystroke & 0xFF;
}

constexpr std::optional<KeyPress> FindKeyFor(uint8_t byte) {
  // Row by row, so that the main block (scanned first) wins over the keypad:
  // '*' is Shift+8 and '+' Shift+=.
  for (const KeyRow& row : kKeystrokeTable) {
    if (CharacterOf(row.normal) == byte && byte != 0) return KeyPress{row.key, 0};
    if (CharacterOf(row.shift) == byte && byte != 0) return KeyPress{row.key, kModShift};
  }
  if (byte < 0x20) {
    std::optional<KeyPress> base = FindKeyFor(byte ^ 0x40);
    if (base) base->modifiers |= kModCtrl;
    return base;
  }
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

std::optional<KeyPress> KeyPressForChar(char c) {
  const uint8_t byte = static_cast<uint8_t>(c);
  if (byte >= 0x80) return std::nullopt;
  return kCharKeys[byte];
}

uint16_t BiosKeystrokeForChar(char c, unsigned modifiers) {
  const uint8_t byte = static_cast<uint8_t>(c);
  if (byte >= 0x80) return (modifiers & (kModAlt | kModCtrl)) ? 0 : byte;
  std::optional<KeyPress> press = KeyPressForChar(c);
  if (!press) return 0;
  return BiosKeystroke(press->key, press->modifiers | modifiers);
}

}  // namespace host
