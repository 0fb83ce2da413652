#pragma once
// Where the program meets the macro module: the macro file named in the
// options is loaded at start-up, written by Save macros and, when the
// options ask for it, at the end of the run.
#include "app/settings.h"

namespace app {

// Hands the options' macro file name to the macro module and loads that
// file; what the load finds (nothing, a damaged file) is not reported.
void LoadMacrosAtStartUp(const Settings& settings);
// Writes the macro file named in the options, reporting a failure.
void SaveMacros(const Settings& settings);
// The Editor Options dialog; on Ok the macro module gets the new macro
// file name (the file is not read again).
void EditorOptionsCommand(Settings& settings);

}  // namespace app
