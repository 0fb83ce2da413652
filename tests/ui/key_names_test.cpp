/*
 * Ties the key names to their numeric codes, to what the keyboard delivers and to the labels shown
 * for them. The names are compared with literal numbers, every BIOS keystroke is sent through
 * ReadKey and compared with keys::Of, and KeyLabel is checked on a table of codes. A changed code
 * therefore fails here even if names and keyboard still agree with each other.
 */
#include "ui/key_names.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "host/headless/headless_backend.h"
#include "host/keystrokes.h"
#include "host/pc.h"
#include "ui/key_label.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

// The codes the key names stand for, as the program's key code convention
// and its data files (tool hot keys, macro triggers) write them.
TEST(KeyNamesTest, NamesHaveTheDocumentedCodes) {
  struct Case {
    const char* name;
    uint16_t key;
    uint16_t code;
  };
  // Characters and Ctrl letters stand in the low byte, as CtrlK 0x000B; other keys have their
  // number in the high byte and a low byte of 0, as F1 0x3B00. UseLast, 0xFF01, uses both.
  const Case cases[] = {
      {"Esc", keys::Esc, 0x1B00},
      {"Enter", keys::Enter, 0x0D00},
      {"CtrlEnter", keys::CtrlEnter, 0x0A00},
      {"Tab", keys::Tab, 0x0900},
      {"Backspace", keys::Backspace, 0x0800},
      {"CtrlBackspace", keys::CtrlBackspace, 0x1600},
      {"ShiftTab", keys::ShiftTab, 0x0F00},
      {"Space", keys::Space, 0x0020},
      {"F1", keys::F1, 0x3B00},
      {"F10", keys::F10, 0x4400},
      {"F12", keys::F12, 0x8600},
      {"ShiftF1", keys::ShiftF1, 0x5400},
      {"CtrlF10", keys::CtrlF10, 0x6700},
      {"AltF2", keys::AltF2, 0x6900},
      {"AltF10", keys::AltF10, 0x7100},
      {"Up", keys::Up, 0x4800},
      {"PgDn", keys::PgDn, 0x5100},
      {"CtrlPgUp", keys::CtrlPgUp, 0x8400},
      {"CtrlRight", keys::CtrlRight, 0x7400},
      {"Del", keys::Del, 0x5300},
      {"CtrlA", keys::CtrlA, 0x0001},
      {"CtrlK", keys::CtrlK, 0x000B},
      {"CtrlZ", keys::CtrlZ, 0x001A},
      {"AltA", keys::AltA, 0x1E00},
      {"AltX", keys::AltX, 0x2D00},
      {"Alt0", keys::Alt0, 0x8100},
      {"Alt1", keys::Alt1, 0x7800},
      {"AltSpace", keys::AltSpace, 0x3900},
      {"MouseLeftPress", keys::MouseLeftPress, 0xFD00},
      {"MouseRightHeld", keys::MouseRightHeld, 0xFC00},
      {"UseLast", keys::UseLast, 0xFF01},
      {"Chosen", keys::Chosen, 0xFF00},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.code) << c.name;
}

// keys::Of and the keyboard agree on every key with every modifier: a name
// computed from the table is what ReadKey hands out for that keystroke.
TEST(KeyNamesTest, OfIsWhatReadKeyDeliversForEveryKeystroke) {
  // The backend has to be installed before the screen and the input are set up on it.
  host::HeadlessBackend backend;
  host::PcInit(backend);
  ASSERT_TRUE(ScrInit());
  InputInit();
  // One modifier at a time; combinations are not covered.
  constexpr unsigned kModifierSets[] = {0, host::kModShift, host::kModCtrl, host::kModAlt};
  for (int k = 0; k < host::kPcKeyCount; ++k) {
    const auto key = static_cast<host::PcKey>(k);
    for (unsigned modifiers : kModifierSets) {
      const uint16_t keystroke = host::BiosKeystroke(key, modifiers);
      // 0 means that the key gives no keystroke with this modifier, so there is nothing to read.
      if (keystroke == 0) continue;
      // One keystroke is queued and read at a time, so that a mismatch names the key that caused
      // it.
      backend.Key(keystroke);
      EXPECT_EQ(ReadKey(), keys::Of(key, modifiers))
          << "key " << k << " modifiers " << modifiers << std::hex << " keystroke " << keystroke;
    }
  }
  host::PcShutdown();
}

TEST(KeyLabelTest, KeysAreWrittenAsTheirCapsAndModifiers) {
  struct Case {
    uint16_t key;
    const char* label;
  };
  // Ctrl letters are written with a caret, other modified keys with the modifier and a plus sign.
  // Codes without a name come out as four hex digits, so 0 gives 0x0000.
  const Case cases[] = {
      {keys::F2, "F2"},
      {keys::AltF2, "Alt+F2"},
      {keys::ShiftF1, "Shift+F1"},
      {keys::CtrlF10, "Ctrl+F10"},
      {keys::CtrlPgUp, "Ctrl+PgUp"},
      {keys::AltX, "Alt+X"},
      {keys::Alt0, "Alt+0"},
      {keys::Esc, "Esc"},
      {keys::Enter, "Enter"},
      {keys::CtrlEnter, "Ctrl+Enter"},
      {keys::ShiftTab, "Shift+Tab"},
      {keys::CtrlBackspace, "Ctrl+Backspace"},
      {keys::Del, "Del"},
      {keys::CtrlK, "^K"},
      {keys::CtrlA, "^A"},
      {keys::Space, "Space"},
      {'a', "a"},
      {'/', "/"},
      {keys::MouseLeftPress, "left press"},
      {keys::MouseRightHeld, "right held"},
      {keys::UseLast, "0xFF01"},
      {0, "0x0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyLabel(c.key), c.label) << std::hex << c.key;
}

}  // namespace
}  // namespace ui
