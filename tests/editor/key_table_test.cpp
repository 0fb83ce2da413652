#include "editor/key_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/block_file.h"
#include "editor/blocks.h"
#include "editor/clipboard.h"
#include "editor/cursor_movement.h"
#include "editor/editing.h"
#include "editor/editor_startup.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/go_to.h"
#include "editor/markers.h"
#include "editor/search.h"
#include "editor/tabs.h"
#include "host/headless/headless_backend.h"
#include "host/keystrokes.h"
#include "host/pc.h"
#include "tests/editor/editing_fixture.h"
#include "tests/support/headless_ui_test.h"
#include "ui/control_class.h"
#include "ui/insert_mode.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace editor {
namespace {

// BIOS keystrokes of a US keyboard.
constexpr uint16_t kCtrlK = 0x250B;
constexpr uint16_t kCtrlQ = 0x1011;
constexpr uint16_t kCtrlO = 0x180F;
constexpr uint16_t kCtrlB = 0x3002;
constexpr uint16_t kCtrlL = 0x260C;
constexpr uint16_t kCtrlT = 0x1414;
constexpr uint16_t kCtrlY = 0x1519;
constexpr uint16_t kEnterStroke = 0x1C0D;
constexpr uint16_t kCtrlBackspaceStroke = 0x0E7F;
constexpr uint16_t kUpStroke = 0x4800;
constexpr uint16_t kF1 = 0x3B00;
constexpr uint16_t kAltF = 0x2100;

uint16_t Char(char c) {
  return host::BiosKeystrokeForChar(c, 0);
}

class KeyTableTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    ResetEditorModules();
    window_ = CreateText(50);
    ASSERT_NE(window_, nullptr);
    window_->width = 79;
    window_->height = 23;
  }
  void TearDown() override {
    ClearText(window_, true);
    HeadlessUiTest::TearDown();
  }

  void SetLines(const std::vector<std::string>& lines) { SetTextLines(window_, lines); }
  std::string Line(uint16_t n) const {
    const LineRecord& line = window_->lines[n];
    return std::string(line.text == nullptr ? "" : line.text, line.length);
  }
  // Reads and dispatches every scripted key the way the editor's run does.
  std::vector<bool> DispatchScript() {
    std::vector<bool> consumed;
    while (ui::KeyPressed()) consumed.push_back(Dispatch(*window_, ReadEditorKey()));
    return consumed;
  }

  EditWindow* window_ = nullptr;
};

TEST_F(KeyTableTest, EntriesMapKeysToTheirCommands) {
  struct Entry {
    uint16_t key;
    EditorCommand command;
  };
  const Entry entries[] = {
      {0x5300, DeleteKey},
      {0x0800, BackspaceKey},
      {0x0900, TabKey},
      {0x0D00, EnterKey},
      {0x1600, DeleteLine},
      {0x4800, CursorUp},
      {0x5000, CursorDown},
      {0x4B00, CursorLeft},
      {0x4D00, CursorRight},
      {0x4700, LineStart},
      {0x4F00, LineEnd},
      {0x8400, TextStart},
      {0x7600, TextEnd},
      {0x7700, WindowTop},
      {0x7500, WindowBottom},
      {0x4900, PageUp},
      {0x5100, PageDown},
      {0x7300, WordLeft},
      {0x7400, WordRight},
      {0x5200, ToggleInsertMode},
      {0xF015, SetBlockBegin},
      {0xF016, SetBlockEnd},
      {0xF017, SetMarkerCommand<1>},
      {0xF01D, SetMarkerCommand<7>},
      {0xF01E, GoToBlockBegin},
      {0xF01F, GoToBlockEnd},
      {0xF020, GoToMarkerCommand<1>},
      {0xF026, GoToMarkerCommand<7>},
      {0xF027, DeleteBlock},
      {0xF028, CopyBlock},
      {0xF029, MoveBlock},
      {0xF02A, IndentBlock},
      {0xF02B, IndentBlockBy},
      {0xF02C, UnindentBlock},
      {0xF02D, UnindentBlockBy},
      {0xF02E, ReadBlockFile},
      {0xF02F, WriteBlockFile},
      {0xF030, PrintBlock},
      {0xF03E, PasteClipboard},
      {0xF03F, CopyToClipboard},
      {0xF031, DeleteWord},
      {0xF032, DeleteToLineEnd},
      {0xF033, RestoreDeleted},
      {0xF034, Search},
      {0xF035, GoToRowAndColumn},
      {0xF036, Replace},
      {0xF037, RepeatSearch},
      {0xF038, BlanksToTabs},
      {0xF039, TabsToBlanks},
      {0xF03A, ToggleFixedTabulator},
      {0xF03B, ToggleAutoIndent},
      {0xF03C, ToggleUnindent},
      {0xF03D, TabSizeDialog},
      {0xFD00, MouseLeftPress},
      {0xFB00, MouseLeftHeld},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    const EditorCommandRecord* found = FindEditorKey(e.key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->run, e.command);
    EXPECT_NE(found->description, nullptr);
  }
  // Every key of the table once: 65 commands.
  EXPECT_EQ(EditorKeyBindings().size(), 65u);
  for (const uint16_t absent : {0x0000, 0x3B00, 0xFE00, 0x0061, 0xF014, 0xF040}) {
    EXPECT_EQ(FindEditorKey(absent), nullptr) << absent;
  }
}

TEST_F(KeyTableTest, ReadingTurnsPrefixAndControlKeysIntoCommandCodes) {
  struct ReadCase {
    const char* name;
    std::vector<uint16_t> strokes;
    uint16_t code;
    int bells;
  };
  const ReadCase cases[] = {
      {"^K B", {kCtrlK, Char('B')}, kSetBlockBegin, 0},
      {"^K b", {kCtrlK, Char('b')}, kSetBlockBegin, 0},
      {"^K ^B", {kCtrlK, kCtrlB}, kSetBlockBegin, 0},
      {"^K 7", {kCtrlK, Char('7')}, kSetMarker1 + 6, 0},
      {"^K ^F", {kCtrlK, 0x2106}, kCopyToClipboard, 0},
      {"^Q ^B", {kCtrlQ, kCtrlB}, kGoToBlockBegin, 0},
      {"^O ^B", {kCtrlO, kCtrlB}, kGoToBlockBegin, 0},
      {"^Q b", {kCtrlQ, Char('b')}, kGoToBlockBegin, 0},
      {"^Q 1", {kCtrlQ, Char('1')}, kGoToMarker1, 0},
      {"^Q y", {kCtrlQ, Char('y')}, kDeleteToLineEnd, 0},
      {"^K 9 is no command", {kCtrlK, Char('9')}, '9', 1},
      {"^K M is no command", {kCtrlK, Char('m')}, 'M', 1},
      {"^Q C is no command", {kCtrlQ, Char('c')}, 'C', 1},
      {"^K Enter is no command", {kCtrlK, kEnterStroke}, '@', 1},
      {"^K Up is no command", {kCtrlK, kUpStroke}, '@', 1},
      {"^L", {kCtrlL}, kRepeatSearch, 0},
      {"^T", {kCtrlT}, kDeleteWord, 0},
      {"^Y", {kCtrlY}, ui::keys::CtrlBackspace, 0},
      {"Ctrl+Backspace", {kCtrlBackspaceStroke}, ui::keys::CtrlBackspace, 0},
      {"a plain character", {Char('k')}, 'k', 0},
      {"an extended key", {kUpStroke}, ui::keys::Up, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int bellsBefore = backend_.Bells();
    for (const uint16_t stroke : c.strokes) backend_.Key(stroke);
    EXPECT_EQ(ReadEditorKey(), c.code);
    EXPECT_EQ(backend_.Bells() - bellsBefore, c.bells);
    EXPECT_FALSE(ui::KeyPressed());
  }
}

TEST_F(KeyTableTest, SecondKeysThatMakeNoCommandAreTyped) {
  backend_.Key(kCtrlK);
  backend_.Key(Char('9'));
  backend_.Key(kCtrlK);
  backend_.Key(kEnterStroke);
  EXPECT_EQ(DispatchScript(), (std::vector<bool>{true, true}));
  EXPECT_EQ(Line(0), "9@");
  EXPECT_EQ(backend_.Bells(), 2);
}

TEST_F(KeyTableTest, CtrlYAndCtrlBackspaceBothDeleteTheLine) {
  SetLines({"one", "two", "three", "four"});
  window_->cursor() = {0, 1};
  backend_.Key(kCtrlY);
  backend_.Key(kCtrlBackspaceStroke);
  EXPECT_EQ(DispatchScript(), (std::vector<bool>{true, true}));
  ASSERT_EQ(window_->lineCount, 2);
  EXPECT_EQ(Line(0), "one");
  EXPECT_EQ(Line(1), "four");
}

TEST_F(KeyTableTest, KeysOfTheExitSetEndTheRunOthersAreTyped) {
  // What the dialog engine and the menu bar add while the main screen runs.
  ui::KeySetAdd(*ui::KeySets().exitKeys, ui::keys::ShiftTab >> 8);
  ui::KeySetAdd(*ui::KeySets().exitKeys, kAltF >> 8);
  for (const uint16_t key : {ui::keys::Esc, ui::keys::ShiftTab, kAltF, ui::keys::CtrlEnter}) {
    EXPECT_FALSE(Dispatch(*window_, key)) << key;
  }
  EXPECT_EQ(backend_.Bells(), 0);

  // F1 is registered by no one: it reaches TypeChar, which refuses it.
  EXPECT_TRUE(Dispatch(*window_, kF1));
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_TRUE(Dispatch(*window_, 'x'));
  EXPECT_EQ(Line(0), "x");
  EXPECT_EQ(backend_.Bells(), 1);
}

TEST_F(KeyTableTest, CommandsRunThroughTheTable) {
  SetLines({"alpha beta", "gamma"});
  backend_.Key(0x7400);  // Ctrl+Right
  backend_.Key(0x5000);  // Down
  backend_.Key(0x4F00);  // End
  EXPECT_EQ(DispatchScript(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(window_->cursor(), (TextPosition{5, 1}));
}

}  // namespace
}  // namespace editor
