/*
 * Follows a keystroke through the editor: ReadEditorKey turns strokes queued in the headless
 * backend into a key or command code, FindEditorKey looks the code up, and Dispatch runs the bound
 * command, types a character, or returns false for a key that ends the run. Most tests share a
 * fixture that holds one text window, and they judge the outcome by the text, the cursor, the bell
 * count and what Dispatch returned. Keys have to be queued before DispatchScript is called,
 * because its loop ends as soon as no key is waiting. The last test needs no window and checks how
 * codes are written as labels.
 */
#include "editor/key_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/block_file.h"
#include "editor/blocks.h"
#include "editor/bracket_match.h"
#include "editor/clipboard.h"
#include "editor/cursor_movement.h"
#include "editor/editing.h"
#include "editor/editor_startup.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/go_to.h"
#include "editor/markers.h"
#include "editor/reflow.h"
#include "editor/search.h"
#include "editor/tabs.h"
#include "editor/undo.h"
#include "host/headless/headless_backend.h"
#include "host/keystrokes.h"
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

uint16_t Char(char c) {
  return host::BiosKeystrokeForChar(c, 0);
}

// Gives each test an empty text in window_. A test may clear that text and put a new one in
// window_, so the pointer has to name the current window whenever the helpers or TearDown run.
class KeyTableTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    // A fatal assertion leaves just the function it stands in, so a failed base SetUp still
    // returns here and has to be asked about.
    if (HasFatalFailure()) return;
    ResetEditorModules();
    window_ = CreateText(50);
    ASSERT_NE(window_, nullptr);
    // The size is set by hand, since this fixture makes the text without opening an editor window
    // on the screen.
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
    return testsupport::StringOf(line);
  }
  // Reads and dispatches every scripted key the way the editor's run does.
  std::vector<bool> DispatchScript() {
    // Holds one result per dispatched code, not per stroke: ReadEditorKey takes a prefix and its
    // second key together, so ^K 9 adds a single entry.
    std::vector<bool> consumed;
    while (ui::KeyPressed()) consumed.push_back(Dispatch(*window_, ReadEditorKey()));
    return consumed;
  }

  EditWindow* window_ = nullptr;
};

// What passes the key source during a paste, as a macro recording keeps
// it, and those codes handed out again as its playback does.
std::vector<uint16_t> g_passed;
// Index of the next code to hand out. It has to go back to 0 before a replay, while g_passed must
// keep what the recording left in it.
size_t g_replayed = 0;
// Hands the default source's answers through unchanged. Only reads are noted, because a test
// merely asks whether a key waits; noting those too would put extra codes between the real ones.
uint16_t RecordingSource(uint8_t mode) {
  const uint16_t key = ui::DefaultKeySource(mode);
  if (mode == ui::kKeySourceRead) g_passed.push_back(key);
  return key;
}
// Answers tests with 1 while codes are left, which is what ends the loop in DispatchScript. A read
// takes the next code without looking at the length, so it must follow a test that answered 1.
uint16_t ReplayingSource(uint8_t mode) {
  if (mode == ui::kKeySourceTest) return g_replayed < g_passed.size() ? 1 : 0;
  return g_passed[g_replayed++];
}

// Pasted indented lines with a tab land as they were although auto-indent
// is on (typed, the same keys make a staircase), and the key codes that
// passed the key source, played back, give the same text.
TEST_F(KeyTableTest, PastedKeysAreTextAndReplayTheSame) {
  const std::string text = "    one\n\ttwo\n        three\n    four";
  const std::vector<std::string> lines = {"    one", "\ttwo", "        three", "    four"};
  Editor().modeFlags |= kModeAutoIndent;
  // Runs one text through a fresh window and returns its lines. The member pointer chooses how the
  // backend gets the text, as a paste or as typed keys; null queues nothing, so the keys can come
  // from the replaying source alone.
  auto run = [&](void (host::HeadlessBackend::*give)(std::string_view), ui::KeySource source) {
    ClearText(window_, true);
    window_ = CreateText(50);
    window_->width = 79;
    window_->height = 23;
    if (give != nullptr) (backend_.*give)(text);
    ui::Input().keySource = source;
    DispatchScript();
    // The source is global state, so it goes back to the default before the next run or test reads
    // keys.
    ui::Input().keySource = ui::DefaultKeySource;
    std::vector<std::string> got;
    for (uint16_t i = 0; i < window_->lineCount; ++i) got.push_back(Line(i));
    return got;
  };
  g_passed.clear();
  EXPECT_EQ(run(&host::HeadlessBackend::Paste, RecordingSource), lines);
  // One code per character is what lets the indexes below be read off the text: four blanks and
  // "one" fill 0 to 6, the line end is 7 and the tab is 8.
  ASSERT_EQ(g_passed.size(), text.size());
  EXPECT_EQ(g_passed[7], 0xF10D) << "a pasted line end";
  EXPECT_EQ(g_passed[8], 0xF109) << "a pasted tab";
  g_replayed = 0;
  EXPECT_EQ(run(nullptr, ReplayingSource), lines);
  // The same characters sent as typed keys get the auto-indentation on top of their own blanks, so
  // the lines must differ. This shows that the mode really was on during the paste.
  EXPECT_NE(run(&host::HeadlessBackend::Text, ui::DefaultKeySource), lines);
}

TEST_F(KeyTableTest, EntriesMapKeysToTheirCommands) {
  struct Entry {
    uint16_t key;
    EditorCommand command;
  };
  // Of the markers only 1 and 7 are listed: 0xF017 + 6 is 0xF01D and 0xF020 + 6 is 0xF026. The 61
  // rows here and the ten codes of markers 2 to 6, for setting and for going there, make up the 71
  // bindings counted below, so a new binding needs both a row and a higher count.
  const Entry entries[] = {
      {ui::keys::Del, DeleteKey},
      {ui::keys::Backspace, BackspaceKey},
      {ui::keys::Tab, TabKey},
      {ui::keys::Enter, EnterKey},
      {ui::keys::CtrlBackspace, DeleteLine},
      {ui::keys::Up, CursorUp},
      {ui::keys::Down, CursorDown},
      {ui::keys::Left, CursorLeft},
      {ui::keys::Right, CursorRight},
      {ui::keys::Home, LineStart},
      {ui::keys::End, LineEnd},
      {ui::keys::CtrlPgUp, TextStart},
      {ui::keys::CtrlPgDn, TextEnd},
      {ui::keys::CtrlHome, WindowTop},
      {ui::keys::CtrlEnd, WindowBottom},
      {ui::keys::PgUp, PageUp},
      {ui::keys::PgDn, PageDown},
      {ui::keys::CtrlLeft, WordLeft},
      {ui::keys::CtrlRight, WordRight},
      {ui::keys::Ins, ToggleInsertMode},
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
      {0xF040, JumpToPartner},
      {ui::keys::MouseLeftPress, MouseLeftPress},
      {ui::keys::MouseLeftHeld, MouseLeftHeld},
      {ui::keys::MouseWheelUp, MouseWheelUp},
      {ui::keys::MouseWheelDown, MouseWheelDown},
      {0x001F, UndoStep},
      {0x001E, RedoStep},
      {0xF060, ReflowParagraph},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    const EditorCommandRecord* found = FindEditorKey(e.key);
    // Has to be fatal, since the next lines read through the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->run, e.command);
    EXPECT_NE(found->description, nullptr);
  }
  // Every key of the table once: 69 commands and the two wheel notches.
  EXPECT_EQ(EditorKeyBindings().size(), 71u);
  // 0xF014 and 0xF041 lie right beside the listed codes 0xF015 and 0xF040, so they catch a lookup
  // that accepts a range. 0x0061 is the letter a: plain characters have no entry, and Dispatch
  // types them instead.
  for (const uint16_t absent : {0x0000, 0x3B00, 0xFE00, 0x0061, 0xF014, 0xF041}) {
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
  // After a prefix, a letter counts the same in upper case, in lower case or with Ctrl. A second
  // key that makes no command rings once and comes back as a character to type: letters in upper
  // case, control bytes with 0x40 added, so Enter's 0x0D becomes 'M' (0x4D), Backspace's 0x08
  // becomes 'H' and Esc's 0x1B becomes '['. Up carries no character and gives '@', which is 0x40
  // itself.
  const ReadCase cases[] = {
      {"^K B", {Stroke(ui::keys::CtrlK), Char('B')}, kSetBlockBegin, 0},
      {"^K b", {Stroke(ui::keys::CtrlK), Char('b')}, kSetBlockBegin, 0},
      {"^K ^B", {Stroke(ui::keys::CtrlK), Stroke(ui::keys::CtrlB)}, kSetBlockBegin, 0},
      {"^K 7", {Stroke(ui::keys::CtrlK), Char('7')}, kSetMarker1 + 6, 0},
      {"^K ^F", {Stroke(ui::keys::CtrlK), 0x2106}, kCopyToClipboard, 0},
      {"^Q ^B", {Stroke(ui::keys::CtrlQ), Stroke(ui::keys::CtrlB)}, kGoToBlockBegin, 0},
      {"^O ^B", {Stroke(ui::keys::CtrlO), Stroke(ui::keys::CtrlB)}, kGoToBlockBegin, 0},
      {"^Q b", {Stroke(ui::keys::CtrlQ), Char('b')}, kGoToBlockBegin, 0},
      {"^Q 1", {Stroke(ui::keys::CtrlQ), Char('1')}, kGoToMarker1, 0},
      {"^Q y", {Stroke(ui::keys::CtrlQ), Char('y')}, kDeleteToLineEnd, 0},
      {"^Q [", {Stroke(ui::keys::CtrlQ), Char('[')}, kJumpToPartner, 0},
      {"^O ]", {Stroke(ui::keys::CtrlO), Char(']')}, kJumpToPartner, 0},
      {"^K ^J", {Stroke(ui::keys::CtrlK), Stroke(ui::keys::CtrlJ)}, kReflowParagraph, 0},
      {"^K 9 is no command", {Stroke(ui::keys::CtrlK), Char('9')}, '9', 1},
      {"^K M is no command", {Stroke(ui::keys::CtrlK), Char('m')}, 'M', 1},
      {"^Q C is no command", {Stroke(ui::keys::CtrlQ), Char('c')}, 'C', 1},
      // Tab, Enter, Backspace and Esc are the bytes of ^I, ^M, ^H and ^[.
      {"^Q Tab is ^Q^I", {Stroke(ui::keys::CtrlQ), Stroke(ui::keys::Tab)}, kToggleAutoIndent, 0},
      {"^O Tab is ^O^I", {Stroke(ui::keys::CtrlO), Stroke(ui::keys::Tab)}, kToggleAutoIndent, 0},
      {"^K Tab is ^K^I", {Stroke(ui::keys::CtrlK), Stroke(ui::keys::Tab)}, kIndentBlock, 0},
      {"^K Enter is ^K^M, no command", {Stroke(ui::keys::CtrlK), Stroke(ui::keys::Enter)}, 'M', 1},
      {"^Q Backspace is ^Q^H, no command",
       {Stroke(ui::keys::CtrlQ), Stroke(ui::keys::Backspace)},
       'H',
       1},
      {"^K Esc is ^K^[, no command", {Stroke(ui::keys::CtrlK), Stroke(ui::keys::Esc)}, '[', 1},
      {"^K keypad Enter is ^K^M", {Stroke(ui::keys::CtrlK), 0xE00D}, 'M', 1},
      {"^K Up is no command", {Stroke(ui::keys::CtrlK), ui::keys::Up}, '@', 1},
      {"^L", {Stroke(ui::keys::CtrlL)}, kRepeatSearch, 0},
      {"^T", {Stroke(ui::keys::CtrlT)}, kDeleteWord, 0},
      {"^Y", {Stroke(ui::keys::CtrlY)}, ui::keys::CtrlBackspace, 0},
      {"Ctrl+Backspace", {Stroke(ui::keys::CtrlBackspace)}, ui::keys::CtrlBackspace, 0},
      {"a plain character", {Char('k')}, 'k', 0},
      {"an extended key", {ui::keys::Up}, ui::keys::Up, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The backend counts bells across the cases, so each case compares with the count before it.
    const int bellsBefore = backend_.Bells();
    for (const uint16_t stroke : c.strokes) backend_.Key(stroke);
    EXPECT_EQ(ReadEditorKey(), c.code);
    EXPECT_EQ(backend_.Bells() - bellsBefore, c.bells);
    // Both strokes must be used up by the one read; a stroke left behind would also spoil the next
    // case.
    EXPECT_FALSE(ui::KeyPressed());
  }
}

TEST_F(KeyTableTest, SecondKeysThatMakeNoCommandAreTyped) {
  backend_.Key(Stroke(ui::keys::CtrlK));
  backend_.Key(Char('9'));
  backend_.Key(Stroke(ui::keys::CtrlK));
  backend_.Key(Stroke(ui::keys::Enter));
  // Four strokes make two codes. Each pair rings once while it is read, and typing the '9' and the
  // 'M' adds no further bell, hence the two bells below.
  EXPECT_EQ(DispatchScript(), (std::vector<bool>{true, true}));
  EXPECT_EQ(Line(0), "9M");
  EXPECT_EQ(backend_.Bells(), 2);
}

TEST_F(KeyTableTest, CtrlYAndCtrlBackspaceBothDeleteTheLine) {
  SetLines({"one", "two", "three", "four"});
  window_->cursor() = {0, 1};
  backend_.Key(Stroke(ui::keys::CtrlY));
  backend_.Key(Stroke(ui::keys::CtrlBackspace));
  EXPECT_EQ(DispatchScript(), (std::vector<bool>{true, true}));
  ASSERT_EQ(window_->lineCount, 2);
  EXPECT_EQ(Line(0), "one");
  EXPECT_EQ(Line(1), "four");
}

TEST_F(KeyTableTest, KeysOfTheExitSetEndTheRunOthersAreTyped) {
  // What the dialog engine and the menu bar add while the main screen runs.
  ui::KeySetAdd(*ui::KeySets().exitKeys, ui::keys::ShiftTab >> 8);
  ui::KeySetAdd(*ui::KeySets().exitKeys, ui::keys::AltF >> 8);
  for (const uint16_t key :
       {ui::keys::Esc, ui::keys::ShiftTab, ui::keys::AltF, ui::keys::CtrlEnter}) {
    EXPECT_FALSE(Dispatch(*window_, key)) << key;
  }
  EXPECT_EQ(backend_.Bells(), 0);

  // F1 is registered by no one: it reaches TypeChar, which refuses it.
  EXPECT_TRUE(Dispatch(*window_, ui::keys::F1));
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_TRUE(Dispatch(*window_, 'x'));
  // The x stands at the start of the line, so the refused F1 has left nothing in the text.
  EXPECT_EQ(Line(0), "x");
  EXPECT_EQ(backend_.Bells(), 1);
}

TEST_F(KeyTableTest, CommandsRunThroughTheTable) {
  SetLines({"alpha beta", "gamma"});
  backend_.Key(ui::keys::CtrlRight);
  backend_.Key(ui::keys::Down);
  backend_.Key(ui::keys::End);
  EXPECT_EQ(DispatchScript(), (std::vector<bool>{true, true, true}));
  // Column 5 is the end of "gamma": the word move and Down only lead to the line, and End sets the
  // column.
  EXPECT_EQ(window_->cursor(), (TextPosition{5, 1}));
}

// A command that does not say it changes the text leaves every line and the
// modified flag as they were, whatever state it meets: a block, markers,
// the cursor inside the text; its dialogs are cancelled.
TEST_F(KeyTableTest, CommandsWithoutChangesTextLeaveTheTextAlone) {
  const std::vector<std::string> lines = {"\tfirst line", "second  line  here", "third", ""};
  // Called when a command waits for a key and none is queued, so a command that opens a dialog
  // gets Esc instead of waiting without end.
  backend_.OnScriptExhausted([](host::HeadlessBackend& backend) {
    backend.Key(host::BiosKeystroke(host::PcKey::Esc, 0));
  });
  for (const EditorCommandRecord& command : EditorCommands()) {
    if ((command.flags & kChangesText) != 0) continue;
    SCOPED_TRACE(command.name);
    // A new window for each command keeps what one leaves behind, such as a moved cursor or
    // another block, from reaching the next.
    ClearText(window_, true);
    window_ = CreateText(50);
    ASSERT_NE(window_, nullptr);
    window_->width = 79;
    window_->height = 23;
    SetLines(lines);
    // Cleared after the lines are in place, so a modified flag found at the end can only come from
    // the command.
    window_->flags = 0;
    window_->cursor() = {3, 1};
    window_->blockBegin() = {0, 1};
    window_->blockEnd() = {4, 2};
    backend_.Mouse(0, 5, 3);
    command.run(*window_);
    // Fatal, because the loop below indexes the window's lines by the expected count.
    ASSERT_EQ(window_->lineCount, lines.size());
    for (uint16_t n = 0; n < lines.size(); ++n) EXPECT_EQ(Line(n), lines[n]);
    EXPECT_EQ(window_->flags & kModifiedFlag, 0);
  }
}

TEST(EditorKeyLabelTest, CodesAreWrittenAsTheUserTypesThem) {
  struct Case {
    uint16_t code;
    const char* label;
  };
  // A command reached by two keys is shown with its letter as a control key, but a marker's digit
  // stays plain. ^Q stands for the commands that ^O reaches as well, and the delete-line code
  // names both of its keys because ^Y is read as Ctrl+Backspace.
  const Case cases[] = {
      {kSetBlockBegin, "^K^B"},
      {kSetMarker1 + 6, "^K7"},
      {kCopyToClipboard, "^K^F"},
      {kGoToBlockBegin, "^Q^B"},
      {kGoToMarker1, "^Q1"},
      {kRepeatSearch, "^L"},
      {kDeleteWord, "^T"},
      {ui::keys::CtrlBackspace, "^Y, Ctrl+Backspace"},
      {ui::keys::Del, "Del"},
      {ui::keys::CtrlPgDn, "Ctrl+PgDn"},
      {ui::keys::MouseLeftHeld, "left held"},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorKeyLabel(c.code), c.label) << std::hex << c.code;
  // Every binding can be typed, and says how.
  for (const EditorKeyBinding& binding : EditorKeyBindings()) {
    // An empty or blank label fails here, and the check after it refuses a label that shows a
    // hexadecimal number in place of a key name.
    EXPECT_NE(EditorKeyLabel(binding.key).find_first_not_of(' '), std::string::npos)
        << std::hex << binding.key;
    EXPECT_EQ(EditorKeyLabel(binding.key).find("0x"), std::string::npos) << std::hex << binding.key;
  }
}

}  // namespace
}  // namespace editor
