/*
 * Ties a dialog's colour swap and pushed source to an object's lifetime, so the destructor undoes
 * only what is still in effect; the run functions fetch their key before that happens.
 */
#include "ui/modal_dialog.h"

#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace ui {

SwappedColours::SwappedColours() {
  ScrSwapColours();
}

SwappedColours::~SwappedColours() {
  ScrSwapColours();
}

ModalDialog::ModalDialog(uint16_t resource) {
  Open(resource);
}

ModalDialog::ModalDialog(uint16_t resource, lang::SetImage set) {
  if (!PushMemorySource(set)) {
    Beep();
    return;
  }
  pushedSet_ = true;
  Open(resource);
}

void ModalDialog::Open(uint16_t resource) {
  ScrSwapColours();
  dialog_ = DialogOpen(resource);
  if (dialog_ != nullptr) return;
  // This precedes the report because MessageBox swaps the colours itself, and a second swap would
  // cancel this one.
  ScrSwapColours();
  // The set goes before the report, which pushes the set of its own texts.
  if (pushedSet_) PopSource();
  // Otherwise the destructor would pop again and remove a source pushed before this object.
  pushedSet_ = false;
  ReportError(kErrorNoMemory);
}

ModalDialog::~ModalDialog() {
  // A null dialog means the colours are already back.
  if (dialog_ != nullptr) {
    DialogClose(dialog_);
    ScrSwapColours();
  }
  if (pushedSet_) PopSource();
}

uint16_t RunModalDialog(uint16_t resource, uint8_t* data, DialogCallback callback) {
  ModalDialog dialog(resource);
  return dialog ? dialog.Run(data, callback) : keys::Esc;
}

uint16_t RunModalDialog(uint16_t resource, lang::SetImage set, uint8_t* data,
                        DialogCallback callback) {
  ModalDialog dialog(resource, set);
  return dialog ? dialog.Run(data, callback) : keys::Esc;
}

}  // namespace ui
