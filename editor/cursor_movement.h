#pragma once
// The cursor commands of the editor key table and the character steps that
// word movement and search are built from. The commands change only the
// cursor, the top line and the redraw flag; EnsureCursorVisible brings the
// view along afterwards.
#include "editor/text_buffer.h"

namespace editor {

void CursorUp(EditWindow& window);  // the column stays, even past the line's end
void CursorDown(EditWindow& window);
void CursorLeft(EditWindow& window);    // never to the previous line
void CursorRight(EditWindow& window);   // up to column kMaxLineLength, past the line's end
void LineStart(EditWindow& window);     // Home
void LineEnd(EditWindow& window);       // End
void TextStart(EditWindow& window);     // Ctrl+PgUp
void TextEnd(EditWindow& window);       // Ctrl+PgDn
void WindowTop(EditWindow& window);     // Ctrl+Home: the first row shown
void WindowBottom(EditWindow& window);  // Ctrl+End: the last row shown
void PageUp(EditWindow& window);
void PageDown(EditWindow& window);
void WordLeft(EditWindow& window);   // Ctrl+Left: to the start of this or the previous word
void WordRight(EditWindow& window);  // Ctrl+Right: to the start of the next word

// One character forward or back through the whole text, passing over empty
// lines; on success the cursor stands on a character. At the end of the
// text StepForward leaves the cursor at the end of the last line, at its
// start StepBack leaves it where it was; both then return false.
bool StepForward(EditWindow& window);
bool StepBack(EditWindow& window);

}  // namespace editor
