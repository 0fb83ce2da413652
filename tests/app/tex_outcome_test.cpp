/*
 * Each case overwrites one tool slot of the settings, runs it through RunToolCommand and compares
 * the status notice with the expected line. The child run is answered by a hook that returns the
 * case's exit code and, when the case has a log, writes it first. So the same path is checked for
 * missing programs, plain tools and TeX runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_loop.h"
#include "app/tex_commands.h"
#include "editor/status_notice.h"
#include "ring_test_support.h"

namespace app {
namespace {

using testing::RingTest;
using testing::WriteFile;

// Two errors, a warning that asks for another run, an undefined citation.
constexpr const char* kTroubledLog =
    "(./MAIN.tex\n"
    "./MAIN.tex:3: Undefined control sequence.\nl.3 \\foo\n\n"
    "./MAIN.tex:5: Missing $ inserted.\nl.5 x^2\n\n"
    "\nLaTeX Warning: Citation `knuth' on page 1 undefined on input line 7.\n\n"
    "\nLaTeX Warning: Label(s) may have changed. Rerun to get cross-references righ\nt.\n\n)\n";

// Each run ends with one line that says how it went, until the next key.
TEST_F(RingTest, EveryToolRunSaysHowItWent) {
  std::filesystem::create_directories(root_ / "bin");
  // The programs have to exist as executables on the PATH for a case to get past the lookup; what
  // the scripts hold doesn't matter, since the hook supplies the exit code.
  for (const char* name : {"probe", "latex"}) {
    const std::filesystem::path program = root_ / "bin" / name;
    std::ofstream(program) << "#!/bin/sh\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  setenv("PATH", (root_ / "bin").c_str(), 1);
  host::DosInit();
  WriteFile("MAIN.TEX", "text\r\n");
  Open(InWork("MAIN.TEX").c_str(), {"text"});
  struct Case {
    const char* what;
    const char* name;
    const char* program;
    const char* options;
    uint16_t flags;
    int exitCode;
    const char* log;
    const char* line;
  };
  // The notice takes its name from the menu text without marker, dash, key and padding: " - ~LaTeX
  // F7 " gives "LaTeX". A TeX run that exits with 1 shows the code only when the log has no errors
  // to explain it.
  const Case cases[] = {
      {"not found", " ~View          F8 ", "velkrum-no-viewer", "%1", tools::kToolOther, 0, "",
       "View: velkrum-no-viewer not found"},
      {"not found through the interpreter", " ~Print         F9 ", "COMMAND.COM",
       "/c velkrum-no-printer %1 > out", tools::kToolOther, 0, "",
       "Print: velkrum-no-printer not found"},
      {"exit 3", " Pro~be   ", "probe", "", tools::kToolOther, 3, "", "Probe: exit code 3"},
      {"success", " Pro~be   ", "probe", "", tools::kToolOther, 0, "", "Probe: done"},
      {"TeX with 2 errors and a rerun warning", " - ~LaTeX       F7 ", "latex", "", tools::kToolTeX,
       1, kTroubledLog, "LaTeX: 2 errors, 2 warnings, rerun needed"},
      {"TeX without trouble", " - ~LaTeX       F7 ", "latex", "", tools::kToolTeX, 0,
       "(./MAIN.tex)\n", "LaTeX: 0 errors, 0 warnings"},
      {"TeX that failed before writing a log", " - ~LaTeX       F7 ", "latex", "", tools::kToolTeX,
       1, "", "LaTeX: 0 errors, 0 warnings, exit code 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a case with an empty log would find the log of the case before it.
    std::filesystem::remove(root_ / "work" / "MAIN.log");
    backend_.OnChildRun([&](const host::ChildProgram&) {
      if (c.log[0] != '\0') WriteFile("MAIN.log", c.log);
      return c.exitCode;
    });
    editor::ClearStatusNotice();
    ToolEntry& entry = settings_->tools.entries[1];
    std::strcpy(entry.name, c.name);
    std::strcpy(entry.program, c.program);
    std::strcpy(entry.options, c.options);
    entry.flags = c.flags;
    CommandLoop loop;
    loop.ring = ring_;
    loop.settings = settings_;
    // The offset must match the index of the entry filled in above.
    loop.command = kCmdFirstTool + 1;
    RunToolCommand(loop);
    ASSERT_NE(editor::StatusNotice(), nullptr);
    EXPECT_STREQ(editor::StatusNotice(), c.line);
  }
}

}  // namespace
}  // namespace app
