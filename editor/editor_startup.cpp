/*
 * Puts the editor's modules into their starting state in one fixed sequence, and at the end
 * empties the clipboard and resets the block file and restore buffer.
 */
#include "editor/editor_startup.h"

#include "editor/block_file.h"
#include "editor/bracket_match.h"
#include "editor/clipboard.h"
#include "editor/editing.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/status_notice.h"
#include "editor/tex_line_states.h"
#include "editor/undo.h"
#include "ui/controls/file_select.h"

namespace editor {

void ResetEditorModules() {
  RegisterEditorWindowClass();
  EditorWindowInit();
  EditorStateInit();
  RestoreBufferReset();
  ClipboardInit();
  // The file dialog is handed over here as an argument.
  BlockFileInit(ui::FileSelectDialog);
  ClearStatusNotice();
  TexColoursInit();
  BracketMarksInit();
  UndoInit();
}

void StopEditorModules() {
  ClipboardEmpty();
  BlockFileReset();
  RestoreBufferReset();
}

}  // namespace editor
