// Requests from outside to go to a place, as the whole program on the
// headless backend takes them: acted on between commands only, never inside
// a dialog, which they wait for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "tests/support/files.h"
#include "tests/support/key_strokes.h"
#include "tests/support/scratch_directory.h"
#include "ui/key_names.h"

namespace app {
namespace {

using testsupport::Stroke;

// What the program showed each time its script ran out.
struct Seen {
  std::string screen;
  std::string file;  // the current text's name
  uint16_t line;     // its cursor, from 0
  uint16_t column;
  int windows;
};

struct Step {
  std::vector<uint16_t> keys;               // typed first
  std::vector<host::GoToRequest> requests;  // then these arrive
};

class RemoteGoToTest : public ::testing::Test {
 protected:
  RemoteGoToTest() : scratch_("velkrum-remote-go-to", {}) {
    testsupport::WriteFile("A.TEX", "a\n");
    std::string lines;
    for (int i = 1; i <= 40; ++i) lines += "line " + std::to_string(i) + "\n";
    testsupport::WriteFile("FORTY.TEX", lines);
  }

  std::string Path(const std::string& name) const { return scratch_.Root().string() + "/" + name; }

  // Runs the program on `arguments` through the steps; after each step,
  // what it shows.
  std::vector<Seen> Run(std::vector<std::string> arguments, const std::vector<Step>& steps) {
    host::HeadlessBackend backend;
    std::vector<Seen> seen;
    std::size_t next = 0;
    const auto play = [&](host::HeadlessBackend& b) {
      for (const uint16_t key : steps[next].keys) b.Key(Stroke(key));
      for (const host::GoToRequest& request : steps[next].requests) b.GoTo(request);
      ++next;
    };
    backend.OnScriptExhausted([&](host::HeadlessBackend& b) {
      if (next > 0 && seen.size() < next) {
        const CommandLoop& loop = Program().loop;
        editor::EditWindow& text = *CurrentText(loop.ring);
        int windows = 0;
        const RingNode* node = loop.ring.current;
        do {
          ++windows;
          node = node->next;
        } while (node != loop.ring.current);
        seen.push_back({b.ScreenText(), text.fileName != nullptr ? text.fileName : "(none)",
                        text.cursor().line, text.cursor().column, windows});
      }
      if (next < steps.size()) {
        play(b);
        return;
      }
      b.Key(Stroke(ui::keys::Esc));
      b.Key(ui::keys::AltX);
    });
    arguments.insert(arguments.begin(), "velkrum-en");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    host::PcInit(backend);
    EXPECT_EQ(RunProgram(static_cast<int>(argv.size()), argv.data()), 0);
    host::PcShutdown();
    return seen;
  }

  testsupport::ScratchDirectory scratch_;
};

TEST_F(RemoteGoToTest, TheFileBecomesCurrentOnTheLine) {
  const std::string forty = testsupport::DosName(Path("FORTY.TEX"));
  const struct {
    const char* title;
    std::vector<std::string> arguments;
    host::GoToRequest request;
    std::string file;
    uint16_t line;
    uint16_t column;
    int windows;
  } cases[] = {
      {"loaded into a new window", {"A"}, {Path("FORTY.TEX"), 30, 1}, forty, 29, 0, 2},
      {"with its column", {"A"}, {Path("FORTY.TEX"), 12, 5}, forty, 11, 4, 2},
      {"past the end: the last line", {"A"}, {Path("FORTY.TEX"), 900, 1}, forty, 40, 0, 2},
      // The names are compared as the TeX error key compares them: in full
      // and without regard to case.
      {"the window that holds it", {"FORTY", "A"}, {Path("forty.tex"), 7, 1}, "FORTY.TEX", 6, 0, 2},
      {"by another way to it",
       {"FORTY", "A"},
       {Path("./x/../FORTY.TEX"), 7, 1},
       "FORTY.TEX",
       6,
       0,
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::vector<Seen> seen = Run(c.arguments, {{{}, {c.request}}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].file, c.file);
    EXPECT_EQ(seen[0].line, c.line);
    EXPECT_EQ(seen[0].column, c.column);
    EXPECT_EQ(seen[0].windows, c.windows);
    // Shown, not only moved to: the status line has the line.
    EXPECT_NE(seen[0].screen.find("Line  " + std::to_string(c.line + 1) + " "), std::string::npos)
        << seen[0].screen;
  }
}

TEST_F(RemoteGoToTest, ADialogIsNeverLeftForARequest) {
  const host::GoToRequest request{Path("FORTY.TEX"), 20, 1};
  const struct {
    const char* title;
    std::vector<uint16_t> opening;
    const char* dialogShows;
  } cases[] = {
      {"the file dialog", {ui::keys::AltF3}, "Filename:"},
      // A dialog with an editor window of its own, which waits as the main
      // screen's editor does.
      {"the TeX environment", {ui::keys::AltO, 't'}, "Environment for TeX"},
      {"a menu", {ui::keys::AltF}, "Main file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::vector<Seen> seen = Run({"A"}, {{c.opening, {request}}, {{ui::keys::Esc}, {}}});
    ASSERT_EQ(seen.size(), 2u);
    // Taken while the dialog waits, acted on once it has closed.
    EXPECT_NE(seen[0].screen.find(c.dialogShows), std::string::npos) << seen[0].screen;
    EXPECT_EQ(seen[0].screen.find("line 1"), std::string::npos) << seen[0].screen;
    EXPECT_EQ(seen[1].file, testsupport::DosName(Path("FORTY.TEX")));
    EXPECT_EQ(seen[1].line, 19);
    EXPECT_EQ(seen[1].screen.find(c.dialogShows), std::string::npos) << seen[1].screen;
  }
}

TEST_F(RemoteGoToTest, RequestsAreTakenInTheOrderTheyCame) {
  const std::vector<Seen> seen = Run(
      {"A"}, {{{}, {{Path("FORTY.TEX"), 3, 1}, {Path("A.TEX"), 1, 1}, {Path("FORTY.TEX"), 9, 1}}}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].file, testsupport::DosName(Path("FORTY.TEX")));
  EXPECT_EQ(seen[0].line, 8);
  EXPECT_EQ(seen[0].windows, 2);
}

TEST_F(RemoteGoToTest, AFileThatCannotBeLoadedLeavesTheTextAsItWas) {
  const std::vector<Seen> seen =
      Run({"A"}, {{{}, {{Path("MISSING.TEX"), 3, 1}}}, {{ui::keys::Enter}, {}}});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].screen.find("File not found."), std::string::npos) << seen[0].screen;
  EXPECT_EQ(seen[1].file, "A.TEX");
  EXPECT_EQ(seen[1].windows, 1);
}

}  // namespace
}  // namespace app
