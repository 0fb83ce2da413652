#pragma once
// The one line that says how a tool run went: the tool's name and its
// outcome, "LaTeX: 2 errors, 1 warning, rerun needed", "View: velkrum-dvi-view
// not found", "Print: exit code 1", "BibTeX: done".
#include <cstddef>
#include <cstdint>

namespace tools {

struct ToolOutcome {
  const char* entryName;  // the menu text, '~' and the key column included
  const char* program;    // the program that was (or was not) found
  int result;             // the runner's result
  bool counted;           // a TeX kind: the logs' counts say how it went
  uint32_t errors;
  uint32_t warnings;
  bool rerun;
};

// The entry's menu text as a name: without the '~', the blanks around it,
// a leading "- " and the key written in its own column at the right end.
void ToolDisplayName(const char* entryName, char* out, std::size_t room);

// The line, in the edition's words, cut to `room`.
void ToolOutcomeText(const ToolOutcome& outcome, char* out, std::size_t room);

}  // namespace tools
