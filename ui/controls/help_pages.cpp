#include "ui/controls/help_pages.h"

#include "ui/dialog.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace ui {

void ShowHelpPage(uint16_t resource) {
  ScrSwapColours();
  Dialog* dialog = DialogOpen(resource);
  if (dialog == nullptr) {
    ScrSwapColours();
    ReportError(kErrorNoMemory);
    return;
  }
  uint8_t button = 0;
  DialogRun(dialog, &button, nullptr);
  DialogClose(dialog);
  ScrSwapColours();
}

void ShowAbout() {
  ShowHelpPage(kAboutResource);
}

}  // namespace ui
