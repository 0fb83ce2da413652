/*
 * Runs a dialog by handing the editor's own resource set to the modal runner.
 */
#include "editor/editor_dialog.h"

#include "editor/editor_state.h"
#include "lang/edition.h"
#include "ui/modal_dialog.h"

namespace editor {

uint16_t RunEditorSetDialog(uint16_t resource, uint8_t* data) {
  return ui::RunModalDialog(resource, lang::EditorSet(), data);
}

}  // namespace editor
