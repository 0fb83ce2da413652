#pragma once
// The commands of the TeX menu and of the Options menu that start programs
// or concern the tools: tool entries, OS-Window, OS-Shell, View log, the
// TeX environment and the TeX menu's definition.
#include "app/command_loop.h"

namespace app {

// Builds the TeX pull-down from the tool table and puts it into the main
// screen's menu bar (start-up, and after the menu definition).
void InstallTexMenu(CommandLoop& loop);
// Puts the pull-down built last into the main screen's menu bar (a main
// screen opened anew after a resize).
void AttachTexMenu(CommandLoop& loop);
// The exit keys and characters of the tool entries' hot keys: added before
// each run of the main screen, removed after it.
void RegisterToolHotKeys(const CommandLoop& loop, bool add);
// The command of the first tool entry whose hot key is `lastKey`, or none
// (false).
bool ToolCommandForKey(const CommandLoop& loop, uint16_t lastKey, CommandCode* command);

// Command 1024 + i: saves the current text first when the entry asks for
// it, then runs the entry on the main file or the current text's file.
void RunToolCommand(CommandLoop& loop);
// Ctrl+F7: the next error of the last TeX run, shown in its text.
void NextTexErrorCommand(CommandLoop& loop);
void OsWindow(CommandLoop& loop);        // 1280
void OsShell(CommandLoop& loop);         // 1281
void ViewLog(CommandLoop& loop);         // 1282
void TexEnvironment(CommandLoop& loop);  // 1284
void TexOptions(CommandLoop& loop);      // 1285

// Main set resource of the TeX Environment dialog.
inline constexpr uint16_t kTexEnvironmentResource = 15;

}  // namespace app
