/*
 * Runs the go-to dialog with scripted answers and checks where the cursor ends up and which
 * messages appear. Typed input comes from the backend's script; once that runs out, a callback
 * looks at the screen, notes what it shows and presses Enter, so no dialog or message box is left
 * waiting.
 */
#include "editor/go_to.h"

#include <string>
#include <vector>

#include "tests/editor/editing_fixture.h"
#include "tests/support/key_strokes.h"
#include "ui/controls/number_field.h"
#include "ui/key_names.h"
#include "ui/message_box.h"

namespace editor {
namespace {

using testsupport::Stroke;

// Answers each message box with Enter and notes which of the two go-to
// messages it showed.
class GoToTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    ui::RegisterNumberFieldClasses();
    backend_.OnScriptExhausted([this](host::HeadlessBackend& backend) {
      const std::string screen = backend.ScreenText();
      if (screen.find("Invalid column number.") != std::string::npos) {
        reports_.push_back(ui::kErrorInvalidColumn);
      } else if (screen.find("Invalid row number.") != std::string::npos) {
        reports_.push_back(ui::kErrorInvalidRow);
      } else {
        // A screen with neither message is the dialog itself, kept for the test that checks its
        // layout.
        shown_ = screen;
      }
      backend.Key(Stroke(ui::keys::Enter));
    });
  }

  std::vector<int> reports_;
  std::string shown_;
};

struct GoToCase {
  const char* row;  // typed into the fields, which clear on the first character
  const char* column;
  TextPosition expected;
  std::vector<int> reports;
};

TEST_F(GoToTest, MovesToValidRowsAndColumns) {
  const GoToCase cases[] = {
      {"1", "1", {0, 0}, {}},
      {"10", "7", {6, 9}, {}},
      {"5", "200", {199, 4}, {}},  // past the line's end
      {"3", "65521", {65520, 2}, {}},
      {"3", "65522", {5, 2}, {ui::kErrorInvalidColumn}},
      {"5", "0", {5, 4}, {ui::kErrorInvalidColumn}},  // the row still applies
      {"0", "8", {7, 6}, {ui::kErrorInvalidRow}},     // the column already did
      {"11", "8", {7, 6}, {ui::kErrorInvalidRow}},
      {"0", "0", {5, 6}, {ui::kErrorInvalidColumn, ui::kErrorInvalidRow}},
  };
  for (const GoToCase& c : cases) {
    SCOPED_TRACE(std::string(c.row) + ", " + c.column);
    Load(Lines(10, "abcdefgh"), {5, 6});
    reports_.clear();
    backend_.Text(c.row);
    backend_.Key(Stroke(ui::keys::Tab));
    backend_.Text(c.column);
    backend_.Key(ui::keys::AltO);
    GoToRowAndColumn(Window());
    // Shows that the dialog took all the scripted keys.
    EXPECT_TRUE(backend_.ScriptDone());
    EXPECT_EQ(Cursor(), c.expected);
    EXPECT_EQ(reports_, c.reports);
  }
}

TEST_F(GoToTest, ShowsTheCursorCountedFromOne) {
  Load(Lines(300, "x"), {41, 299}, 300);
  GoToRowAndColumn(Window());
  EXPECT_NE(shown_.find("Goto - Row   : 300__"), std::string::npos) << shown_;
  EXPECT_NE(shown_.find("     - Column: 42___"), std::string::npos) << shown_;
  EXPECT_NE(shown_.find(" Ok "), std::string::npos);
  EXPECT_NE(shown_.find(" Cancel "), std::string::npos);
  EXPECT_EQ(Cursor(), (TextPosition{41, 299}));  // Enter takes the values as they are
}

TEST_F(GoToTest, CancelMovesNothing) {
  for (const uint16_t key : {Stroke(ui::keys::Esc), ui::keys::AltC}) {
    Load(Lines(10, "abc"), {1, 2});
    reports_.clear();
    // Row 0 is invalid, so a message would show that a cancelled dialog had still checked its
    // fields.
    backend_.Text("0");
    backend_.Key(key);
    GoToRowAndColumn(Window());
    EXPECT_EQ(Cursor(), (TextPosition{1, 2}));
    EXPECT_TRUE(reports_.empty());
  }
}

// If the first allocation fails there is only a bell; if the second one does, the no-memory
// message appears. The cursor stays put both times.
TEST_F(GoToTest, FailuresBeepOrReportNoMemory) {
  Load({"abc"}, {1, 0});
  host::MemFailAt(1, true);
  GoToRowAndColumn(Window());
  // Ends the failures before the second part sets up its own.
  host::MemFailAt(0);
  EXPECT_EQ(backend_.Bells(), 1);

  EXPECT_TRUE(ReportsNoMemory([&] {
    host::MemFailAt(2);
    GoToRowAndColumn(Window());
  }));
  EXPECT_EQ(Cursor(), (TextPosition{1, 0}));
}

}  // namespace
}  // namespace editor
