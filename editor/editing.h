#pragma once
// The commands that change text at the cursor: typing, Enter, Backspace,
// Del, the deletions that remember what they removed, restoring it, and the
// mode toggles. Each is an entry of the editor key table.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

// Types the character of `key` (the low byte; see the control character
// rule) in insert or overwrite mode.
void TypeChar(EditWindow& window, uint16_t key);
// Inserts the character of a pasted key (ui/pasted_key.h) as text: a line
// end splits the line without auto-indent, a tab is a tab character, and
// nothing wraps.
void PasteChar(EditWindow& window, uint16_t key);

void EnterKey(EditWindow& window);        // split the line, auto-indent
void BackspaceKey(EditWindow& window);    // delete left, join lines, unindent
void DeleteKey(EditWindow& window);       // delete the character at the cursor
void DeleteLine(EditWindow& window);      // ^Y, Ctrl+Backspace
void DeleteToLineEnd(EditWindow& window); // ^Q^Y
void DeleteWord(EditWindow& window);      // ^T
void RestoreDeleted(EditWindow& window);  // ^Q^L
void ToggleInsertMode(EditWindow& window);     // Ins
void ToggleAutoIndent(EditWindow& window);     // ^Q^I
void ToggleUnindent(EditWindow& window);       // ^Q^U
void ToggleFixedTabulator(EditWindow& window); // ^Q^T

// The text removed by the last ^Y, ^Q^Y or ^T, in any text; null at start.
LineRecord* RestoreBufferRecord();
// Releases the restore buffer (start-up and exit).
void RestoreBufferReset();

}  // namespace editor
