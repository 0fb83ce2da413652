/*
 * Shows a help page as a modal dialog whose button result is ignored.
 */
#include "ui/controls/help_pages.h"

#include "ui/modal_dialog.h"

namespace ui {

void ShowHelpPage(uint16_t resource) {
  uint8_t button = 0;
  RunModalDialog(resource, &button);
}

void ShowAbout() {
  ShowHelpPage(kAboutResource);
}

}  // namespace ui
