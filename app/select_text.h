#pragma once
// Select text: the names the last key word search left in its result file,
// in the "Select Text" dialog; the chosen one is loaded into a window or
// shown with the TeX menu's first previewer.
#include <cstdint>

#include "app/settings.h"
#include "app/window_ring.h"

namespace app {

// Shows the chosen found text with the first Previewer entry of the TeX
// menu (nothing without one).
using ViewFoundText = void (*)(const Settings& settings, const char* name, uint8_t startupWindow);

// The list starts again at its first entry.
void SelectTextInit();

// Command 769. No result file, or one without names: "Could not find this
// key word.".
void SelectText(WindowRing& ring, const Settings& settings, uint8_t startupWindow,
                ViewFoundText view);

// The found name as a full path from the current directory; an open text
// whose name, taken the same way, is exactly that becomes current, else it
// is loaded into a new window, which is closed again when the file cannot
// be loaded.
void OpenFoundText(WindowRing& ring, const char* name, uint16_t capacity);

}  // namespace app
