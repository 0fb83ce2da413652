#pragma once
// Which file the tools work on. In this order: the main file chosen with
// File/Main file in this run, the main file the current text's magic
// comment names (app/tex_root_comment.h), the one remembered for the
// current text's folder (app/main_file_memory.h), the current text.
#include "app/command_loop.h"
#include "host/dos.h"

namespace app {

// The file for the tools, as a DOS name; empty when the current text has
// no name.
void ToolFileOf(const CommandLoop& loop, char (&file)[host::kDosPathSize]);

// File/Main file: the file selection dialog on the main file that applies
// now. Ok makes the chosen file the main file and remembers it for its
// folder; Cancel clears the choice and forgets the remembered one. The
// status line says which main file there is now.
void ChooseMainFileCommand(CommandLoop& loop);

}  // namespace app
