#include "host/unfinished_file.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace host {
namespace {

// Plain storage: a signal handler reads it at any moment. `noted` is
// cleared before the name changes and set once it is whole, so a handler
// sees either a whole name or none.
struct UnfinishedFile {
  volatile sig_atomic_t noted = 0;
  char name[PATH_MAX];
};
UnfinishedFile g_unfinished;

}  // namespace

void NoteUnfinishedFile(const std::string& hostPath) {
  g_unfinished.noted = 0;
  // A name too long to keep cannot be removed later; the file is then as
  // safe as it was without the note.
  if (hostPath.size() >= sizeof g_unfinished.name) return;
  std::memcpy(g_unfinished.name, hostPath.c_str(), hostPath.size() + 1);
  g_unfinished.noted = 1;
}

void ForgetUnfinishedFile() {
  g_unfinished.noted = 0;
}

void RemoveUnfinishedFile() {
  if (!g_unfinished.noted) return;
  g_unfinished.noted = 0;
  unlink(g_unfinished.name);
}

}  // namespace host
