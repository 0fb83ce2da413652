#pragma once
// Where the program meets the macro module: the macro file named in the
// options is loaded at start-up, written by Save macros and, when the
// options ask for it, at the end of the run.
#include "app/settings.h"

namespace app {

// Hands the options' macro file name to the macro module and loads that
// file; a missing file is no macros, a damaged one is named with the line
// of the damage.
void LoadMacrosAtStartUp(const Settings& settings);
// Writes the macro file named in the options, reporting a failure; over a
// file that did not load whole only when the user confirms.
void SaveMacros(const Settings& settings);
// The same at the end of the run, leaving a file that did not load whole
// as it is.
void SaveMacrosAtExit(const Settings& settings);
// The Editor Options dialog; on Ok the macro module gets the new macro
// file name (the file is not read again).
void EditorOptionsCommand(Settings& settings);

}  // namespace app
