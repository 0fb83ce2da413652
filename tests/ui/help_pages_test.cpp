/*
 * Opens each help page and the about box on the headless backend and checks what they show while
 * they wait, which input ends them and what the screen looks like afterwards. A page call returns
 * only once the page has ended, so the tests pass their checks and the ending input to Show as a
 * callback, which the backend runs when the queued input is used up. Page contents are compared
 * with golden files, colours and cells with copies taken before the page opened.
 */
#include "ui/controls/help_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "golden_screen.h"
#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "host/video_state.h"
#include "lang/edition.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "ui/control_class.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

using testsupport::Stroke;

// The main set on a dotted screen, as the command loop shows the pages.
class HelpPagesTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    // An ASSERT that fails in the base SetUp only leaves that function, so its failure has to be
    // looked for here before the screen is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PushMemorySource(lang::MainSet()));
    // Dots instead of blanks, so that a page which does not put back the cells it covered shows up
    // when the screens are compared.
    for (uint8_t row = 0; row < 25; ++row) ScrFillChar('.', 0, row, 80, 0x07, kScrAbsolute);
  }
  // Shows the page; `answer` ends it when it waits, the second wait fails.
  void Show(uint16_t resource, const std::function<void(host::HeadlessBackend&)>& answer) {
    // The page waits inside the call at the end, so the callback has to be in place first. If the
    // answer does not end the page, the callback comes a second time, records the failure and
    // sends Esc to let the run go on.
    int waits = 0;
    backend_.OnScriptExhausted([&](host::HeadlessBackend& backend) {
      if (++waits == 1) {
        answer(backend);
        return;
      }
      ADD_FAILURE() << "the page " << resource << " did not end";
      backend.Key(Stroke(keys::Esc));
    });
    // The about box has an entry function of its own; kAboutResource in a table selects it.
    if (resource == kAboutResource) {
      ShowAbout();
    } else {
      ShowHelpPage(resource);
    }
  }

  // Copies the cells out of the live buffer, so the result keeps its contents while pages draw
  // over the screen.
  static std::vector<uint16_t> VideoCells() {
    const ScreenState& screen = Screen();
    return {screen.video, screen.video + screen.rows * screen.columns};
  }
};

// The title and first line are also checked in the live window, so rewriting the golden files
// cannot hide a wrong text there. A null firstLine skips that check.
struct Page {
  uint16_t resource;
  const char* golden;
  const char* title;
  const char* firstLine;  // as written in code page 437
};
constexpr Page kPages[] = {
    {kHelpCursorMovement, "help_cursor_movement.txt", "Cursor Movement",
     "\x18\x19\x1A\x1B  - as usual                  ^\x1A\x1B    - next/previous word"},
    {kHelpDelete, "help_delete.txt", "Delete",
     "\x11--- - delete left character       ^\x11--- - delete line (or ^Y)"},
    {kHelpBlockCommands, "help_block_commands.txt", "Block Commands",
     "^K^B - mark beginning of block     ^K^K - mark end of block"},
    {kHelpOther, "help_other.txt", "Other",
     "Insert - toggle overwrite mode       ^Q^G - jump to line #"},
    {kHelpCommandLine, "help_command_line.txt", "Command Line Parameters",
     "Command Line Parameters:"},
    {kAboutResource, "about.txt", "Information", nullptr},
};

// Each page as the user sees it, drawn in the exchanged colours (text in
// the highlight attribute); the colours and the screen come back after.
TEST_F(HelpPagesTest, PagesMatchTheGoldenScreens) {
  // Taken once before the loop: the pages run one after another on the same screen, and each has
  // to return to this one state.
  const ColourScheme before = Screen().scheme;
  const std::vector<uint16_t> screenBefore = VideoCells();
  for (const Page& page : kPages) {
    host::VideoState shown;
    Show(page.resource, [&](host::HeadlessBackend& backend) {
      // Checked and copied here because the window is gone when Show returns.
      shown = backend.Shown();
      const ScreenWindow& window = *Windows().current;
      EXPECT_STREQ(window.title, page.title);
      if (page.firstLine != nullptr) {
        // In code page 437 one byte is one cell, so the byte length is also the number of columns
        // to read.
        const std::size_t length = std::strlen(page.firstLine);
        std::string line;
        for (std::size_t i = 0; i < length; ++i) {
          line += static_cast<char>(backend.CharAt(window.row + 1, window.column + 1 + int(i)));
        }
        EXPECT_EQ(line, page.firstLine) << page.title;
      }
      // Compared with the saved scheme, since the current one is exchanged while the page is open.
      EXPECT_EQ(backend.AttributeAt(window.row + 1, window.column + 1), before.highlight)
          << page.title;
      backend.Key(Stroke(keys::Enter));
    });
    ExpectGoldenScreen(page.golden, GoldenScreenText(shown));
    EXPECT_EQ(std::memcmp(&Screen().scheme, &before, sizeof before), 0) << page.title;
    EXPECT_EQ(VideoCells(), screenBefore) << page.title;
  }
}

// Enter, Esc, Space, the Alt letter or a click on the button end a page.
TEST_F(HelpPagesTest, EndingKeys) {
  struct Case {
    uint16_t resource;
    std::function<void(host::HeadlessBackend&)> answer;
  };
  // Looks for the label row by row and clicks the second cell of the first match, which is the O
  // of " Ok ". The label is captured by copy because the returned function outlives the argument.
  const auto clickOn = [](const std::string& label) {
    return [label](host::HeadlessBackend& backend) {
      for (int row = 0; row < 25; ++row) {
        for (int column = 0; column + int(label.size()) <= 80; ++column) {
          std::string cells;
          for (std::size_t i = 0; i < label.size(); ++i) {
            cells += static_cast<char>(backend.CharAt(row, column + int(i)));
          }
          if (cells != label) continue;
          backend.Mouse(kMouseLeftButton, static_cast<uint8_t>(column + 1),
                        static_cast<uint8_t>(row));
          // No button down: the release that completes the click.
          backend.Mouse(0, static_cast<uint8_t>(column + 1), static_cast<uint8_t>(row));
          return;
        }
      }
      ADD_FAILURE() << label << " not on screen:\n" << backend.ScreenText();
    };
  };
  const auto key = [](uint16_t code) {
    return [code](host::HeadlessBackend& backend) { backend.Key(code); };
  };
  const Case cases[] = {
      {kHelpDelete, key(Stroke(keys::Enter))},    {kHelpDelete, key(Stroke(keys::Esc))},
      {kHelpDelete, key(Stroke(keys::Space))},    {kHelpDelete, key(keys::AltO)},
      {kHelpCommandLine, clickOn(" Ok ")},        {kAboutResource, key(keys::AltC)},
      {kAboutResource, key(Stroke(keys::Space))},
  };
  for (const Case& c : cases) {
    Show(c.resource, c.answer);
    // Input left over, such as the release of a click, would otherwise reach the page of the next
    // case.
    EXPECT_TRUE(backend_.ScriptDone()) << c.resource;
  }
}

// A page that cannot be opened: the colours come back first, then the
// lack of memory is reported.
TEST_F(HelpPagesTest, PageThatCannotBeOpenedIsReported) {
  const ColourScheme before = Screen().scheme;
  // Makes the allocation for the page fail. The one wait that follows is that of the message, so
  // the callback answers the message, and the title "Other" must not be on the screen.
  host::MemFailAt(1);
  Show(kHelpOther, [&](host::HeadlessBackend& backend) {
    EXPECT_NE(backend.ScreenText().find("Not enough memory."), std::string::npos);
    EXPECT_EQ(backend.ScreenText().find("Other"), std::string::npos);
    backend.Key(Stroke(keys::Enter));
  });
  EXPECT_EQ(std::memcmp(&Screen().scheme, &before, sizeof before), 0);
}

}  // namespace
}  // namespace ui
