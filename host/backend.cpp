/*
 * Runs the child from a copy marked as not handed over, without a terminal descriptor.
 */
#include "host/backend.h"

#include "host/child_process.h"

namespace host {

int Backend::RunChild(const ChildProgram& child, const ChildWaitAnswer& meanwhile) {
  ChildProgram detached = child;
  detached.handOver = false;
  return RunChildProcess(detached, -1, meanwhile);
}

}  // namespace host
