#pragma once
// The seven markers of a text: ^K n remembers the cursor in marker n, ^Q n
// takes the cursor back there. The text buffer moves the markers with the
// text, and a new, cleared or loaded text has them all at (0, 0).
#include "editor/text_buffer.h"

namespace editor {

// n = 1 to kMarkerCount.
void SetMarker(EditWindow& window, int n);
void GoToMarker(EditWindow& window, int n);

// The key table's commands for ^K1 to ^K7 and ^Q1 to ^Q7.
template <int n>
void SetMarkerCommand(EditWindow& window) {
  static_assert(n >= 1 && n <= kMarkerCount);
  SetMarker(window, n);
}
template <int n>
void GoToMarkerCommand(EditWindow& window) {
  static_assert(n >= 1 && n <= kMarkerCount);
  GoToMarker(window, n);
}

}  // namespace editor
