/*
 * Runs the editor window as a control on a headless screen: the drawing of text, status line and
 * scroll bar, the typed keys, and the mouse. The fixture keeps a text in window_ and passes its
 * address to the control class through the bytes of data_. A test sets lines and cursor, queues
 * keys or mouse events, and calls Draw, or Run, which adds an Esc to end the loop. Input has to be
 * queued before Run, because the loop handles it before Run returns. The results are read from the
 * screen's cells, the window and the shared drag state.
 */
#include "editor/editor_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_startup.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "host/headless/headless_backend.h"
#include "host/keystrokes.h"
#include "host/memory.h"
#include "host/pc.h"
#include "tests/editor/editing_fixture.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "tests/support/text_lines.h"
#include "ui/control_class.h"
#include "ui/insert_mode.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace editor {
namespace {

using testsupport::Stroke;

// Button states for backend_.Mouse; the Clicks test also compares the drag state with kPressed.
constexpr uint8_t kPressed = 1;
constexpr uint8_t kReleased = 0;
// The editor window below the menu bar row: screen row 1 is its status
// line, text line n of the view is on screen row n + 2 - top line.
constexpr int kStatusRow = 1;
constexpr int kFirstTextRow = 2;

// The window owns its name as a host::MemAlloc block.
void SetFileName(EditWindow& window, const char* name) {
  host::MemFree(window.fileName);
  // Cleared at once, so that a null name leaves the window without a name rather than with a freed
  // block.
  window.fileName = nullptr;
  if (name == nullptr) return;
  // One byte more for the terminating NUL that strcpy copies.
  window.fileName = static_cast<char*>(host::MemAlloc(std::strlen(name) + 1));
  std::strcpy(window.fileName, name);
}

// Each line's text carries its index, counted from 0, so a screen row shows which line it holds.
std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Holds one text and the two byte areas, node_ and data_, that the control class's functions work
// on. SetUp needs the base's screen before it opens a window, and TearDown clears the text before
// the base goes down.
class EditorWindowTest : public testsupport::HeadlessUiTest {
 protected:
  EditorWindowTest() = default;
  explicit EditorWindowTest(host::HeadlessBackend::Options options) : HeadlessUiTest(options) {}

  void SetUp() override {
    HeadlessUiTest::SetUp();
    // A fatal failure in the base only returns from the base's own SetUp, so it has to be asked
    // for here.
    if (HasFatalFailure()) return;
    ResetEditorModules();
    // The main screen's own window: the menu bar row.
    ui::WinOpen(0, 0, 80, 1, ui::Screen().scheme.normal);
    window_ = CreateText(100);
    ASSERT_NE(window_, nullptr);
    // Copied as bytes because data_ is a plain byte array with no guaranteed alignment for a
    // pointer.
    std::memcpy(data_, &window_, sizeof window_);
  }
  void TearDown() override {
    ClearText(window_, true);
    HeadlessUiTest::TearDown();
  }

  void SetLines(const std::vector<std::string>& lines) { SetTextLines(window_, lines); }
  void Draw() { ui::ControlClassOf(ui::kEditorWindow).draw(node_, data_); }
  // The Esc goes behind the input a test has queued, so the loop handles that first and then ends;
  // the key that ended it is returned.
  uint16_t Run() {
    backend_.Key(Stroke(ui::keys::Esc));
    changed_ = 0;
    return ui::ControlClassOf(ui::kEditorWindow).run(node_, data_, &changed_);
  }
  void Click(uint8_t column, uint8_t row) {
    backend_.Mouse(kPressed, column, row);
    backend_.Mouse(kReleased, column, row);
  }

  // What the screen holds now (presenting happens only when the program
  // waits).
  static uint16_t Cell(int row, int column) {
    // A cell holds the character in its low byte and the attribute in its high byte.
    return ui::Screen().video[row * ui::Screen().columns + column];
  }
  static std::string Text(int row, int column, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(Cell(row, column + i) & 0xFF);
    return text;
  }
  static uint8_t Attribute(int row, int column) { return Cell(row, column) >> 8; }
  static const ui::ColourScheme& Scheme() { return ui::Screen().scheme; }

  // Drawing writes to it: node_[5] becomes 1 once the window is drawn, and node_[6] takes the
  // window's handle.
  uint8_t node_[8] = {0, 1, 0xFF, 0xFF, 0, 0, 0, 0};
  uint8_t data_[sizeof(EditWindow*)];
  uint8_t changed_ = 0;
  EditWindow* window_ = nullptr;
};

TEST_F(EditorWindowTest, DrawLaysOutTextStatusLineAndScrollBar) {
  SetLines(Lines(30));
  Draw();
  EXPECT_EQ(window_->width, 79);
  EXPECT_EQ(window_->height, 23);
  EXPECT_EQ(node_[5], 1);
  EXPECT_EQ(node_[6], window_->windowHandle);
  EXPECT_EQ(Text(kFirstTextRow, 0, 7), "line 0 ");
  EXPECT_EQ(Text(24, 0, 8), "line 22 ");
  EXPECT_EQ(Text(kFirstTextRow, 79, 1), "\x1E");  // the bar's up arrow
  EXPECT_EQ(Text(24, 79, 1), "\x1F");
  EXPECT_EQ(ui::WinCurrent(), 1) << "the main screen's window is selected again";
}

// The thumb stands where the cursor line lies in the text, also for lines
// past the signed 16-bit range, and a click on the track goes there.
TEST_F(EditorWindowTest, ScrollBarOfALongTextFollowsEveryLine) {
  constexpr uint16_t kLines = 65000;
  // The fixture's text was created for 100 lines, so it is replaced. data_ must then get the new
  // address, or the control would go on using the old text.
  ClearText(window_, true);
  window_ = CreateText(kLines);
  ASSERT_NE(window_, nullptr);
  std::memcpy(data_, &window_, sizeof window_);
  // A new text already has one line, so one less than kLines is inserted.
  ASSERT_TRUE(InsertLines(window_, 1, kLines - 1));
  // The track is screen rows 3 to 23 (bar cells 1 to 21, a span of 20).
  // The thumb is the one track cell unlike the others.
  auto thumbRow = [] {
    // At most one of two neighbouring cells is the thumb. If rows 3 and 4 look alike, both are
    // track; if they differ, the thumb is one of them and row 5 is track.
    const uint16_t track = Cell(3, 79) == Cell(4, 79) ? Cell(3, 79) : Cell(5, 79);
    int row = -1;
    for (int r = 3; r <= 23; ++r) {
      // A result of -1 means no thumb and -2 more than one; neither matches an expected row.
      if (Cell(r, 79) != track) row = row == -1 ? r : -2;
    }
    return row;
  };
  struct Case {
    uint16_t line;
    int row;
  };
  const Case cases[] = {{0, 3},      {16250, 8},  {32767, 13}, {32768, 13},
                        {48750, 18}, {58500, 21}, {64999, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    window_->cursor() = {0, c.line};
    // The cursor was set directly and not by a command, so the test asks for the redraw itself.
    window_->flags |= kRedrawFlag;
    Draw();
    EXPECT_EQ(thumbRow(), c.row);
  }
  window_->cursor() = {0, 0};
  // Row 18 is 15 steps below the top of the track, and 15 * 64999 / 20 is 48749 with the fraction
  // dropped.
  Click(79, 18);
  Run();
  EXPECT_EQ(window_->cursor().line, 48749u) << "three quarters down the track";
}

TEST_F(EditorWindowTest, StatusLine) {
  struct StatusCase {
    const char* name;
    std::function<void(EditWindow&)> set;
    int column;
    std::string text;
  };
  const StatusCase cases[] = {
      {"line label", [](EditWindow&) {}, 0, " Line  1     Column 1     Insert   Indent   "},
      {"no tab at start, unindent", [](EditWindow&) {}, 43, "     Unindent     "},
      {"fixed tab", [](EditWindow&) { Editor().modeFlags |= kModeFixedTab; }, 44, "Tab "},
      {"insert off", [](EditWindow&) { ui::InsertMode().on = false; }, 26, "        "},
      {"wrap column", [](EditWindow&) { Editor().wrapColumn = 70; }, 56, " Wra "},
      {"numbers",
       [](EditWindow& w) {
         w.cursor() = {11, 4};
       },
       6, " 5     Column 12    "},
      {"modified", [](EditWindow& w) { w.flags |= kModifiedFlag; }, 60, " * "},
      {"drive and name", [](EditWindow& w) { SetFileName(w, "C:\\TEX\\BOOK\\CHAP1.TEX"); }, 63,
       " C:CHAP1.TEX    "},
      {"name without drive", [](EditWindow& w) { SetFileName(w, "BOOK.TEX"); }, 63,
       "   BOOK.TEX    "},
      {"long name cut", [](EditWindow& w) { SetFileName(w, "A:VERYLONGNAME.TEX"); }, 64,
       "A:VERYLONGNAME"},
  };
  SetLines(Lines(10));
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may change the insert mode, the editor state, the flags, the cursor or the name, so
    // these are reset before the next one.
    ui::InsertModeInit();
    EditorStateInit();
    window_->flags = 0;
    window_->cursor() = {0, 0};
    SetFileName(*window_, nullptr);
    c.set(*window_);
    Draw();
    EXPECT_EQ(Text(kStatusRow, c.column, static_cast<int>(c.text.size())), c.text);
  }
  EXPECT_EQ(Attribute(kStatusRow, 1), Scheme().highlight);
  // Column 7 holds the line number, which stands out from its label by the accent colour.
  EXPECT_EQ(Attribute(kStatusRow, 7), Scheme().highlightAccent);
  EXPECT_EQ(Attribute(kStatusRow, 8), Scheme().highlight);
  EXPECT_EQ(Attribute(kStatusRow, 79), Scheme().highlight);
}

// Beyond the narrowest screen the name takes the rest of the status line;
// every other field stays where it is.
class WideEditorWindowTest : public EditorWindowTest {
 protected:
  // Rows come first, then columns.
  WideEditorWindowTest() : EditorWindowTest(host::HeadlessBackend::Options{25, 120}) {}
};

TEST_F(WideEditorWindowTest, StatusLineShowsALongNameWhole) {
  SetLines(Lines(10));
  SetFileName(*window_, "C:\\THESIS\\chapter-methods-and-results.tex");
  window_->flags = kModifiedFlag;
  Draw();
  // The name starts in column 64, as on 80 columns. With its drive it is 33 characters long and
  // runs to column 96.
  EXPECT_EQ(Text(kStatusRow, 60, 40), " *  C:chapter-methods-and-results.tex   ");
  EXPECT_EQ(Text(kStatusRow, 0, 13), " Line  1     ");
}

TEST_F(EditorWindowTest, LinesShowNulAndTheBlock) {
  // The length is given because a string built from the literal alone would end at the NUL. On
  // screen the NUL appears as @ in the accent colour.
  SetLines({std::string("a\0b", 3), "abcdefgh", "xyz", "tail"});
  window_->blockBegin() = {2, 1};
  window_->blockEnd() = {1, 2};
  Draw();
  EXPECT_EQ(Text(kFirstTextRow, 0, 4), "a@b ");
  EXPECT_EQ(Attribute(kFirstTextRow, 1), Scheme().accent);
  EXPECT_EQ(Attribute(kFirstTextRow, 2), Scheme().normal);
  const struct {
    int row, column;
    uint8_t attribute;
  } cells[] = {
      {3, 1, Scheme().normal},    {3, 2, Scheme().highlight}, {3, 7, Scheme().highlight},
      {3, 8, Scheme().highlight}, {4, 0, Scheme().highlight}, {4, 1, Scheme().normal},
      {4, 3, Scheme().normal},    {5, 0, Scheme().normal},
  };
  for (const auto& cell : cells) {
    EXPECT_EQ(Attribute(cell.row, cell.column), cell.attribute) << cell.row << "," << cell.column;
  }
}

TEST_F(EditorWindowTest, RightPastTheLastColumnScrollsByOneAndHomeBack) {
  // The a's end at column 39 and the b's begin at 40, which makes a shift by one visible: screen
  // columns 38 and 39 show "ab" when scrolled by one column and "aa" when not.
  SetLines({std::string(40, 'a') + std::string(40, 'b') + "XYZ"});
  // 78 is the last text column on screen, so one step to the right leaves the window.
  window_->cursor() = {78, 0};
  backend_.Key(ui::keys::Right);
  EXPECT_EQ(Run(), ui::keys::Esc);
  EXPECT_EQ(window_->firstColumn, 1);
  EXPECT_EQ(Text(kFirstTextRow, 38, 2), "ab");
  backend_.Key(ui::keys::Home);
  Run();
  EXPECT_EQ(window_->firstColumn, 0);
  EXPECT_EQ(Text(kFirstTextRow, 38, 2), "aa");
}

TEST_F(EditorWindowTest, AWaitingKeyStopsTheRedrawWhichCompletesLater) {
  SetLines(Lines(30));
  window_->cursor() = {0, 11};
  Draw();
  // Draw has switched back to the menu bar's window, so the editor window is selected here before
  // its text is drawn.
  ui::WinSelect(window_->windowHandle);
  // The dots show afterwards which rows the interrupted redraw did not reach.
  ui::ScrFillRect(0, kFirstTextRow, 79, 23, '.', Scheme().normal, ui::kScrAbsolute);
  // This key stops the redraw early: the cursor's line and its neighbours, 10 to 12, are done, and
  // the redraw flag stays set so that a later call draws the rest.
  backend_.Key(host::BiosKeystrokeForChar('x', 0));
  RedrawText(*window_, true);
  EXPECT_NE(window_->flags & kRedrawFlag, 0);
  EXPECT_EQ(Text(11 + kFirstTextRow, 0, 7), "line 11");
  EXPECT_EQ(Text(10 + kFirstTextRow, 0, 7), "line 10");
  EXPECT_EQ(Text(12 + kFirstTextRow, 0, 7), "line 12");
  EXPECT_EQ(Text(9 + kFirstTextRow, 0, 1), ".");
  EXPECT_EQ(Text(13 + kFirstTextRow, 0, 1), ".");

  // Takes the waiting key, which would stop the next redraw as well.
  ui::ReadKey();
  RedrawText(*window_, true);
  EXPECT_EQ(window_->flags & kRedrawFlag, 0);
  EXPECT_EQ(Text(kFirstTextRow, 0, 7), "line 0 ");
  EXPECT_EQ(Text(24, 0, 7), "line 22");
}

TEST_F(EditorWindowTest, TypedKeysChangeTheTextAndSetTheChangedFlag) {
  SetLines({"ab"});
  // Both characters go in from column 0 on, so the cursor ends in column 2, which the status line
  // shows as 3.
  backend_.Text("xy");
  EXPECT_EQ(Run(), ui::keys::Esc);
  EXPECT_EQ(changed_, 1);
  EXPECT_EQ(testsupport::StringOf(window_->lines[0]), "xyab");
  EXPECT_EQ(Text(kFirstTextRow, 0, 5), "xyab ");
  EXPECT_EQ(Text(kStatusRow, 20, 1), "3");
}

TEST_F(EditorWindowTest, Clicks) {
  struct ClickCase {
    const char* name;
    uint8_t column, row;
    TextPosition cursor;
    uint8_t dragState;
  };
  const ClickCase cases[] = {
      {"on a text line", 7, 3, {7, 1}, kPressed},
      {"beyond the line's end", 60, 2, {60, 0}, kPressed},
      {"below the last line", 4, 10, {4, 2}, kPressed},
      {"on the status line", 9, kStatusRow, {1, 1}, kPressed},
      {"on the scroll bar's down arrow", 79, 24, {1, 2}, kPressed},
  };
  SetLines({"one", "two", "three"});
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The last two cases depend on where the cursor was, so each case starts from the middle line.
    window_->cursor() = {1, 1};
    Click(c.column, c.row);
    EXPECT_EQ(Run(), ui::keys::Esc);
    EXPECT_EQ(window_->cursor(), c.cursor);
    // The drag state still shows the press, although the button has been released by then.
    EXPECT_EQ(EditorWindowShared().dragState, c.dragState);
  }
}

TEST_F(EditorWindowTest, AClickOnTheMenuBarRowEndsTheRun) {
  SetLines({"one"});
  // No Esc is queued: the press outside the window has to end the run by itself and is handed back
  // as the key. changed_ starts at 1 to show that the run clears it.
  backend_.Mouse(kPressed, 10, 0);
  changed_ = 1;
  EXPECT_EQ(ui::ControlClassOf(ui::kEditorWindow).run(node_, data_, &changed_),
            ui::keys::MouseLeftPress);
  EXPECT_EQ(changed_, 0);
  EXPECT_EQ(ui::Input().lastKey, ui::keys::MouseLeftPress);
  EXPECT_EQ(EditorWindowShared().dragState, 0);
}

TEST_F(EditorWindowTest, DraggingMarksFromThePressPointToTheMouse) {
  SetLines(Lines(10));
  // Press on line 5 column 3, drag up to line 2 column 1.
  backend_.Mouse(kPressed, 3, 5 + kFirstTextRow);
  backend_.Wait(3);
  backend_.Mouse(kPressed, 1, 2 + kFirstTextRow);
  backend_.Wait(12);
  backend_.Mouse(kReleased, 1, 2 + kFirstTextRow);
  Run();
  // The block begins at the earlier position even when the drag goes upwards, so the press point
  // is its end here; the cursor follows the mouse.
  EXPECT_EQ(window_->blockBegin(), (TextPosition{1, 2}));
  EXPECT_EQ(window_->blockEnd(), (TextPosition{3, 5}));
  EXPECT_EQ(window_->cursor(), (TextPosition{1, 2}));

  // Press on line 5 column 3 again, drag up, then back down past it.
  backend_.Mouse(kPressed, 3, 5 + kFirstTextRow);
  backend_.Wait(3);
  backend_.Mouse(kPressed, 1, 2 + kFirstTextRow);
  backend_.Wait(12);
  backend_.Mouse(kPressed, 4, 7 + kFirstTextRow);
  backend_.Wait(4);
  backend_.Mouse(kReleased, 4, 7 + kFirstTextRow);
  Run();
  EXPECT_EQ(window_->blockBegin(), (TextPosition{3, 5}));
  EXPECT_EQ(window_->blockEnd(), (TextPosition{4, 7}));
  EXPECT_EQ(window_->cursor(), (TextPosition{4, 7}));
  EXPECT_EQ(Attribute(6 + kFirstTextRow, 0), Scheme().highlight);
  EXPECT_EQ(Attribute(2 + kFirstTextRow, 1), Scheme().normal);
}

TEST_F(EditorWindowTest, HoldingOnTheFirstTextRowScrollsUp) {
  SetLines(Lines(40));
  window_->topLine = 20;
  window_->cursor() = {0, 25};
  backend_.Mouse(kPressed, 2, 5 + kFirstTextRow);
  backend_.Wait(3);
  backend_.Mouse(kPressed, 2, kFirstTextRow);
  // The first repeat comes about 10 ticks after the press, then one every
  // 2 ticks: 6 repeats in all.
  backend_.Wait(18);
  backend_.Mouse(kReleased, 2, kFirstTextRow);
  Run();
  EXPECT_EQ(window_->cursor(), (TextPosition{2, 14}));
  EXPECT_EQ(window_->topLine, 14);
  EXPECT_EQ(window_->blockBegin(), (TextPosition{2, 14}));
  EXPECT_EQ(window_->blockEnd(), (TextPosition{2, 25}));
}

TEST_F(EditorWindowTest, HitTestClaimsLeftPressesInsideTheWindow) {
  SetLines({"one"});
  // Drawing puts the window's handle into node_, the only thing that tells the hit test which
  // window is meant.
  Draw();
  const struct {
    uint16_t key;
    uint8_t column, row;
    bool claimed;
  } cases[] = {
      {ui::keys::MouseLeftPress, 0, kStatusRow, true},
      {ui::keys::MouseLeftPress, 79, 24, true},
      {ui::keys::MouseLeftPress, 40, 0, false},
      {ui::keys::MouseRightPress, 40, 10, false},
      {ui::keys::Enter, 40, 10, false},
  };
  for (const auto& c : cases) {
    // The row goes into the high byte and the column into the low byte.
    ui::Input().mousePosition = static_cast<uint16_t>(c.row << 8 | c.column);
    EXPECT_EQ(EditorWindowHitTest(node_, c.key, 0), c.claimed) << c.column << "," << c.row;
    // The hit test must not leave another window selected.
    EXPECT_EQ(ui::WinCurrent(), 1);
  }
}

TEST_F(EditorWindowTest, WithoutATextNothingIsDrawnAndTheRunHandsBackTheLastKey) {
  // With zero bytes the control finds a null text pointer. window_ itself is kept, so TearDown
  // still clears the text.
  std::memset(data_, 0, sizeof data_);
  Draw();
  EXPECT_EQ(node_[5], 0);
  changed_ = 1;
  // No input is queued, so the run has to return at once instead of waiting for a key.
  EXPECT_EQ(ui::ControlClassOf(ui::kEditorWindow).run(node_, data_, &changed_), 0xFF01);
  EXPECT_EQ(changed_, 0);
}

}  // namespace
}  // namespace editor
