#pragma once
// The TeX pull-down of the menu bar, built from the tool table: item i is
// entry i, enabled unless it is a separator or label line, its hot letter
// the character after the first '~' of the name (which is removed), else
// the first character.
#include "tools/tool_table.h"

namespace tools {

// Releases the pull-down built before (if any) and builds one for `table`.
// Null when the table is empty or memory ran out; the TeX menu then has no
// items, and what was allocated is released by the next build.
void** BuildTexPullDown(const ToolTable& table);
// The pull-down built last (null before the first build, and for an empty
// table), to be put into a main screen opened anew.
void** TexPullDown();
// Releases the pull-down; the program's end, and every test's start.
void FreeTexPullDown();

}  // namespace tools
