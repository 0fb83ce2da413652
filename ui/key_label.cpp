/*
 * Turns a key code into text by tests in a fixed order: mouse pseudo keys, character codes, then a
 * search through the keystroke table, with hex as the fallback.
 */
#include "ui/key_label.h"

#include <cstdio>

#include "host/keystrokes.h"
#include "ui/key_names.h"

namespace ui {
namespace {

struct PseudoKeyLabel {
  uint16_t key;
  const char* label;
};
constexpr PseudoKeyLabel kPseudoKeys[] = {
    {keys::MouseLeftPress, "left press"},
    {keys::MouseLeftHeld, "left held"},
    {keys::MouseRightPress, "right press"},
    {keys::MouseRightHeld, "right held"},
    {keys::MouseWheelUp, "wheel up"},
    {keys::MouseWheelDown, "wheel down"},
};

// Without a modifier first, so that a key both gives alone and with Shift
// (Esc, the cursor block) is written without one.
struct Modifier {
  unsigned bits;
  const char* prefix;
};
constexpr Modifier kModifiers[] = {
    {0, ""},
    {host::kModShift, "Shift+"},
    {host::kModCtrl, "Ctrl+"},
    {host::kModAlt, "Alt+"},
};

}  // namespace

std::string KeyLabel(uint16_t key) {
  for (const PseudoKeyLabel& pseudo : kPseudoKeys) {
    if (pseudo.key == key) return pseudo.label;
  }
  // Adding 0x40 gives the letter: CtrlK is 0x0B, and 0x4B is K.
  if (key > 0 && key < 0x20) return {'^', static_cast<char>(key + 0x40)};
  if (key == keys::Space) return "Space";
  if (key > 0x20 && key <= 0xFF) return std::string(1, static_cast<char>(key));
  for (const Modifier& modifier : kModifiers) {
    for (int k = 0; k < host::kPcKeyCount; ++k) {
      const auto pcKey = static_cast<host::PcKey>(k);
      // keys::Of gives 0 for a combination without a keystroke, so code 0 would match the first of
      // those; the test sends it on to 0x0000.
      if (key != 0 && keys::Of(pcKey, modifier.bits) == key) {
        return std::string(modifier.prefix) + host::PcKeyName(pcKey);
      }
    }
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%04X", key);
  return hex;
}

}  // namespace ui
