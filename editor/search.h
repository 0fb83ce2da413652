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

}  // namespace editor
