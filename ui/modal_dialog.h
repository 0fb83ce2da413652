#pragma once
// A dialog shown in front of everything: the colours swapped while it is
// open, resource n opened from the top source (or from a set pushed for its
// time), and on any failure everything undone and the user told. Every
// modal dialog goes through ModalDialog, so none can leave the colours
// swapped or a source pushed behind it.
#include <cstdint>

#include "lang/edition.h"
#include "ui/dialog.h"

namespace ui {

// The screen's colour pairs swapped for the lifetime of the object: a modal
// window is drawn in the swapped colours and closed before they swap back.
class SwappedColours {
 public:
  SwappedColours();
  ~SwappedColours();
  SwappedColours(const SwappedColours&) = delete;
  SwappedColours& operator=(const SwappedColours&) = delete;
};

class ModalDialog {
 public:
  // Swaps the colours and opens `resource` from the top source. When it
  // cannot be opened, the colours are swapped back and "no memory" is
  // reported; the object is then false.
  explicit ModalDialog(uint16_t resource);
  // The same with `set` pushed first and popped after the close. When the
  // set cannot be pushed, the computer beeps and nothing else happens.
  ModalDialog(uint16_t resource, lang::SetImage set);
  // Closes the dialog, swaps the colours back, pops the set it pushed.
  ~ModalDialog();
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  explicit operator bool() const { return dialog_ != nullptr; }
  Dialog& dialog() { return *dialog_; }
  uint16_t Run(uint8_t* data, DialogCallback callback = nullptr) {
    return DialogRun(dialog_, data, callback);
  }

 private:
  void Open(uint16_t resource);

  Dialog* dialog_ = nullptr;
  bool pushedSet_ = false;
};

// One run of a modal dialog: the key that ended it, or Esc when it could not
// be opened (the failure is reported): nothing was answered.
uint16_t RunModalDialog(uint16_t resource, uint8_t* data, DialogCallback callback = nullptr);
uint16_t RunModalDialog(uint16_t resource, lang::SetImage set, uint8_t* data,
                        DialogCallback callback = nullptr);

}  // namespace ui
