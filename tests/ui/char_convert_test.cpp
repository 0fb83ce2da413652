/*
 * Pins down the character and text helpers with tables of inputs and results: Alt keystrokes,
 * capitals, numbers to text and back, and substrings. The edge results are fixed as firmly as the
 * plain ones: parsed numbers wrap at 32 bits, characters that are no digits still count, and
 * Substring works with a length modulo 256. The functions that write text must also return the
 * address they wrote to.
 */
#include "ui/char_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace ui {
namespace {

// The scan code is in the high byte, and 0 means that there is no such Alt key. All 16 bits of the
// argument count: 0x100 | 'a' gives 0, not the key of 'a'.
TEST(AltKeyCodeTest, BlankDigitsAndOtherCharacters) {
  struct Case {
    uint16_t c;
    uint16_t key;
  };
  const Case cases[] = {
      {'a', 0x1E00}, {'A', 0x1E00}, {'1', 0x7800}, {'9', 0x8000}, {'0', 0x8100},    {' ', 0x3900},
      {0x84, 0},     {0x8E, 0},     {'-', 0},      {0, 0},        {0x100 | 'a', 0}, {0x1E61, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AltKeyCode(c.c), c.key) << "c = " << c.c;
}

TEST(AltKeyCodeTest, LettersFollowTheScanCodeRowsOfTheKeyboard) {
  // The three letter rows of a US keyboard with the scan code of their first key.
  struct Row {
    const char* letters;
    uint8_t firstScanCode;
  };
  const Row rows[] = {{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};
  int letters = 0;
  for (const Row& row : rows) {
    for (int i = 0; row.letters[i] != '\0'; ++i, ++letters) {
      // Scan codes rise by one along a row: 'e' is at index 2 of the first row, so 0x10 + 2 gives
      // 0x1200.
      const uint16_t expected = static_cast<uint16_t>((row.firstScanCode + i) << 8);
      EXPECT_EQ(AltKeyCode(row.letters[i]), expected) << row.letters[i];
      EXPECT_EQ(AltKeyCode(row.letters[i] - 'a' + 'A'), expected) << row.letters[i];
    }
  }
  // Checks the table itself: 10 + 9 + 7 letters are the whole alphabet.
  EXPECT_EQ(letters, 26);
}

// The umlauts have their code page 437 values. '@', '[', '`' and '{' lie just outside the letter
// ranges and catch a bound that is off by one; 0x1E61 catches a conversion that looks at the low
// byte alone, which is 'a'.
TEST(UpperCharTest, LettersAndUmlautsBecomeCapitalsEverythingElseStays) {
  for (uint16_t c = 'a'; c <= 'z'; ++c) EXPECT_EQ(UpperChar(c), c - 'a' + 'A');
  EXPECT_EQ(UpperChar(0x81), 0x9A);  // ü
  EXPECT_EQ(UpperChar(0x84), 0x8E);  // ä
  EXPECT_EQ(UpperChar(0x94), 0x99);  // ö
  for (const uint16_t c : std::initializer_list<uint16_t>{0, 'A', 'Z', '@', '[', '`', '{', 0x80,
                                                          0x82, 0x9A, 0xE1, 0xFF, 0x1E61}) {
    EXPECT_EQ(UpperChar(c), c) << "c = " << c;
  }
}

TEST(UpperStringTest, ConvertsInPlaceAndReturnsTheText) {
  char text[] = "Tex \x84\x81\x94 z";
  // Compares addresses, not text: the result must be the array passed in.
  EXPECT_EQ(UpperString(text), text);
  EXPECT_STREQ(text, "TEX \x8E\x9A\x99 Z");
}

TEST(NumberToTextTest, Table) {
  struct Case {
    // 64 bits wide, so that one type holds both 0xFFFFFFFF and INT32_MIN.
    int64_t value;
    uint8_t base;
    const char* text;
  };
  const Case unsignedCases[] = {
      {0, 10, "0"},
      {255, 16, "FF"},
      {256, 16, "100"},
      {9, 10, "9"},
      {10, 10, "10"},
      {5, 2, "101"},
      {35, 36, "Z"},
      {36, 36, "10"},
      {0xFFFFFFFF, 16, "FFFFFFFF"},
      {0xFFFFFFFF, 10, "4294967295"},
      {0xFFFFFFFF, 2, "11111111111111111111111111111111"},
  };
  // The longest text is 32 binary digits and the final zero, 33 bytes.
  char buffer[40];
  for (const Case& c : unsignedCases) {
    EXPECT_EQ(UnsignedToText(static_cast<uint32_t>(c.value), buffer, c.base), buffer);
    EXPECT_STREQ(buffer, c.text) << c.value << " base " << int{c.base};
  }
  // Negative numbers are a minus sign and the magnitude in any base, so -255 is -FF and not a
  // two's complement pattern. The magnitude of INT32_MIN does not fit a positive int32_t, which
  // makes it the critical case.
  const Case signedCases[] = {
      {-5, 10, "-5"},
      {0, 10, "0"},
      {12, 10, "12"},
      {-255, 16, "-FF"},
      {INT32_MIN, 10, "-2147483648"},
      {INT32_MAX, 16, "7FFFFFFF"},
  };
  for (const Case& c : signedCases) {
    EXPECT_EQ(SignedToText(static_cast<int32_t>(c.value), buffer, c.base), buffer);
    EXPECT_STREQ(buffer, c.text) << c.value << " base " << int{c.base};
  }
}

TEST(TextToNumberTest, Table) {
  struct Case {
    const char* text;
    uint8_t base;
    uint32_t value;
  };
  // Digits count as their code minus 48 and letters as their code minus 55, with no check against
  // the base. "1Z" in base 10 is therefore 10 + 35 = 45, and the '-' in "-1" counts as -3, giving
  // -29 as an unsigned value.
  const Case cases[] = {
      {"12", 10, 12},
      {"", 10, 0},
      {"0", 10, 0},
      {"FF", 16, 255},
      {"ZZ", 36, 35 * 36 + 35},
      {"4294967295", 10, 0xFFFFFFFF},
      {"4294967296", 10, 0},            // wraps at 32 bits
      {"100000000", 16, 0},             // 16^8 wraps to 0
      {"1Z", 10, 1 * 10 + ('Z' - 55)},  // every character counts as a digit
      {"-1", 10, static_cast<uint32_t>(('-' - 48) * 10 + 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToUnsigned(c.text, c.base), c.value) << '"' << c.text << '"';
  }
  // The signed form does understand a leading minus; a minus alone has no digits and gives 0.
  EXPECT_EQ(TextToSigned("-12", 10), -12);
  EXPECT_EQ(TextToSigned("12", 10), 12);
  EXPECT_EQ(TextToSigned("-", 10), 0);
  EXPECT_EQ(TextToSigned("-7FFFFFFF", 16), -0x7FFFFFFF);
  EXPECT_EQ(TextToSigned("-80000000", 16), INT32_MIN);
}

// The count is cut at the end of the text: from position 3 of "Velkrum", 200 characters become the
// four left. A start at or behind the end gives an empty text.
TEST(SubstringTest, Table) {
  struct Case {
    const char* text;
    uint8_t start;
    uint8_t count;
    const char* expected;
  };
  const Case cases[] = {
      {"Velkrum", 0, 3, "Vel"}, {"Velkrum", 3, 2, "kr"}, {"Velkrum", 3, 200, "krum"},
      {"Velkrum", 7, 1, ""},    {"Velkrum", 200, 5, ""}, {"Velkrum", 2, 0, ""},
      {"", 0, 5, ""},
  };
  char buffer[300];
  for (const Case& c : cases) {
    EXPECT_EQ(Substring(buffer, c.text, c.start, c.count), buffer);
    EXPECT_STREQ(buffer, c.expected) << c.text << " " << int{c.start} << " " << int{c.count};
  }
}

// From position 0 there are 300 characters left, and 300 - 256 = 44 are copied although 255 were
// asked for. From position 50 the 250 left fit in a byte, so all of them are copied.
TEST(SubstringTest, AvailableLengthIsTakenModulo256) {
  const std::string text = std::string(100, 'a') + std::string(200, 'b');  // 300 characters
  char buffer[300];
  Substring(buffer, text.c_str(), 0, 255);
  EXPECT_EQ(std::string(buffer), text.substr(0, 300 - 256));
  Substring(buffer, text.c_str(), 50, 255);
  EXPECT_EQ(std::string(buffer), text.substr(50, 250));
}

}  // namespace
}  // namespace ui
