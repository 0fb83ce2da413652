/*
 * Plays scripted keys and mouse events into message boxes on a headless screen and checks what was
 * shown, what was answered and what was left behind. The boxes block until they get an answer, so
 * a test queues its input first, or lets a callback supply it, and only then opens the box. The
 * picture of the waiting box is read from the backend, whereas host::Video() and Screen() tell
 * whether cells and colours were put back. Failure cases also compare the bell count and the
 * resource source on top.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "golden_screen.h"
#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "host/video_state.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

using testsupport::Stroke;

constexpr uint8_t kDoubleTopLeft = 0xC9;

class MessageBoxTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    // A screen full of dots makes the box's edges visible: a dot is untouched background, anything
    // else belongs to the box.
    for (uint8_t row = 0; row < 25; ++row) ScrFillChar('.', 0, row, 80, 0x07, kScrAbsolute);
  }

  // What the box showed while it waited for the answer.
  std::string Shown(int column, int row, int count) const {
    // Shown takes the column first, CharAt the row first.
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(backend_.CharAt(row, column + i));
    return text;
  }
  // The overwrite question's button row.
  void* NoYesRow() {
    // The lengths are spelled out because the bytes contain zeros, at which a string made from the
    // bare literal would end. The " No " leaf is five bytes and four characters, hence 9.
    leaves_ = {std::string("\x07\x02\x00\x00\x00", 5), std::string("\x01\x01\x00\x03\x04 No ", 9),
               std::string("\x01\x01\x00\x0A\x04 Yes ", 10)};
    // These pointers reach into leaves_, so they are taken after it is filled and hold only until
    // the next NoYesRow call replaces the strings.
    row_ = {leaves_[0].data(), leaves_[1].data(), leaves_[2].data()};
    return row_.data();
  }

  std::deque<std::string> leaves_;
  std::vector<void*> row_;
};

// The interior is the text plus two blanks on either side, centred on 80 columns with the odd
// column going to the left. For "File not found." that is 15 + 4 = 19 wide, and (80 - 19) / 2 =
// 30.5 puts it at column 31.
TEST_F(MessageBoxTest, ErrorBoxIsCentredAroundItsTextAndLeavesNoTrace) {
  struct Case {
    uint8_t code;
    std::string text;
    int column;  // of the interior
    int width;
  };
  const Case cases[] = {
      {kErrorFileNotFound, "File not found.", 31, 19},
      {kErrorNoSearchString, "You didn't enter a search string.", 22, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<uint16_t> before = host::Video().cells;
    const ColourScheme scheme = Screen().scheme;
    backend_.Wait(1);
    backend_.Key(Stroke(keys::Enter));
    EXPECT_TRUE(ReportError(c.code));

    const int left = c.column - 1;
    const int right = c.column + c.width;
    // Rows 8 and 17 lie just outside the box. The span takes in the frame and one more column on
    // each side: for the first case, columns 29 to 51.
    EXPECT_EQ(Shown(left - 1, 8, c.width + 4), std::string(c.width + 4, '.'));
    EXPECT_EQ(Shown(left - 1, 17, c.width + 4), std::string(c.width + 4, '.'));
    for (int row = 9; row <= 16; ++row) {
      EXPECT_EQ(backend_.CharAt(row, left - 1), '.') << row;
      EXPECT_NE(backend_.CharAt(row, left), '.') << row;
      EXPECT_NE(backend_.CharAt(row, right), '.') << row;
      EXPECT_EQ(backend_.CharAt(row, right + 1), '.') << row;
    }
    EXPECT_EQ(Shown(c.column, 11, c.width), "  " + c.text + "  ");
    EXPECT_EQ(Shown(c.column + 3, 14, 4), " Ok ");
    // The button has a frame of its own, whose corner sits one row above and one column left of
    // the " Ok " label.
    EXPECT_EQ(backend_.CharAt(13, c.column + 2), kDoubleTopLeft);
    // Dialog colours inside the box; the scheme is back afterwards.
    EXPECT_EQ(backend_.AttributeAt(11, c.column + 2), scheme.highlight);
    EXPECT_EQ(backend_.AttributeAt(14, c.column + 4), scheme.highlightAccent);
    EXPECT_EQ(std::memcmp(&Screen().scheme, &scheme, sizeof scheme), 0);
    // The backend's cells above are those of the waiting box; this compares the screen as it is
    // after the box has closed.
    EXPECT_EQ(host::Video().cells, before);
  }
}

// Enter alone answers 0, so the first button, No, has the focus at the start. Right moves to Yes,
// and Left gets there too by wrapping around.
TEST_F(MessageBoxTest, OverwriteQuestionAnswers) {
  struct Case {
    const char* name;
    std::function<void(host::HeadlessBackend&)> script;
    uint8_t answer;
  };
  // The box is 41 wide: interior from column 20, buttons on row 14.
  const Case cases[] = {
      {"Y", [](auto& b) { b.Key(Stroke('Y')); }, 1},
      {"y", [](auto& b) { b.Key(Stroke('y')); }, 1},
      {"N", [](auto& b) { b.Key(Stroke('N')); }, 0},
      {"Esc", [](auto& b) { b.Key(Stroke(keys::Esc)); }, 0},
      {"Enter", [](auto& b) { b.Key(Stroke(keys::Enter)); }, 0},
      {"Right Enter", [](auto& b) { b.Key(keys::Right), b.Key(Stroke(keys::Enter)); }, 1},
      {"Left wraps", [](auto& b) { b.Key(keys::Left), b.Key(Stroke(keys::Enter)); }, 1},
      {"Tab is no key here", [](auto& b) { b.Key(Stroke(keys::Tab)), b.Key(Stroke(keys::Esc)); },
       0},
      {"click on Yes", [](auto& b) { b.Mouse(1, 31, 14), b.Mouse(0, 31, 14); }, 1},
      {"click beside",
       [](auto& b) { b.Mouse(1, 28, 14), b.Mouse(0, 28, 14), b.Key(Stroke(keys::Esc)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.script(backend_);
    EXPECT_EQ(MessageBox("This macro already exists! Overwrite?", NoYesRow()), c.answer);
    // An answer of 0 alone would not show that Tab or the click beside the buttons was ignored,
    // since a box closed by either could give 0 as well. The Esc queued after them must have been
    // used up too.
    EXPECT_TRUE(backend_.ScriptDone());
  }
}

TEST_F(MessageBoxTest, AClickBeforeTheBoxDoesNotAnswerIt) {
  // A mouse press left over in the input state, with the row in the high byte and the column in
  // the low one. If the box took it as its own, the answer would be 1 instead of the 0 from Esc.
  Input().lastKey = keys::MouseLeftPress;
  Input().mousePosition = 14 << 8 | 31;  // where " Yes " will be
  backend_.Key(Stroke(keys::Esc));
  EXPECT_EQ(MessageBox("This macro already exists! Overwrite?", NoYesRow()), 0);
}

TEST_F(MessageBoxTest, NoBoxMeansABeepAndFalse) {
  const std::vector<uint16_t> before = host::Video().cells;
  const ResourceSource* top = TopSource();
  host::MemFailAt(1, true);
  EXPECT_FALSE(ReportError(kErrorNoMemory));
  // The forced failure is switched off before the second report, which has to fail because of its
  // code and not for lack of memory.
  host::MemFailAt(0);
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_EQ(TopSource(), top);

  EXPECT_FALSE(ReportError(200));  // no such message
  // The bell count runs on through the test, so 2 means one beep for each failed report.
  EXPECT_EQ(backend_.Bells(), 2);
  EXPECT_EQ(host::Video().cells, before);
  EXPECT_EQ(TopSource(), top);
}

TEST_F(MessageBoxTest, TextTooWideForTheScreenShowsNothing) {
  const std::vector<uint16_t> before = host::Video().cells;
  const ColourScheme scheme = Screen().scheme;
  // With the two blanks on either side, 77 characters need 81 columns, one more than the screen
  // has.
  const std::string wide(77, 'w');
  EXPECT_EQ(MessageBox(wide.c_str(), NoYesRow()), kNoMessageBox);
  EXPECT_EQ(std::memcmp(&Screen().scheme, &scheme, sizeof scheme), 0);
  EXPECT_EQ(host::Video().cells, before);
  // MessageBox tells of the failure by its return value only; the beep in the test before comes
  // with ReportError.
  EXPECT_EQ(backend_.Bells(), 0);
}

TEST_F(MessageBoxTest, MessageBoxResLoadsFromTheSetOnTop) {
  ASSERT_TRUE(PushMemorySource(lang::EditorSet()));
  backend_.Wait(1);
  backend_.Key(Stroke(keys::Esc));
  EXPECT_EQ(MessageBoxRes(kErrorDiskFull, 0), 0);
  EXPECT_EQ(Shown(35, 11, 10), "Disk full.");  // a box 14 wide from column 33
  // The message exists but button row 200 does not. No key is queued for this call, as no box gets
  // to wait.
  EXPECT_EQ(MessageBoxRes(kErrorDiskFull, 200), kNoMessageBox);
  PopSource();
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Every message of the error reporter, as the user sees it while the box
// waits for the answer.
TEST_F(MessageBoxTest, ErrorBoxesMatchTheGoldenScreens) {
  for (uint8_t code = kErrorFileNotFound; code <= kErrorInvalidRow; ++code) {
    host::VideoState shown;
    // Called when the box wants input and none is queued. The picture is copied before Enter is
    // sent, because that key closes the box.
    backend_.OnScriptExhausted([&](host::HeadlessBackend& backend) {
      shown = backend.Shown();
      backend.Key(Stroke(keys::Enter));
    });
    EXPECT_TRUE(ReportError(code));
    ExpectGoldenScreen("error_" + std::to_string(code) + ".txt", GoldenScreenText(shown));
  }
}

}  // namespace
}  // namespace ui
