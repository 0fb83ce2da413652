#include "editor/editor_dialog.h"

#include "editor/editor_state.h"
#include "lang/edition.h"
#include "ui/dialog.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace editor {

uint16_t RunEditorSetDialog(uint16_t resource, uint8_t* data) {
  if (!ui::PushMemorySource(lang::EditorSet())) {
    ui::Beep();
    return ui::keys::Esc;
  }
  ui::ScrSwapColours();
  ui::Dialog* dialog = ui::DialogOpen(resource);
  if (dialog == nullptr) {
    ui::ScrSwapColours();
    ui::PopSource();
    ui::ReportError(ui::kErrorNoMemory);
    return ui::keys::Esc;
  }
  const uint16_t key = ui::DialogRun(dialog, data, nullptr);
  ui::DialogClose(dialog);
  ui::ScrSwapColours();
  ui::PopSource();
  return key;
}

}  // namespace editor
