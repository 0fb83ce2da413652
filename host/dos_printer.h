#pragma once
// The printer device "prn" of DosOpen.
#include <cstdio>

namespace host {

// A stream into a pipe to `lpr` (see DosOpen); null for a reading mode or
// when lpr is not on the host PATH or cannot be started.
[[nodiscard]] std::FILE* OpenPrinter(const char* mode);

}  // namespace host
