#pragma once
// DOS file services on the host file system. Drive C: is the host root and
// a path without a drive is on C:; the current directory of C: is the
// process's working directory. '\' and '/' both separate components, and a
// name that does not exist as written is matched against its directory
// without regard to case, as DOS would find it.
#include <cstdio>

namespace host {

// Forgets the converted environment strings.
void DosInit();

// Opens a file by its DOS name with an fopen mode. Null for any drive but C:
// or when the file cannot be opened. A new file is created with the name as
// given.
std::FILE* DosOpen(const char* dosPath, const char* mode);

// The environment as the program sees it: the host's, with the path lists
// PATH, TMP and TEMP in DOS form ("/usr/bin:/bin" is "C:\usr\bin;C:\bin").
// Null when the variable is not set. A converted value lives until the next
// call for the same variable.
const char* DosGetEnv(const char* name);

}  // namespace host
