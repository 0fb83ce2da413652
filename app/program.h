#pragma once
// The whole program on whatever backend the PC was put on: start-up, the
// command loop and the exit sequence. main() runs it on the terminal; the
// scenario tests run it headless.

namespace app {

// Returns the exit code: 0 after a normal run; 1 no usable screen or no
// memory at start-up, 2 mouse, 3 screen windows, 4 key sets.
int RunProgram();

}  // namespace app
