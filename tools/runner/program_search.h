#pragma once
// Where a program named in DOS terms is on the host.
#include <string>

namespace tools {

// The DOS search: a name with an extension is tested as it is, one without
// as NAME.COM, then NAME.EXE; a bare name is then looked for in each
// directory of PATH. The name, with its extension, holds at most 80
// characters. Then, when DOS finds nothing, the host's own search
// (host::FindHostProgram). The host path of the program, or false.
bool FindProgram(const char* name, std::string* hostPath);

}  // namespace tools
