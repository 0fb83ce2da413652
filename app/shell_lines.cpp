/*
 * Builds the shell lines from the edition's text patterns, with FillIn putting the run's values
 * into them. The problem and emergency lines start with the program name, the size request does
 * not. Nothing is printed here; the caller gets the finished string.
 */
#include "app/shell_lines.h"

#include <cstring>

#include "lang/edition.h"

namespace app {

std::string FillIn(const char* pattern, std::initializer_list<std::string> values) {
  std::string out;
  const std::string* value = values.begin();
  for (const char* p = pattern; *p != '\0'; ++p) {
    // Values are not scanned again, so a file name holding "{}" stays whole. When the values run
    // out, further "{}" are copied as they stand: "{} x {}" with only 80 gives "80 x {}".
    if (p[0] == '{' && p[1] == '}' && value != values.end()) {
      out += *value++;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string ScreenProblemLine(const host::ScreenGeometry& geometry) {
  const lang::ShellTexts& words = lang::Shell();
  std::string reason;
  switch (geometry.problem) {
    case host::ScreenProblem::kNoTerminal:
      reason = words.needsTerminal;
      break;
    case host::ScreenProblem::kCannotPlaceCursor:
      reason = FillIn(words.needsCursorTerminal, {geometry.term});
      break;
    case host::ScreenProblem::kTooSmall:
    case host::ScreenProblem::kNone:
      reason =
          FillIn(words.needsSize,
                 {std::to_string(host::kMinScreenColumns), std::to_string(host::kMinScreenRows),
                  std::to_string(geometry.terminalColumns), std::to_string(geometry.terminalRows)});
      break;
  }
  return std::string(lang::ProgramName()) + ": " + reason;
}

std::string SizeRequestLine() {
  return FillIn(lang::Shell().enlarge,
                {std::to_string(host::kMinScreenColumns), std::to_string(host::kMinScreenRows)});
}

std::string EmergencyCopyLine(const std::string& file, const std::string& copy) {
  return std::string(lang::ProgramName()) + ": " +
         FillIn(lang::Shell().emergencyCopyKept, {file, copy});
}

}  // namespace app
