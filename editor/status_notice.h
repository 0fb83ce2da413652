#pragma once
// A line the status line shows in place of its labels and numbers until the
// next key reaches the editor: how a tool run went, which main file was
// chosen. It tells and asks nothing, so the user's flow goes on.
namespace editor {

inline constexpr int kStatusNoticeSize = 81;  // a row of the narrowest screen

// Shows a copy of `text` (code page 437; cut to the room) from the next
// drawing of the status line on.
void ShowStatusNotice(const char* text);
void ClearStatusNotice();
// The notice shown, or null.
const char* StatusNotice();

}  // namespace editor
