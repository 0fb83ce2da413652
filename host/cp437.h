#pragma once
// Code page 437, the PC's character set, and its Unicode glyphs: one table,
// both directions.
#include <cstdint>

namespace host {

// The glyph the PC shows for a byte (0x00 shows as a blank, 0x01 as ☺ ...).
char32_t Cp437ToUnicode(uint8_t byte);

// The code page 437 byte of a typed character: 0x20..0xFF except 0x7F, or
// -1 when the character has none (or would be a control code).
int UnicodeToCp437(char32_t character);

}  // namespace host
