#pragma once
// ^Q^G: the dialog that moves the cursor to a row and a column, both counted
// from 1 as in the status line.
#include "editor/text_buffer.h"

namespace editor {

// A column or row out of range is reported (codes 7 and 8); the other of
// the two is applied all the same.
void GoToRowAndColumn(EditWindow& window);

}  // namespace editor
