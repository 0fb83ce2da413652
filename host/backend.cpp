/*
 * Runs a child by default from a copy with handOver cleared, so it never gets the terminal.
 */
#include "host/backend.h"

#include "host/child_process.h"

namespace host {

int Backend::RunChild(const ChildProgram& child) {
  ChildProgram detached = child;
  detached.handOver = false;
  return RunChildProcess(detached, -1);
}

}  // namespace host
