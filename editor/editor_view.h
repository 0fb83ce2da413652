#pragma once
// Showing a text in the editor's screen window: keeping the cursor in view,
// drawing lines, the interruptible full redraw and the status line. The
// editing commands call these to redraw as little as possible.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

// Scrolls the view just far enough that the cursor is shown; any change
// sets the redraw flag.
void EnsureCursorVisible(EditWindow& window);
// The text area is `width` columns wide now. A view scrolled sideways whose
// cursor fits from the text's first column once the area has grown shows
// from there again (what is left of that column is no longer hidden for
// want of room); any change sets the redraw flag.
void FollowTextWidth(EditWindow& window, uint16_t width);
// Draws `line` from text `column` on: the rest of the row when `rest`, else
// only the character at `column`.
void DrawLine(EditWindow& window, uint16_t line, uint16_t column, bool rest);
// Clears the redraw flag and draws from the cursor line outward; when
// `interruptible`, stops (setting the flag again) as soon as a key waits.
void RedrawText(EditWindow& window, bool interruptible);
void DrawStatusLabels(const EditWindow& window);
void DrawStatusNumbers(const EditWindow& window);

}  // namespace editor
