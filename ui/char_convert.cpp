/*
 * Folds case, finds Alt key codes and converts numbers to and from text. The Alt key lookup, the
 * comparison and the in-place conversion share UpperChar, so they agree on what a capital is. The
 * signed number functions deal with the sign and leave the digits to the unsigned ones.
 */
#include "ui/char_convert.h"

#include <algorithm>
#include <cstring>

#include "ui/key_names.h"

namespace ui {
namespace {

// The code page 437 letters outside A..Z that have a capital the program knows.
struct CasePair {
  uint8_t lower;
  uint8_t upper;
};
constexpr CasePair kAccentedCapitals[] = {{0x81, 0x9A}, {0x84, 0x8E}, {0x94, 0x99}};

uint8_t DigitChar(uint32_t digit) {
  return static_cast<uint8_t>(digit < 10 ? '0' + digit : 'A' + digit - 10);
}

}  // namespace

uint16_t UpperChar(uint16_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
  for (const CasePair& pair : kAccentedCapitals) {
    if (c == pair.lower) return pair.upper;
  }
  return c;
}

uint16_t AltKeyCode(uint16_t c) {
  const uint16_t upper = UpperChar(c);
  const bool hasAltKey = c == ' ' || (c >= '0' && c <= '9') || (upper >= 'A' && upper <= 'Z');
  if (!hasAltKey) return 0;
  return keys::Of(host::KeyPressForChar(static_cast<char>(upper))->key, host::kModAlt);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Through unsigned char, because a signed char would turn 0x81 into 0xFF81, which matches no
    // pair.
    if (UpperChar(static_cast<unsigned char>(a[i])) !=
        UpperChar(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

char* UpperString(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    *p = static_cast<char>(UpperChar(static_cast<uint8_t>(*p)));
  }
  return text;
}

// The base must be at least 2. For 255 in base 16 power rises to 16, and the digits 15 and 15 give
// "FF"; for 0 it stays 1 and gives "0". Base 2 can take 33 bytes.
char* UnsignedToText(uint32_t value, char* buffer, uint8_t base) {
  // Dividing before multiplying keeps the largest power from overflowing.
  uint32_t power = 1;
  while (power <= value / base) power *= base;
  char* out = buffer;
  for (; power > 0; power /= base) {
    *out++ = static_cast<char>(DigitChar(value / power));
    value %= power;
  }
  *out = '\0';
  return buffer;
}

char* SignedToText(int32_t value, char* buffer, uint8_t base) {
  if (value >= 0) return UnsignedToText(static_cast<uint32_t>(value), buffer, base);
  buffer[0] = '-';
  // Negating as unsigned also works for the lowest value, whose magnitude 2147483648 does not fit
  // an int32_t.
  UnsignedToText(0u - static_cast<uint32_t>(value), buffer + 1, base);
  return buffer;
}

// Adds from the last digit to the first: "1F" in base 16 is 15 + 1 × 16 = 31. Letters must be
// capitals, since "a" counts as 42.
uint32_t TextToUnsigned(const char* text, uint8_t base) {
  uint32_t sum = 0;
  uint32_t weight = 1;
  for (const char* p = text + std::strlen(text); p != text;) {
    const uint32_t code = static_cast<uint8_t>(*--p);
    sum += (code < 'A' ? code - '0' : code - 'A' + 10) * weight;
    weight *= base;
  }
  return sum;
}

int32_t TextToSigned(const char* text, uint8_t base) {
  if (text[0] != '-') return static_cast<int32_t>(TextToUnsigned(text, base));
  return static_cast<int32_t>(0u - TextToUnsigned(text + 1, base));
}

char* Substring(char* buffer, const char* text, uint8_t start, uint8_t count) {
  const std::size_t length = std::strlen(text);
  uint8_t copied = 0;
  // A start at or past the end yields an empty string.
  if (start < length) {
    copied = std::min(count, static_cast<uint8_t>(length - start));
    std::memcpy(buffer, text + start, copied);
  }
  buffer[copied] = '\0';
  return buffer;
}

}  // namespace ui
