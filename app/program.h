#pragma once
// The whole program on whatever backend the PC was put on: start-up, the
// command loop and the exit sequence. main() runs it on the terminal; the
// scenario tests run it headless.

#include "app/command_loop.h"

namespace app {

// What the program holds while it runs; the scenario tests read the current
// text from here when their keys have run out.
struct ProgramState {
  CommandLoop loop;
};
ProgramState& Program();

// Returns the exit code: 0 after a normal run; 1 no usable screen or no
// memory at start-up, 2 mouse, 3 screen windows, 4 key sets.
int RunProgram();

}  // namespace app
