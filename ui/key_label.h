#pragma once
// Key codes written for people, as a listing of the key bindings shows
// them: "F2", "Alt+F2", "Ctrl+PgUp", "^K", "left press".
#include <cstdint>
#include <string>

namespace ui {

// A control character is ^ and its letter (^K); any other character key
// is its character ("Space" for the blank); a key without a character is
// the modifier and the key's name, found through the host's keystroke
// table; a mouse pseudo key says which button does what. A code no key
// gives is written in hex.
std::string KeyLabel(uint16_t key);

}  // namespace ui
