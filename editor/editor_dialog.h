#pragma once
// The editor's own dialogs live in the editor set: each is shown in the
// dialog colours with that set pushed for the time of the run.
#include <cstdint>

namespace editor {

// Runs the editor set's dialog `resource` over `data`; the key that ended
// it, or Esc when it could not be shown (after the beep or the report).
uint16_t RunEditorSetDialog(uint16_t resource, uint8_t* data);

}  // namespace editor
