#pragma once
// The editor's modules started and stopped as one, after the user
// interface's (ui/ui_startup.h): the program and the editor fixtures both
// go through here.

namespace editor {

// The editor window's control class registered (after InitControlClasses),
// and the editor window, the editor state, the restore buffer, the
// clipboard and the block file name back to their initial state; ^K^R and
// ^K^W choose their file with ui::FileSelectDialog.
void ResetEditorModules();
// Releases what the editor modules hold at the end of a run.
void StopEditorModules();

}  // namespace editor
