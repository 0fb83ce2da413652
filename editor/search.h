#pragma once
// Search and replace: one dialog, one pair of strings and one set of options
// in EditorState for all texts. The search walks through the text with
// StepForward and compares at every position it reaches, so it never finds
// a match that begins at the cursor itself.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

void Search(EditWindow& window);        // ^Q^F: the dialog, starting on " Search "
void Replace(EditWindow& window);       // ^Q^A: the dialog, starting on " Replace "
void RepeatSearch(EditWindow& window);  // ^L: the last search or replace, without the dialog

// The Edit menu's search (command 261) on the current text, run from the
// command loop: Search inside the text's own screen window.
void EditMenuSearch(EditWindow& window);

// Runs the editor set's dialog `resource` over `data` between two colour
// swaps; the key that ended it, or Esc when it could not be shown (after
// the beep or the report of code 3).
uint16_t RunEditorSetDialog(uint16_t resource, uint8_t* data);

}  // namespace editor
