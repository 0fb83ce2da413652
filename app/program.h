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

// Runs the program with the host's arguments (arguments[0] is the program
// itself). Returns the exit code: 0 after a normal run; 1 no usable screen
// or no memory at start-up, 2 mouse, 3 screen windows, 4 key sets. With the
// one argument --keys it prints the key listing (app/key_listing.h) on
// standard output and starts nothing: 0, or 1 when it cannot be written.
// The texts open at the end are not given back (the process ends, and
// giving back a long text line by line only delays that); they stay in the
// program state until ReleaseProgramTexts, which the next run calls first.
// With `listen`, a running Velkrum can be told where to go (app/remote_call.h)
// until the run ends; the tests' runs never listen.
int RunProgram(int count = 0, const char* const* arguments = nullptr, bool listen = false);

// Gives back the texts a finished run left.
void ReleaseProgramTexts();

}  // namespace app
