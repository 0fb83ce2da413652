#include "app/editor_options.h"

#include <cstring>

#include "editor/editor_state.h"
#include "ui/controls/file_select.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"

namespace app {

void ApplyEditorOptions(const EditorOptions& options) {
  ui::SetCurrentMask(options.defaultMask);
  editor::EditorState& state = editor::Editor();
  state.wrapColumn = options.wrapColumn;
  state.tabSize = options.tabSize;
  const uint8_t taken = editor::kOptionBackupCopies | editor::kOptionControlChars;
  uint8_t flags = state.optionFlags & ~taken;
  if (options.optionFlags & kMakeBackupCopies) flags |= editor::kOptionBackupCopies;
  if (options.optionFlags & kAllowControlChars) flags |= editor::kOptionControlChars;
  state.optionFlags = flags;
}

bool EditorOptionsDialog(EditorOptions& options) {
  ui::ModalDialog dialog(kEditorOptionsResource);
  if (!dialog) return false;
  EditorOptionsRecord record;
  record.options = options;
  bool accepted = false;
  while (true) {
    record.button = kOptionsOk;
    const uint16_t key = dialog.Run(reinterpret_cast<uint8_t*>(&record));
    if (key == ui::keys::Esc || record.button == kOptionsCancel) break;
    if (record.button == kOptionsDefaults) {
      SetEditorOptionsDefaults(record.options);
      continue;
    }
    options = record.options;
    ApplyEditorOptions(options);
    accepted = true;
    break;
  }
  return accepted;
}

}  // namespace app
