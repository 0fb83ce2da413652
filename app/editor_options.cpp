/*
 * Carries the stored options over to the state the running editor works with, and lets a dialog
 * change a copy of them that is stored and applied only when the dialog succeeds.
 */
#include "app/editor_options.h"

#include <cstring>

#include "app/options_dialog.h"
#include "editor/editor_state.h"
#include "editor/tex_line_states.h"
#include "ui/controls/file_select.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace app {

void ApplyEditorOptions(const EditorOptions& options) {
  ui::SetCurrentMask(options.defaultMask);
  editor::EditorState& state = editor::Editor();
  state.wrapColumn = options.wrapColumn;
  state.tabSize = options.tabSize;
  const uint8_t taken = editor::kOptionBackupCopies | editor::kOptionControlChars;
  // Both taken bits are cleared first, so that an option switched off really goes off, while the
  // editor's other flags keep their values.
  uint8_t flags = state.optionFlags & ~taken;
  if (options.optionFlags & kMakeBackupCopies) flags |= editor::kOptionBackupCopies;
  if (options.optionFlags & kAllowControlChars) flags |= editor::kOptionControlChars;
  state.optionFlags = flags;
  // The stored bit has the opposite sense: when it is set, false is passed.
  editor::SetTexColours((options.optionFlags & kNoTexColours) == 0, options.defaultMask);
}

bool EditorOptionsDialog(EditorOptions& options) {
  EditorOptionsRecord record;
  record.options = options;
  if (!RunOptionsDialog(kEditorOptionsResource, record, [](EditorOptionsRecord& copy) {
        SetEditorOptionsDefaults(copy.options);
      })) {
    return false;
  }
  options = record.options;
  ApplyEditorOptions(options);
  return true;
}

}  // namespace app
