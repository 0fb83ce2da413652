#pragma once
// Character and number conversions shared by the whole program: upper-case
// forms of code page 437 letters, Alt key codes of hot letters, numbers as
// text in any base from 2 to 36, and bounded substrings.
#include <cstdint>
#include <string_view>

namespace ui {

// "a".."z" and the code page 437 letters ü ä ö become their capitals; every
// other code, including key codes above 255, comes back unchanged.
uint16_t UpperChar(uint16_t c);

// The key code of Alt plus the key that types `c`, or 0 when no such key
// exists (anything but a blank, a digit or a letter; any code of 256 or more).
uint16_t AltKeyCode(uint16_t c);

// Whether two code page strings are the same but for the case UpperChar
// folds: the way DOS compares names.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// Applies UpperChar to every character in place.
char* UpperString(char* text);

// Digits "0".."9" then "A".."Z", most significant first, no leading zeros.
char* UnsignedToText(uint32_t value, char* buffer, uint8_t base);
char* SignedToText(int32_t value, char* buffer, uint8_t base);

// Every character counts as a digit (code − 48 below "A", code − 55 from
// "A" on); nothing is validated and the sum wraps at 32 bits.
uint32_t TextToUnsigned(const char* text, uint8_t base);
int32_t TextToSigned(const char* text, uint8_t base);

// Copies at most `count` characters of `text` from `start` on into
// `buffer` and terminates it. The length left after `start` is taken modulo
// 256, so a text of more than 255 characters may yield fewer than it holds.
char* Substring(char* buffer, const char* text, uint8_t start, uint8_t count);

}  // namespace ui
