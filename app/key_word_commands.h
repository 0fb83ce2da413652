#pragma once
// The key word search's commands where they meet the program runner and
// the TeX menu: the search runs its scan program through the runner, and
// View shows a found text with the TeX menu's first previewer.
#include <cstdint>

#include "app/command_loop.h"
#include "app/settings.h"

namespace app {

// Command 768: the search; when its program ran, Select text follows.
void KeyWordSearchCommand(CommandLoop& loop);
// Command 769.
void SelectTextCommand(CommandLoop& loop);

// View of Select Text: the first Previewer entry of the TeX menu, run on
// the found name; nothing without one.
void ViewWithPreviewer(const Settings& settings, const char* name, uint8_t startupWindow);

}  // namespace app
