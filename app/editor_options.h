#pragma once
// The editor options: applying them to the editor's working copies, and the
// Editor Options dialog (main set resource 17, command 1287).
#include <cstdint>

#include "app/settings.h"

namespace app {

inline constexpr uint16_t kEditorOptionsResource = 17;

// The dialog's data record: the options, then the pressed button.
#pragma pack(push, 1)
struct EditorOptionsRecord {
  EditorOptions options;
  uint8_t button;
};
#pragma pack(pop)
static_assert(sizeof(EditorOptionsRecord) == sizeof(EditorOptions) + 1);

// Copies the default mask into the file selection dialog's current mask, the wrap column and the
// tabulator size into the editor, and the flags "Make backup copies" and
// "Allow control charaters in text" into the editor's option flags.
void ApplyEditorOptions(const EditorOptions& options);

// Runs the dialog on a copy of `options`. Ok copies it back, applies it and
// returns true (the caller then hands the macro file name to the macro
// module); Esc and Cancel change nothing; Defaults resets the copy and runs
// the dialog again. When the dialog cannot be opened, "Not enough memory."
// is reported.
bool EditorOptionsDialog(EditorOptions& options);

}  // namespace app
