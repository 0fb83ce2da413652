#pragma once
// The five 256-bit sets the dialogs, the editor and the command loop share:
// which characters and which key scan codes end a control's run, which
// characters separate words, which a text field accepts, and the digits
// that number fields swap in for the allowed characters.
#include <cstdint>

namespace ui {

// Member n is bit n mod 8 of byte n / 8. Characters are members by their
// code, keys by the high byte of their key code.
struct KeySet {
  uint8_t bits[32];
};
static_assert(sizeof(KeySet) == 32);

void KeySetClear(KeySet& set);
void KeySetFill(KeySet& set);
void KeySetCopy(KeySet& to, const KeySet& from);
void KeySetAdd(KeySet& set, uint8_t member);
void KeySetRemove(KeySet& set, uint8_t member);
void KeySetToggle(KeySet& set, uint8_t member);
bool KeySetHas(const KeySet& set, uint8_t member);

// The five shared sets live in one block allocated by InitKeySets; all
// pointers are null before it and after FreeKeySets.
struct KeySetState {
  KeySet* exitChars;       // characters that end a control's run (and a dialog)
  KeySet* exitKeys;        // high bytes of the keys that end a control's run
  KeySet* wordSeparators;  // blank and ASCII punctuation
  KeySet* allowedChars;    // what a text field accepts
  KeySet* digits;          // "0".."9"
};

KeySetState& KeySets();

// Allocates and fills the sets (a second call starts them afresh); false,
// with every pointer null, when memory is short.
[[nodiscard]] bool InitKeySets();
void FreeKeySets();

// Shorthands for the two sets every control consults.
bool IsExitKey(uint16_t key);   // the key's high byte is in the exit key set
bool IsExitChar(uint16_t key);  // the key's low byte is in the exit character set

}  // namespace ui
