#include "host/memory.h"

#include <cstdlib>

namespace host {
namespace {

struct MemoryState {
  long calls = 0;
  long failAt = 0;  // call number that fails; 0 = none
  bool sticky = false;
};
MemoryState g_memory;

}  // namespace

void* MemAlloc(std::size_t bytes) {
  ++g_memory.calls;
  if (g_memory.failAt != 0 &&
      (g_memory.calls == g_memory.failAt || (g_memory.sticky && g_memory.calls > g_memory.failAt))) {
    return nullptr;
  }
  // A zero-byte request still gets a block of its own, as the callers free
  // whatever they were given.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void MemFree(void* block) { std::free(block); }

void MemFailAt(long n, bool sticky) {
  g_memory.failAt = n == 0 ? 0 : g_memory.calls + n;
  g_memory.sticky = sticky;
}

long MemAllocCount() { return g_memory.calls; }

void MemResetCounters() { g_memory = MemoryState{}; }

}  // namespace host
