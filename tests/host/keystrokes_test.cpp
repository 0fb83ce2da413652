/*
 * Pins down the 16-bit values that BiosKeystroke gives for a key with modifiers and
 * BiosKeystrokeForChar gives for a typed character. The expected values hold the scan code in the
 * high byte and the character in the low byte, so 0x1E61 is scan code 0x1E with 'a'. Two tests
 * walk hand-written tables of results, and two loop over ranges of characters and check the halves
 * by rule. The tests share no fixture; each one calls the functions directly with its own data.
 */
#include "host/keystrokes.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// Modifiers are bits joined with |, as in kModShift | kModCtrl below, so zero means that none is
// held.
constexpr unsigned kNone = 0;

struct KeyCase {
  PcKey key;
  unsigned modifiers;
  // An expected 0 stands for a combination that gives no keystroke, such as Ctrl+1; a key without
  // a character still has its scan code, as F1 with 0x3B00.
  uint16_t keystroke;
};

TEST(Keystrokes, KeysWithModifiers) {
  // The high byte can change with the modifier: Tab is 0x0F09 alone, 0x9400 with Ctrl and 0xA500
  // with Alt, and F1 goes from 0x3B to 0x54, 0x5E and 0x68. Such rows don't follow from one
  // another, so they are spelled out. Keypad Enter has 0xE0 in the high byte, which tells it from
  // the main Enter's 0x1C although both give character 0x0D.
  const KeyCase cases[] = {{PcKey::Esc, kNone, 0x011B},
                           {PcKey::Esc, kModShift, 0x011B},
                           {PcKey::Esc, kModAlt, 0x0100},
                           {PcKey::Digit1, kModAlt, 0x7800},
                           {PcKey::Digit9, kModAlt, 0x8000},
                           {PcKey::Digit0, kModAlt, 0x8100},
                           {PcKey::Minus, kModAlt, 0x8200},
                           {PcKey::Equals, kModAlt, 0x8300},
                           {PcKey::Digit1, kModCtrl, 0},
                           {PcKey::Digit2, kModCtrl, 0x0300},
                           {PcKey::Digit6, kModCtrl, 0x071E},
                           {PcKey::Minus, kModCtrl, 0x0C1F},
                           {PcKey::LeftBracket, kModCtrl, 0x1A1B},
                           {PcKey::Backslash, kModCtrl, 0x2B1C},
                           {PcKey::RightBracket, kModCtrl, 0x1B1D},
                           {PcKey::Backspace, kNone, 0x0E08},
                           {PcKey::Backspace, kModCtrl, 0x0E7F},
                           {PcKey::Backspace, kModAlt, 0x0E00},
                           {PcKey::Tab, kNone, 0x0F09},
                           {PcKey::Tab, kModShift, 0x0F00},
                           {PcKey::Tab, kModCtrl, 0x9400},
                           {PcKey::Tab, kModAlt, 0xA500},
                           {PcKey::Enter, kNone, 0x1C0D},
                           {PcKey::Enter, kModCtrl, 0x1C0A},
                           {PcKey::Enter, kModAlt, 0x1C00},
                           {PcKey::KeypadEnter, kNone, 0xE00D},
                           {PcKey::KeypadEnter, kModCtrl, 0xE00A},
                           {PcKey::Space, kNone, 0x3920},
                           {PcKey::Space, kModAlt, 0x3900},
                           {PcKey::A, kNone, 0x1E61},
                           {PcKey::A, kModShift, 0x1E41},
                           {PcKey::A, kModCtrl, 0x1E01},
                           {PcKey::A, kModAlt, 0x1E00},
                           {PcKey::F1, kNone, 0x3B00},
                           {PcKey::F10, kNone, 0x4400},
                           {PcKey::F1, kModShift, 0x5400},
                           {PcKey::F10, kModShift, 0x5D00},
                           {PcKey::F1, kModCtrl, 0x5E00},
                           {PcKey::F10, kModCtrl, 0x6700},
                           {PcKey::F1, kModAlt, 0x6800},
                           {PcKey::F10, kModAlt, 0x7100},
                           {PcKey::F11, kNone, 0x8500},
                           {PcKey::F12, kNone, 0x8600},
                           {PcKey::F11, kModShift, 0x8700},
                           {PcKey::F12, kModShift, 0x8800},
                           {PcKey::F11, kModCtrl, 0x8900},
                           {PcKey::F12, kModCtrl, 0x8A00},
                           {PcKey::F11, kModAlt, 0x8B00},
                           {PcKey::F12, kModAlt, 0x8C00},
                           {PcKey::Home, kNone, 0x4700},
                           {PcKey::Up, kNone, 0x4800},
                           {PcKey::PgUp, kNone, 0x4900},
                           {PcKey::Left, kNone, 0x4B00},
                           {PcKey::Right, kNone, 0x4D00},
                           {PcKey::End, kNone, 0x4F00},
                           {PcKey::Down, kNone, 0x5000},
                           {PcKey::PgDn, kNone, 0x5100},
                           {PcKey::Ins, kNone, 0x5200},
                           {PcKey::Del, kNone, 0x5300},
                           {PcKey::Home, kModShift, 0x4700},
                           {PcKey::Del, kModShift, 0x5300},
                           {PcKey::Left, kModCtrl, 0x7300},
                           {PcKey::Right, kModCtrl, 0x7400},
                           {PcKey::End, kModCtrl, 0x7500},
                           {PcKey::PgDn, kModCtrl, 0x7600},
                           {PcKey::Home, kModCtrl, 0x7700},
                           {PcKey::PgUp, kModCtrl, 0x8400},
                           {PcKey::Up, kModCtrl, 0x8D00},
                           {PcKey::Down, kModCtrl, 0x9100},
                           {PcKey::Ins, kModCtrl, 0x9200},
                           {PcKey::Del, kModCtrl, 0x9300},
                           {PcKey::Home, kModAlt, 0x9700},
                           {PcKey::Up, kModAlt, 0x9800},
                           {PcKey::PgUp, kModAlt, 0x9900},
                           {PcKey::Left, kModAlt, 0x9B00},
                           {PcKey::Right, kModAlt, 0x9D00},
                           {PcKey::End, kModAlt, 0x9F00},
                           {PcKey::Down, kModAlt, 0xA000},
                           {PcKey::PgDn, kModAlt, 0xA100},
                           {PcKey::Ins, kModAlt, 0xA200},
                           {PcKey::Del, kModAlt, 0xA300},
                           // Alt wins over Ctrl, Ctrl over Shift.
                           {PcKey::F1, kModShift | kModCtrl | kModAlt, 0x6800},
                           {PcKey::F1, kModShift | kModCtrl, 0x5E00},
                           {PcKey::A, kModShift | kModCtrl, 0x1E01}};
  for (const KeyCase& c : cases) {
    EXPECT_EQ(BiosKeystroke(c.key, c.modifiers), c.keystroke)
        << "key " << static_cast<int>(c.key) << " modifiers " << c.modifiers;
  }
}

// Every letter key against the PC's letter scan codes, in all four columns.
TEST(Keystrokes, LetterKeysFollowTheScanCodeTable) {
  // Indexed by letter, not by place on the keyboard: entry 0 is A with 0x1E, entry 16 is Q with
  // 0x10. The order must stay alphabetical because the loop derives the characters and the control
  // code from the same index.
  const uint8_t scanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    const uint16_t scan = scanCodes[i] << 8;
    const char lower = static_cast<char>('a' + i);
    const char upper = static_cast<char>('A' + i);
    SCOPED_TRACE(std::string(1, upper));
    EXPECT_EQ(BiosKeystrokeForChar(lower, 0), scan | lower);
    EXPECT_EQ(BiosKeystrokeForChar(upper, 0), scan | upper);
    EXPECT_EQ(BiosKeystrokeForChar(lower, kModShift), scan | upper);
    // Ctrl with a letter gives its place in the alphabet, A as 1 and Z as 26, beside the unchanged
    // scan code: Ctrl+C is 0x2E03. Alt on the next line leaves the low byte zero.
    EXPECT_EQ(BiosKeystrokeForChar(lower, kModCtrl), scan | (i + 1));
    EXPECT_EQ(BiosKeystrokeForChar(upper, kModAlt), scan);
    const char control = static_cast<char>(i + 1);
    if (control != '\b' && control != '\t' && control != '\r') {
      EXPECT_EQ(BiosKeystrokeForChar(control, 0), scan | (i + 1)) << "typed as Ctrl+letter";
    }
  }
}

TEST(Keystrokes, EveryPrintableCharacterHasAKeyThatTypesIt) {
  for (int c = 0x20; c < 0x7F; ++c) {
    const uint16_t keystroke = BiosKeystrokeForChar(static_cast<char>(c), 0);
    // The low byte must give back the character and the high byte must name some key; which key it
    // is gets checked for a sample in the table below.
    EXPECT_EQ(keystroke & 0xFF, c) << "character " << c;
    EXPECT_NE(keystroke >> 8, 0) << "character " << c;
  }
}

struct CharCase {
  char c;
  unsigned modifiers;
  uint16_t keystroke;
};

TEST(Keystrokes, CharactersAsTypedOnAUsKeyboard) {
  // Alt and Ctrl act on the key behind the character: '1' and '!' share a key, so both give 0x7800
  // with Alt. 0x84 has no key of its own, so its scan code is 0 and only the character remains;
  // with Alt the result is 0.
  const CharCase cases[] = {
      {'!', kNone, 0x0221},    {'@', kNone, 0x0340},    {'*', kNone, 0x092A},
      {'+', kNone, 0x0D2B},    {'-', kNone, 0x0C2D},    {'/', kNone, 0x352F},
      {'~', kNone, 0x297E},    {'|', kNone, 0x2B7C},    {'"', kNone, 0x2822},
      {' ', kNone, 0x3920},    {'1', kModAlt, 0x7800},  {'!', kModAlt, 0x7800},
      {'1', kModCtrl, 0},      {'@', kModCtrl, 0x0300}, {'\r', kNone, 0x1C0D},
      {'\t', kNone, 0x0F09},   {'\b', kNone, 0x0E08},   {'\x1b', kNone, 0x011B},
      {'\n', kNone, 0x240A},   {'\0', kNone, 0x0300},   {'\x1c', kNone, 0x2B1C},
      {'\x1d', kNone, 0x1B1D}, {'\x1e', kNone, 0x071E}, {'\x1f', kNone, 0x0C1F},
      {'\x7f', kNone, 0x0E7F}, {'\x84', kNone, 0x0084}, {'\x84', kModShift, 0x0084},
      {'\x84', kModAlt, 0},    {'\xE1', kModCtrl, 0}};
  for (const CharCase& c : cases) {
    // The message goes through uint8_t because char may be signed: '\x84' then prints as 132, not
    // -124.
    EXPECT_EQ(BiosKeystrokeForChar(c.c, c.modifiers), c.keystroke)
        << "character " << static_cast<int>(static_cast<uint8_t>(c.c)) << " modifiers "
        << c.modifiers;
  }
}

}  // namespace
}  // namespace host
