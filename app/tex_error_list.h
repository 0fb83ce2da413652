#pragma once
// The list of the last TeX run's errors and warnings (Shift+F7): errors
// first, then warnings, each as "file:line: message"; choosing one goes to
// its place as the error key does. Until a run has been read, the logs of
// the tools' file are.
#include "app/command_loop.h"

namespace app {

// Main set resource of the list dialog.
inline constexpr uint16_t kTexMessagesResource = 30;

// The line the list shows for `entry`, cut to `room`.
void TexEntryLine(const TexErrorEntry& entry, char* out, std::size_t room);

void TexErrorListCommand(CommandLoop& loop);

}  // namespace app
