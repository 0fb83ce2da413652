#pragma once
// Finding a file the way DOS programs find their companions: in the
// current directory, else along PATH. The resource sets and the
// configuration file are both looked for so.

namespace ui {

// The name under which `name` can be opened for reading: the name itself,
// else each element of PATH followed by "\" and the name. Null when none
// opens. The result lives until the next call.
const char* FindOnPath(const char* name);

}  // namespace ui
