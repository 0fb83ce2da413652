// Every dialog and menu that can be open while the terminal shrinks, run in
// the whole program: it is brought into view at once, Esc still closes it
// and the main screen is then laid out for the new size; a request to end
// that comes while it is open still leaves the copy of the modified text.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
using namespace ui::keys;

// A program that asks for the terminal's size again and again without
// ever waiting spins: the run is aborted instead of hanging the test.
class SpinGuardBackend : public host::HeadlessBackend {
 public:
  explicit SpinGuardBackend(Options options) : HeadlessBackend(options) {}
  host::ScreenGeometry Geometry() override {
    if (++asksWithoutWait_ > kMostAsks) {
      std::fprintf(stderr, "the program asks for the terminal size without ever waiting\n");
      std::abort();
    }
    return HeadlessBackend::Geometry();
  }
  void Collect(std::vector<host::InputEvent>& out, uint32_t timeoutTicks) override {
    asksWithoutWait_ = 0;
    HeadlessBackend::Collect(out, timeoutTicks);
  }

 private:
  static constexpr int kMostAsks = 100000;
  int asksWithoutWait_ = 0;
};

constexpr int kTallRows = 50;
constexpr int kShortRows = 24;

// Esc closes each of them.
struct Case {
  const char* name;
  std::vector<uint16_t> open;  // keys (codes) that open it from the text
  const char* shown;           // a text that shows it is open and in view
};

const Case kCases[] = {
    {"file selection", {F3}, "Load"},
    {"TeX environment, an editor window", {AltO, 't'}, "TeX Environment"},
    {"TeX environment with its buttons focused", {AltO, 't', ShiftTab}, "Environment for TeX"},
    {"menu definition, a list", {AltO, 'o'}, "Menu-Definition"},
    {"editor options", {AltO, 'e'}, "Editor Options"},
    {"macro management", {AltF1}, "Makro Management"},
    {"help page", {AltH, 'c'}, "Cursor Movement"},
    {"search and replace", {CtrlQ, CtrlF}, "Search and Replace"},
    {"a pull-down menu", {AltF}, "Quit"},
    {"a message box", {AltP, 's'}, "You defined no patterns."},
    {"key word search", {AltA, 's'}, "Scan files"},
    {"select text, a list", {AltA, Down, Enter}, "Select Text"},
};

// In a working directory that holds a key word search's result, for the
// list of the texts found.
void Script(host::HeadlessBackend& backend, const Case& c) {
  testsupport::WriteFile("Velkrum.FND", std::string("paper.tex\n"));
  backend.Text("word");
  for (uint16_t key : c.open) backend.Key(Stroke(key));
  backend.Wait(1);
  backend.Resize(kShortRows, 80);
  backend.Wait(1);
}

int RunTheProgram(host::HeadlessBackend& backend) {
  const char* argv[] = {"velkrum-en"};
  host::PcInit(backend);
  const int status = RunProgram(1, argv);
  host::PcShutdown();
  return status;
}

TEST(DialogResizeTest, AnOpenDialogComesIntoViewAndStillCloses) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDirectory scratch("dialog-resize", {});
    SpinGuardBackend backend({kTallRows, 80});
    Script(backend, c);
    std::vector<std::string> screens;
    std::vector<int> rows;
    backend.OnScriptExhausted([&](host::HeadlessBackend& b) {
      screens.push_back(b.ScreenText());
      rows.push_back(b.Shown().rows);
      if (screens.size() == 1) {
        b.Key(Stroke(Esc));
        b.Text("z");
        return;
      }
      b.Key(AltX);
      b.Key(Stroke('t'));
      b.Key(Stroke(Esc));
    });
    EXPECT_EQ(RunTheProgram(backend), 0);
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(rows[0], kShortRows);
    EXPECT_NE(screens[0].find(c.shown), std::string::npos) << screens[0];
    EXPECT_EQ(rows[1], kShortRows);
    EXPECT_NE(screens[1].find("wordz"), std::string::npos) << screens[1];
  }
}

TEST(DialogResizeTest, AnEndRequestInADialogAfterAResizeStillWritesTheCopy) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDirectory scratch("dialog-resize-end", {});
    EXPECT_EXIT(
        {
          SpinGuardBackend backend({kTallRows, 80});
          Script(backend, c);
          backend.EndRequest(SIGTERM);
          RunTheProgram(backend);
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EQ(testsupport::ReadFile("Noname.TEX.save"), "word");
  }
}

}  // namespace
}  // namespace app
