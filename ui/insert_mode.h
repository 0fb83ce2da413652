#pragma once
// Insert or overwrite: one mode for the whole program, shared by the text
// fields of dialogs and the editor, so that Ins toggles it everywhere.
namespace ui {

struct InsertModeState {
  bool on = true;
};

InsertModeState& InsertMode();
// Insert mode on, as at start-up.
void InsertModeInit();

}  // namespace ui
