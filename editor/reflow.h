#pragma once
// Filling a TeX paragraph anew (^K^J): the words of the paragraph at the
// cursor are set into lines of at most the wrap column's width (72 columns
// when wrapping is off, so that the result does not depend on the
// terminal), the first line keeping its indentation and the others taking
// that of the paragraph's second line (the first line's when it has none).
//
// A paragraph is a run of lines between lines that are none of its own: an
// empty line, a comment line, and a line that starts with \begin, \end,
// \part, \chapter, \section and its kin, \par, \[, \] or $$. A line that
// starts with \item begins a new paragraph. A line ending in \\ or holding
// a % comment is its paragraph's last: the comment stays one piece at the
// end of the last line. Lines inside a verbatim-like environment are never
// touched.
#include "editor/text_buffer.h"

namespace editor {

// The paragraph's width when wrapping is off.
inline constexpr uint16_t kReflowWidth = 72;

// The cursor goes to the start of the line after the paragraph, ready for
// the next one. Beeps when the cursor's line belongs to no paragraph.
void ReflowParagraph(EditWindow& window);

}  // namespace editor
