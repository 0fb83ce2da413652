#pragma once
// Characters of UTF-8 texts that code page 437 lacks. A text holds each as
// one 16-bit character from kFirstExtendedChar on: an index into one table
// of code points for the whole program, filled as characters first appear
// (a load, a typed key) and never emptied, so that a character means the
// same code point in every text, the clipboard and the screen for the run.
// Below kFirstExtendedChar a character is the code page byte itself.
#include <cstddef>
#include <cstdint>

namespace host {

inline constexpr char16_t kFirstExtendedChar = 0x100;
// The code page byte shown where a terminal cannot show such a character
// in one cell: the glyph ■.
inline constexpr uint8_t kExtendedStandIn = 0xFE;

// The key of a typed extended character, a code no PC key has: high byte
// 0xE1 to 0xEF (no scan code), low byte 1 to 255 (it is a character), so
// the first 3825 extended characters can be typed; 0 for a later one.
// The keystroke and the key code above host/ are the same value.
inline constexpr uint16_t kFirstExtendedKey = 0xE101;
inline constexpr uint16_t kLastExtendedKey = 0xEFFF;
constexpr uint16_t ExtendedKeyOf(char16_t character) {
  if (character < kFirstExtendedChar) return 0;
  const unsigned index = character - kFirstExtendedChar;
  if (index >= 15u * 255u) return 0;
  return static_cast<uint16_t>((0xE1 + index / 255) << 8 | (1 + index % 255));
}
// The extended character of a key, 0 for any other key.
constexpr char16_t ExtendedCharOfKey(uint16_t key) {
  if (key < kFirstExtendedKey || key > kLastExtendedKey || (key & 0xFF) == 0) return 0;
  return static_cast<char16_t>(kFirstExtendedChar + ((key >> 8) - 0xE1) * 255 + (key & 0xFF) - 1);
}

// The extended character of a code point (above U+007F, none of the code
// page's glyphs of 0x80..0xFF, at most U+10FFFF), entered into the table
// when it is new; 0 when the table is full.
char16_t ExtendedCharOf(char32_t codePoint);

// The code point of an extended character that ExtendedCharOf gave.
char32_t CodePointOfExtended(char16_t character);

// Whether a terminal shows the code point in exactly one cell: not a
// control or format character, not a combining mark (which joins the cell
// before it), not a wide East Asian character or emoji (two cells).
bool ShowsInOneCell(char32_t codePoint);

// Whether the code point is punctuation or a space of Unicode's General
// Punctuation, CJK punctuation or the no-break space: it separates words.
bool SeparatesWords(char32_t codePoint);

// The text characters of UTF-8: a code point that is a code page glyph of
// 0x80..0xFF (or ASCII) becomes that byte, any other an extended
// character. Decodes up to `room` characters of `bytes`, which end on a
// character's end (Utf8TailLength), into `out` and returns how many;
// `*used` gets the bytes they took. A byte that is not UTF-8, and a
// character the full table cannot take, become the stand-in ■ and set
// `*lost`.
std::size_t DecodeUtf8Text(const char* bytes, std::size_t count, char16_t* out, std::size_t room,
                           std::size_t* used, bool* lost);

// The bytes at the end of a run that begin a character not finished within
// it (0 to 3).
std::size_t Utf8TailLength(const char* bytes, std::size_t count);

// Writes text characters as UTF-8 to `out`, which has room for 4 × count
// bytes; returns the end of what was written.
char* EncodeTextAsUtf8(const char16_t* text, std::size_t count, char* out);

// Writes text characters as the bytes of a text that is not UTF-8: a code
// page character as its byte; an extended one (which only a block or the
// clipboard brings from a UTF-8 text) as its UTF-8, so that it is not lost.
// `out` has room for 4 × count bytes.
char* EncodeTextAsBytes(const char16_t* text, std::size_t count, char* out);

}  // namespace host
