/*
 * These tests drive an editor window with key presses and a few direct calls, then undo and redo
 * and compare the text, the positions, the step counts and the modified flag with what was there
 * before. The fixture loads the lines, then starts the history, and the tests build on the window
 * it leaves. How keys group into steps depends on state outside the window, the step group source
 * and the open step, so tests install and remove the source and close the last step before they
 * count.
 */
#include "editor/undo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/key_table.h"
#include "editor/text_file.h"
#include "host/memory.h"
#include "tests/editor/editing_fixture.h"
#include "ui/insert_mode.h"
#include "ui/pasted_key.h"

namespace editor {
namespace {

struct State {
  Lines text;
  std::array<TextPosition, kPositionCount> positions;

  friend bool operator==(const State&, const State&) = default;
};

// GoogleTest prints a State through this when a comparison fails. The bars around each line make
// blanks at its ends visible.
std::ostream& operator<<(std::ostream& os, const State& state) {
  for (const std::string& line : state.text) os << "|" << line << "|\n";
  for (const TextPosition p : state.positions) os << p << " ";
  return os;
}

// The keys of the random sessions: every command that changes text without
// asking anything, typed and pasted characters, and the moves and marks
// that set where they act.
constexpr uint16_t kSessionKeys[] = {
    'a',
    'b',
    ' ',
    'c',
    'd',
    ' ',
    'e',
    'f',
    'g',
    ' ',
    ui::keys::Enter,
    ui::keys::Backspace,
    ui::keys::Del,
    ui::keys::Tab,
    ui::keys::CtrlBackspace,
    kDeleteWord,
    kDeleteToLineEnd,
    kRestoreDeleted,
    ui::keys::Up,
    ui::keys::Down,
    ui::keys::Left,
    ui::keys::Right,
    ui::keys::Home,
    ui::keys::End,
    ui::keys::Up,
    ui::keys::Down,
    ui::keys::Left,
    ui::keys::Right,
    kSetBlockBegin,
    kSetBlockEnd,
    kSetBlockBegin,
    kSetBlockEnd,
    kDeleteBlock,
    kCopyBlock,
    kMoveBlock,
    kIndentBlock,
    kUnindentBlock,
    kCopyToClipboard,
    kPasteClipboard,
    kTabsToBlanks,
    kBlanksToTabs,
    kSetMarker1,
    kSetMarker1 + 3,
    ui::keys::Ins,
    kReflowParagraph,
    ui::PastedKey('x'),
    ui::PastedKey('y'),
    ui::PastedKey(ui::kPastedLineEnd),
};

class UndoTest : public EditingTest {
 protected:
  EditWindow& Start(const Lines& lines, TextPosition cursor = {}) {
    EditWindow& window = Load(lines, cursor, 2000);
    // History starts once the text is in, so the first step is the first change the test makes
    // itself.
    KeepHistory(window);
    return window;
  }

  State Now() const {
    State state{Text(), {}};
    std::copy_n(window().positions, kPositionCount, state.positions.begin());
    return state;
  }

  // The fixture's Window() is not const, and the cast lets Now() be const all the same.
  const EditWindow& window() const { return const_cast<UndoTest*>(this)->Window(); }

  void Press(uint16_t key) { Dispatch(Window(), key); }
  void Type(const std::string& text) {
    // The cast keeps a character above 127 from being sign-extended into a different 16-bit key
    // code.
    for (char c : text) Press(static_cast<uint8_t>(c));
  }
};

// A step as the session saw it: the state in which it began and the one
// in which it ended.
struct SeenStep {
  State before;
  // Moves between two steps are not steps, so the end of one can differ from the beginning of the
  // next. That is why both states are kept.
  State after;
};

// The playback the session's keys come from: runs of keys of one macro
// playback, between keys of the user.
uint32_t g_playback = 0;

// The test keeps its own list of steps, worked out from the step count and StepOpen around each
// key, and then walks the editor's history back and forth against it.
TEST_F(UndoTest, UndoAndRedoRetraceRandomSessions) {
  SetStepGroupSource([] { return g_playback; });
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    Start({"one two three", "  four five", "", "six\tseven eight nine", "ten"}, {4, 0});
    ui::InsertMode().on = true;
    // Every third seed runs with a wrap column of 20, so that wrapping while typing is part of
    // some sessions.
    Editor().wrapColumn = seed % 3 == 0 ? 20 : 0;
    std::mt19937 random(seed);
    std::vector<SeenStep> steps;
    State opening{};
    g_playback = 0;
    for (int i = 0; i < 250; ++i) {
      // Keys listed more than once in the table come up more often. The output of mt19937 is fixed
      // by the standard and no distribution is used, so a seed gives the same session everywhere.
      const uint16_t key = kSessionKeys[random() % std::size(kSessionKeys)];
      // The playback can change at every tenth key. Using i + 1 keeps it nonzero and different for
      // each run: 1 at key 0, 11 at key 10.
      if (i % 10 == 0) g_playback = random() % 3 == 0 ? i + 1 : 0;
      const bool wasOpen = StepOpen(Window());
      const int countBefore = UndoSteps(Window());
      const State before = Now();
      Press(key);
      const int closed = UndoSteps(Window()) - countBefore;
      const bool command = FindEditorKey(key) != nullptr;
      // A step open before this key ends in front of it unless the key
      // goes on with it.
      if (wasOpen && closed > 0) steps.push_back({opening, before});
      // Takes out the step that was already open. With a typed run open, Enter raises the count by
      // 2: one for the run and one for Enter itself, so own is 1.
      const int own = closed - (wasOpen && closed > 0 ? 1 : 0);
      ASSERT_LE(own, 1);
      if (own == 1) steps.push_back({before, Now()});
      // A step that is open now began with this key if none was open before or if the earlier one
      // has just closed.
      const bool opened = StepOpen(Window()) && (!wasOpen || closed > 0);
      // Outside a playback, a command key must leave no step open behind it.
      ASSERT_FALSE(command && g_playback == 0 && StepOpen(Window()));
      if (opened) opening = before;
    }
    if (StepOpen(Window())) {
      // EndCommandSteps leaves a playback's step open, so the playback has to end first.
      g_playback = 0;
      EndCommandSteps();
      steps.push_back({opening, Now()});
    }
    ASSERT_EQ(UndoSteps(Window()), static_cast<int>(steps.size()));
    // Testing before decrementing lets the unsigned index reach 0 and stop there without wrapping.
    for (size_t n = steps.size(); n-- > 0;) {
      UndoStep(Window());
      ASSERT_EQ(Now(), steps[n].before) << "undoing step " << n;
    }
    const int bells = backend_.Bells();
    // With every step undone, one more undo must only ring the bell. The redo loop below would
    // notice if it had disturbed anything.
    UndoStep(Window());
    EXPECT_EQ(backend_.Bells(), bells + 1);
    for (size_t n = 0; n < steps.size(); ++n) {
      RedoStep(Window());
      ASSERT_EQ(Now(), steps[n].after) << "redoing step " << n;
    }
    EXPECT_EQ(RedoSteps(Window()), 0);
  }
  SetStepGroupSource(nullptr);
}

TEST_F(UndoTest, TypedRunsAreOneStepUntilTheCursorMovesOrAPause) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;  // 0: a pause of kTypingPauseTicks
    int steps;
  };
  const Case cases[] = {
      {"a word and a blank at the line's end", {'a', 'b', ' ', 'c'}, 1},
      {"typed on after a wrap", {'a', 'a', 'a', ' ', 'b', 'b', 'b', 'b', ' ', 'c', 'c'}, 1},
      {"the cursor moved away and back", {'a', ui::keys::Left, ui::keys::Right, 'b'}, 2},
      {"Enter between", {'a', ui::keys::Enter, 'b'}, 3},
      {"a pause", {'a', 'b', 0, 'c'}, 2},
      {"a paste after typing", {'a', ui::PastedKey('p'), ui::PastedKey('q'), 'b'}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Positions are written column first, so {1, 0} is just behind the x.
    Start({"x"}, {1, 0});
    Editor().wrapColumn = 6;
    ui::InsertMode().on = true;
    // The whole case is queued before any key is read. Going through ReadEditorKey and not Press
    // lets the pauses and the pasted mark arrive with the input.
    for (const uint16_t key : c.keys) {
      if (key == 0) {
        backend_.Wait(kTypingPauseTicks);
      } else {
        const bool pasted = ui::IsPastedKey(key);
        backend_.Key(Stroke(pasted ? ui::PastedCharacter(key) : key), pasted);
      }
    }
    for (const uint16_t key : c.keys) {
      if (key != 0) Dispatch(Window(), ReadEditorKey());
    }
    // The last typed run is still open here and would be missing from the count.
    EndCommandSteps();
    EXPECT_EQ(UndoSteps(Window()), c.steps);
    for (int i = 0; i < c.steps; ++i) UndoStep(Window());
    EXPECT_EQ(Text(), Lines{"x"});
    EXPECT_EQ(Cursor(), (TextPosition{1, 0}));
  }
}

TEST_F(UndoTest, TheModifiedFlagFollowsTheSavedState) {
  Start({"one", "two", "three", "four", ""});
  // ^K^B ^K^K ^K^Y over three lines.
  Press(ui::keys::Down);
  Press(kSetBlockBegin);
  Press(ui::keys::Down);
  Press(ui::keys::Down);
  Press(ui::keys::Down);
  Press(kSetBlockEnd);
  Press(kDeleteBlock);
  EXPECT_EQ(Text(), (Lines{"one", ""}));
  EXPECT_TRUE(Modified());
  // This key undoes, and CtrlCaret below redoes. Undoing must bring back the cursor and both block
  // marks as they were just before the deletion.
  Press(ui::keys::CtrlUnderscore);
  EXPECT_EQ(Text(), (Lines{"one", "two", "three", "four", ""}));
  EXPECT_FALSE(Modified());
  EXPECT_EQ(Cursor(), (TextPosition{0, 4}));
  EXPECT_EQ(Window().blockBegin(), (TextPosition{0, 1}));
  EXPECT_EQ(Window().blockEnd(), (TextPosition{0, 4}));
  Press(ui::keys::CtrlCaret);
  EXPECT_EQ(Text(), (Lines{"one", ""}));
  EXPECT_TRUE(Modified());
  // Saved here: going back is a change, coming back is none.
  Window().flags &= static_cast<uint8_t>(~kModifiedFlag);
  // Makes the present place in the history the unmodified one. Clearing the flag alone would not
  // tell later undos and redos where that place is.
  NoteSaved(Window());
  Press(ui::keys::CtrlUnderscore);
  EXPECT_TRUE(Modified());
  Press(ui::keys::CtrlCaret);
  EXPECT_FALSE(Modified());
  EXPECT_EQ(UndoSteps(Window()), 1);
}

TEST_F(UndoTest, ANewChangeAfterUndoingDropsTheRedoSteps) {
  Start({"abc"}, {3, 0});
  Press(ui::keys::Enter);
  Press(ui::keys::CtrlBackspace);
  Press(ui::keys::CtrlUnderscore);
  Press(ui::keys::CtrlUnderscore);
  // Enter and the line deletion are a step each, and both now wait to be redone.
  EXPECT_EQ(RedoSteps(Window()), 2);
  Press(ui::keys::Home);
  Type("z");
  EndCommandSteps();
  EXPECT_EQ(RedoSteps(Window()), 0);
  const int bells = backend_.Bells();
  Press(ui::keys::CtrlCaret);
  EXPECT_EQ(backend_.Bells(), bells + 1);
  EXPECT_EQ(Text(), Lines{"zabc"});
}

TEST_F(UndoTest, CommandsThatChangeNothingLeaveNoStep) {
  Start({"one two", "three"}, {2, 0});
  // Down and End put the cursor at the end of the text, where Del finds nothing. The block has a
  // beginning but no end, nothing has been deleted or copied yet, and there are no tabs to turn
  // into blanks.
  for (const uint16_t key : std::initializer_list<uint16_t>{
           ui::keys::Down, ui::keys::End, kSetBlockBegin, kDeleteBlock, kCopyToClipboard,
           kRestoreDeleted, kPasteClipboard, kTabsToBlanks, ui::keys::Del}) {
    Press(key);
  }
  EXPECT_EQ(UndoSteps(Window()), 0);
  EXPECT_FALSE(StepOpen(Window()));
}

TEST_F(UndoTest, EverythingOneMacroPlaybackChangesIsOneStep) {
  // Static, so that the lambda can read it without a capture.
  static uint32_t playback;
  SetStepGroupSource([] { return playback; });
  Start({"one", "two", "three"});
  playback = 4;
  Press(ui::keys::CtrlBackspace);
  Type("ab");
  Press(ui::keys::Enter);
  Press(ui::keys::CtrlBackspace);
  EndCommandSteps();
  // Ending command steps does not end a playback's step, which goes on while the source returns
  // the same nonzero number.
  EXPECT_TRUE(StepOpen(Window()));
  playback = 0;
  Press(ui::keys::CtrlBackspace);
  // The first key after the playback closes its step and then adds one of its own.
  EXPECT_EQ(UndoSteps(Window()), 2);
  UndoStep(Window());
  UndoStep(Window());
  EXPECT_EQ(Text(), (Lines{"one", "two", "three"}));
  SetStepGroupSource(nullptr);
}

TEST_F(UndoTest, AReplaceAllAndAFileReadInAreOneStepEach) {
  const Lines text = {"x foo bar foo", "baz foo", "foo"};
  Start(text, {0, 0});
  testsupport::SetTerminated(Editor().searchText, kSearchTextSize, "foo");
  testsupport::SetTerminated(Editor().replaceText, kSearchTextSize, "quux");
  Editor().modeFlags = kModeReplace | kModeSearchFromTop;
  Editor().optionFlags = kOptionNoConfirmation;
  Press(kRepeatSearch);
  EXPECT_EQ(Text(), (Lines{"x quux bar quux", "baz quux", "quux"}));
  EXPECT_EQ(UndoSteps(Window()), 1);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fputs("read\nin\n", file);
  // Besides going back to the start, this is needed between writing and reading on the same
  // stream.
  std::rewind(file);
  Window().cursor() = {2, 0};
  // InsertFile is called directly and not through a key, so the test opens and closes the step
  // around it, with the same kind both times.
  BeginStep(Window(), StepKind::kCommand);
  ASSERT_TRUE(InsertFile(&Window(), file));
  EndStep(Window(), StepKind::kCommand);
  std::fclose(file);
  EXPECT_EQ(Text(), (Lines{"x read", "in", "quux bar quux", "baz quux", "quux"}));
  EXPECT_EQ(UndoSteps(Window()), 2);
  UndoStep(Window());
  UndoStep(Window());
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Cursor(), (TextPosition{0, 0}));
}

TEST_F(UndoTest, TheOldestStepsGoPastTheMemoryLimit) {
  // Each ^Y keeps a line of 60,000 characters: 120,000 bytes.
  const std::string wide(60000, 'w');
  // About ten lines more than the limit has room for, so the oldest steps must go.
  const int lines = static_cast<int>(kUndoMemoryLimit / 120000) + 10;
  Lines text;
  // The number in front makes each line different, so the last comparison shows which ones came
  // back.
  for (int i = 0; i < lines; ++i) text.push_back(std::to_string(i) + wide);
  text.push_back("end");
  Start(text);
  for (int i = 0; i < lines; ++i) Press(ui::keys::CtrlBackspace);
  EXPECT_EQ(Text(), Lines{"end"});
  EXPECT_LE(HistoryBytes(Window()), kUndoMemoryLimit);
  const int kept = UndoSteps(Window());
  EXPECT_LT(kept, lines);
  // The lower bound makes sure that only the oldest steps go, and not the whole history.
  EXPECT_GT(kept, lines - 20);
  for (int i = 0; i < kept; ++i) UndoStep(Window());
  const Lines expected(text.begin() + (lines - kept), text.end());
  EXPECT_EQ(Text(), expected);
}

TEST_F(UndoTest, ARecordThatCannotBeHadLosesTheHistoryAndNotTheChange) {
  Start({"one", "two"});
  Press(ui::keys::CtrlBackspace);
  EXPECT_EQ(UndoSteps(Window()), 1);
  // The first allocation of Del is the step's record.
  host::MemFailAt(1);
  Press(ui::keys::Del);
  host::MemFailAt(0);
  EXPECT_EQ(Text(), Lines{"wo"});
  // The earlier line deletion is lost as well, although its own record had been made: undoing it
  // across an unrecorded change would not fit the text.
  EXPECT_EQ(UndoSteps(Window()), 0);
  Type("x");
  Press(ui::keys::CtrlUnderscore);
  // Recording works again after the loss: the typed x is a step of its own and can be undone.
  EXPECT_EQ(Text(), Lines{"wo"});
}

TEST_F(UndoTest, ClearingTheTextEndsItsHistory) {
  Start({"one", "two"});
  Press(ui::keys::CtrlBackspace);
  ClearText(&Window(), false);
  EXPECT_EQ(UndoSteps(Window()), 0);
  const int bells = backend_.Bells();
  Press(ui::keys::CtrlUnderscore);
  EXPECT_EQ(backend_.Bells(), bells + 1);
}

}  // namespace
}  // namespace editor
