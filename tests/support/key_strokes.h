#pragma once
// Scripts for the headless backend in the program's own key names: the
// backend is fed BIOS keystrokes, the tests name the keys as the code
// does (ui/key_names.h), and Stroke turns one into the other.
#include <cstdint>

#include "host/keystrokes.h"
#include "ui/key_names.h"

namespace testsupport {

// The BIOS keystroke that gives key code `key`: the first key of the host's
// table, alone, then with Shift, Ctrl and Alt, whose code it is ('a' 0x1E61,
// ui::keys::Enter 0x1C0D, ui::keys::AltC 0x2E00); a code page 437 character
// above 0x7F is the byte alone, as Alt+keypad entry gives it. 0 for a code
// no keystroke gives (a mouse pseudo key).
constexpr uint16_t Stroke(uint16_t key) {
  if (key >= 0x80 && key <= 0xFF) return key;
  constexpr unsigned kModifierOrder[] = {0, host::kModShift, host::kModCtrl, host::kModAlt};
  for (const unsigned modifiers : kModifierOrder) {
    for (int k = 0; k < host::kPcKeyCount; ++k) {
      const auto pcKey = static_cast<host::PcKey>(k);
      const uint16_t keystroke = host::BiosKeystroke(pcKey, modifiers);
      if (keystroke != 0 && ui::keys::Of(pcKey, modifiers) == key) return keystroke;
    }
  }
  return 0;
}

}  // namespace testsupport
