#pragma once
// Runs a child process with fork and exec and waits for it.
#include "host/child_program.h"

namespace host {

// With `terminal` (a descriptor of the controlling terminal, -1 for none)
// and child.handOver, the child runs in a process group of its own in the
// terminal's foreground, so that the keyboard's signals reach it alone;
// the foreground comes back to the program afterwards. Every child starts
// with default signal dispositions, an empty signal mask and no descriptor
// besides 0, 1 and 2. While it runs, the program ignores SIGINT and SIGQUIT.
//
// A handed-over child that stops (Ctrl+Z): when a shell's job control
// stands behind the program, the program stops with it, as one job, and
// continues the child when it is continued itself (with the terminal only
// when the program was continued in the foreground); otherwise nobody
// could continue the program, so the child is continued at once.
//
// While the child runs, `meanwhile` is answered as soon as it is due; the
// wait for the child goes on after it.
int RunChildProcess(const ChildProgram& child, int terminal, const ChildWaitAnswer& meanwhile);

}  // namespace host
