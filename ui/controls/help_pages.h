#pragma once
// The Help pull-down's pages of key commands and command-line options, and
// the About box: dialogs of the main set made of static texts and one
// button.
#include <cstdint>

namespace ui {

// Resources of the main set.
enum HelpResource : uint16_t {
  kHelpCursorMovement = 6,
  kHelpDelete = 7,
  kHelpBlockCommands = 8,
  kHelpOther = 9,
  kHelpCommandLine = 10,
  kAboutResource = 11,
};

// Shows the page until Enter, Esc, Space, the button or its Alt letter ends
// it. When the page cannot be opened, "Not enough memory." is reported.
void ShowHelpPage(uint16_t resource);
void ShowAbout();

}  // namespace ui
