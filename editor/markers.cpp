// ^K1 to ^K7 and ^Q1 to ^Q7.
#include "editor/markers.h"

namespace editor {

// Setting a marker asks for the whole text to be drawn again.
void SetMarker(EditWindow& window, int n) {
  window.marker(n) = window.cursor();
  window.flags |= kRedrawFlag;
}

void GoToMarker(EditWindow& window, int n) {
  window.cursor() = window.marker(n);
}

}  // namespace editor
