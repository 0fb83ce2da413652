#pragma once
// The state the tools keep for a run of the program, back to how it starts:
// no TeX pull-down, the menu definition's list at its first entry.
namespace tools {

void ResetToolModules();

}  // namespace tools
