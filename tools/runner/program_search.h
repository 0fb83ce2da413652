#pragma once
// Where a program named in DOS terms is on the host.
#include <string>

namespace tools {

// The DOS search: a name with an extension is tested as it is, one without
// as NAME.COM, then NAME.EXE. A name with a drive or folder is tested where
// it says; a bare name is looked for in each directory of PATH that is
// named from the root, never in the working folder. The name, with its
// extension, holds at most 80 characters. Then, when DOS finds nothing, the
// host's own search (host::FindHostProgram). The host path of the program,
// or false.
bool FindProgram(const char* name, std::string* hostPath);

}  // namespace tools
