#pragma once
// The spell check of the current text (Edit, spell; Ctrl+F9): from the
// cursor on, each word of the TeX source the dictionary does not know is
// marked as the block and shown with the dictionary's suggestions, to be
// replaced (here or everywhere after), ignored (here or for the rest of the
// run), or added to the personal word list. The dictionary is opened at the
// first check and kept for the run, with the words ignored and those known.
#include "editor/text_buffer.h"

namespace app {

inline constexpr uint16_t kSpellingResource = 31;  // "Spelling", in the main set

// Forgets the dictionary and what the run's checks learnt.
void SpellCheckInit();

void SpellCheck(editor::EditWindow& text);

}  // namespace app
