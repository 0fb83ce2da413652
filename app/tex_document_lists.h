#pragma once
// The lists that know the whole document: its outline (Shift+F8), sections
// and labels of every source with file and line, choosing one goes there;
// and at a \ref{ or \cite{ (Shift+F9) its labels or its .bib keys, choosing
// one inserts it. Sources open in a window are read from the window.
#include "app/command_loop.h"

namespace app {

// Main set resources of the two list dialogs.
inline constexpr uint16_t kTexOutlineResource = 32;
inline constexpr uint16_t kTexReferencesResource = 33;

void TexOutlineCommand(CommandLoop& loop);
void TexReferenceCommand(CommandLoop& loop);

}  // namespace app
