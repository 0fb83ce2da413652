#pragma once
// The allocation module: every allocation the program may survive failing
// goes through here, so that tests can make the n-th one fail.
#include <cstddef>

namespace host {

// Returns null when the memory cannot be had (or a test said so).
[[nodiscard]] void* MemAlloc(std::size_t bytes);
void MemFree(void* block);

// Test control: the n-th MemAlloc from now on fails (1 = the next one), and
// every one after it too when `sticky`; 0 turns failures off.
void MemFailAt(long n, bool sticky = false);
// Number of MemAlloc calls since the program (or the last MemResetCounters) began.
long MemAllocCount();
void MemResetCounters();

}  // namespace host
