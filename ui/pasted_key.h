#pragma once
// Pasted text in the key stream. A character that arrived in a bracketed
// paste reaches ReadKey as its own key code: kPastedKeyBase + the code page
// 437 character (1 to 255). So it passes the replaceable key source like any
// key, a recording holds it as one 16-bit code, and playing that code back
// gives the same result as the paste did.
//
// What a pasted key means:
// - a pasted line end is character 0x0D (CR, CR LF and LF all arrive as
//   one), a pasted tab character 0x09; control characters other than these
//   two never arrive pasted;
// - the editor inserts pasted characters as text: no auto-indent, no word
//   wrap, no tab-stop jump, whatever the insert mode;
// - an input field takes them as typed characters that end nothing (a
//   pasted line end or tab is a blank);
// - every other control ignores them.
//
// These values are kept stable: key codes from 0xF101 to 0xF1FF mean
// nothing else anywhere, and stored key sequences may hold them.
#include <cstdint>

namespace ui {

inline constexpr uint16_t kPastedKeyBase = 0xF100;
inline constexpr uint8_t kPastedLineEnd = 0x0D;
inline constexpr uint8_t kPastedTab = 0x09;

constexpr bool IsPastedKey(uint16_t key) {
  return (key & 0xFF00) == kPastedKeyBase && (key & 0xFF) != 0;
}
constexpr uint16_t PastedKey(uint8_t character) {
  return static_cast<uint16_t>(kPastedKeyBase | character);
}
constexpr uint8_t PastedCharacter(uint16_t key) {
  return static_cast<uint8_t>(key & 0xFF);
}

}  // namespace ui
