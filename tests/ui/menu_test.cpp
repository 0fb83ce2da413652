/*
 * Runs the main screen's menu bar, and menu lists on their own, against a headless screen with
 * scripted keys and clicks. The fixture opens and draws dialog 0 from the main resource set and
 * hands the bar a two-byte command in which the high byte is the title and the low byte the entry.
 * A run reads and updates that command and returns the key that ended it. When a script runs out,
 * a callback supplies Esc, either to end a planned screen capture or to end a run that should have
 * stopped sooner. Exit keys and the last key are shared state that one run leaves for the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden_screen.h"
#include "host/cp437.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "host/video_state.h"
#include "lang/edition.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "ui/char_convert.h"
#include "ui/control_class.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/menus.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

using testsupport::Stroke;

constexpr uint8_t kLeftButton = 1;

// Columns of the titles on row 0: File, Edit, Pattern, Archives, TeX,
// Options, Help, each followed by a blank, from column 2.
constexpr uint8_t kEditColumn = 7;
// Counted on from Edit at 7 to 10: Pattern takes 12 to 18 and Archives 20 to 27, so TeX begins at
// 29; with Options at 33 to 39, Help begins at 41.
constexpr uint8_t kTeXColumn = 29;
constexpr uint8_t kHelpColumn = 41;
// The File pull-down's interior starts one column left of its title, two
// rows below the bar.
constexpr uint8_t kEntryColumn = 1;
constexpr uint8_t kEntryRow = 2;

#pragma pack(push, 1)
// The data record that the dialog works on. The menu bar gets only `command`, as bytes: 0x0603 is
// title 6, Help, with entry 3.
struct MainScreenRecord {
  void* currentText;
  uint16_t command;
};
#pragma pack(pop)
// Fails if the packing is lost: the size would then be rounded up to a multiple of the pointer's
// alignment.
static_assert(sizeof(MainScreenRecord) == sizeof(void*) + 2);

// Keeps the dialog open for the whole test and records in capture_ and ranDry_ whether an empty
// script was planned or a mistake.
class MenuTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so going on has to be
    // prevented here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PushMemorySource(lang::MainSet()));
    dialog_ = DialogOpen(0);
    ASSERT_NE(dialog_, nullptr);
    DialogDraw(dialog_, Record());
    // Called when a wait finds the script empty. With capture_ set, that is the moment the menu
    // stands fully drawn and waits, so the screen is copied; otherwise the run went on longer than
    // its test meant and ranDry_ notes it. Esc then ends the run in both cases.
    backend_.OnScriptExhausted([this](host::HeadlessBackend& backend) {
      if (++dryRuns_ > 10) return;  // a run that Esc cannot end: let the backend abort
      if (capture_) {
        shot_ = backend.Shown();
        capture_ = false;
      } else {
        ranDry_ = true;
      }
      backend.Key(Stroke(keys::Esc));
    });
  }
  void TearDown() override {
    // dialog_ is still null when SetUp gave up early.
    if (dialog_ != nullptr) DialogClose(dialog_);
    HeadlessUiTest::TearDown();
  }

  uint8_t* Record() { return reinterpret_cast<uint8_t*>(&record_); }
  uint8_t* Command() { return reinterpret_cast<uint8_t*>(&record_.command); }
  void* MenuBar() const { return dialog_->root[2]; }
  void* Titles() const { return static_cast<void**>(MenuBar())[0]; }
  // Slot 0 of a menu list is its header, so title n is in slot n + 1.
  MenuEntry* TitleEntry(uint8_t title) const {
    return static_cast<MenuEntry*>(static_cast<void**>(Titles())[title + 1]);
  }

  void Keys(std::initializer_list<uint16_t> keystrokes) {
    for (uint16_t keystroke : keystrokes) backend_.Key(keystroke);
  }
  // No tick passes between press and release, so a click cannot turn into a repeat.
  void Click(uint8_t column, uint8_t row) {
    backend_.Mouse(kLeftButton, column, row);
    backend_.Mouse(0, column, row);
  }

  // Draws and runs the menu bar as the dialog engine does while the main
  // screen runs: a click anywhere ends a control's run, and the key that
  // ended it becomes the last key.
  uint16_t RunBar() {
    MenuBarDraw(MenuBar(), Command());
    KeySet& exitKeys = *KeySets().exitKeys;
    const KeySet before = exitKeys;
    // Exit keys are entered by the high byte of their code. Without this entry a click outside the
    // menu could not end the run; the copy in `before` takes it out again afterwards.
    KeySetAdd(exitKeys, keys::MouseLeftPress >> 8);
    changed_ = 0;
    const uint16_t key = MenuBarRun(MenuBar(), Command(), &changed_);
    exitKeys = before;
    Input().lastKey = key;
    return key;
  }

  // The screen as it is shown while the menu bar waits for its first key,
  // with `command` selected.
  host::VideoState ShownWhileWaiting(uint16_t command) {
    record_.command = command;
    // The script is left empty on purpose: the first wait sets off the callback, which takes the
    // picture, clears capture_ and sends Esc. If capture_ is still set, shot_ is not a picture of
    // this run.
    capture_ = true;
    EXPECT_EQ(RunBar(), keys::Esc);
    EXPECT_FALSE(capture_) << "the menu bar never waited for a key";
    return shot_;
  }

  Dialog* dialog_ = nullptr;
  MainScreenRecord record_{nullptr, 0};
  uint8_t changed_ = 0;
  bool capture_ = false;
  bool ranDry_ = false;
  int dryRuns_ = 0;
  host::VideoState shot_;
};

// The set as a vector, which EXPECT_EQ can compare and print.
std::vector<uint8_t> Members(const KeySet& set) {
  return std::vector<uint8_t>(std::begin(set.bits), std::end(set.bits));
}

TEST_F(MenuTest, ScreensMatchTheGoldenFiles) {
  struct Case {
    uint16_t command;
    const char* golden;
  };
  const Case cases[] = {
      {0x0400, "menu_bar.txt"},  // TeX has no pull-down: the bar alone
      {0x0000, "menu_file.txt"},     {0x0100, "menu_edit.txt"},    {0x0200, "menu_pattern.txt"},
      {0x0300, "menu_archives.txt"}, {0x0500, "menu_options.txt"}, {0x0600, "menu_help.txt"},
  };
  for (const Case& c : cases) {
    ExpectGoldenScreen(c.golden, GoldenScreenText(ShownWhileWaiting(c.command)));
  }
}

TEST_F(MenuTest, KeysMoveThroughTitlesAndEntries) {
  struct Case {
    const char* what;
    uint16_t command;
    std::vector<uint16_t> keys;
    uint16_t key;
    uint16_t result;
  };
  // File has entries 0 to 17, of which 1, 2, 8, 9, 12, 13 and 16 cannot be chosen, so Down from 0
  // gives 3 and Down from 7 gives 10. Moving sideways keeps the entry if the new pull-down has it
  // enabled: 0x0003 becomes 0x0103, but entry 4 of Edit is a label and entry 17 does not exist
  // there, so both fall back to 0x0100. Passing through TeX loses the entry, and so does an Alt
  // letter that changes the title.
  const Case cases[] = {
      {"Down on Quit wraps to Main file",
       0x0011,
       {keys::Down, Stroke(keys::Enter)},
       keys::Enter,
       0x0000},
      {"Up on Main file wraps to Quit",
       0x0000,
       {keys::Up, Stroke(keys::Enter)},
       keys::Enter,
       0x0011},
      {"Down skips a separator and a caption",
       0x0000,
       {keys::Down, Stroke(keys::Enter)},
       keys::Enter,
       3},
      {"Up skips them too", 0x0003, {keys::Up, Stroke(keys::Enter)}, keys::Enter, 0x0000},
      {"Down from Clear", 0x0007, {keys::Down, Stroke(keys::Enter)}, keys::Enter, 10},
      {"Down over the row of stars", 0x000F, {keys::Down, Stroke(keys::Enter)}, keys::Enter, 17},
      {"a caption opens on the first enabled", 0x0600, {Stroke(keys::Enter)}, keys::Enter, 0x0601},
      {"Right on Help wraps to File",
       0x0603,
       {keys::Right, Stroke(keys::Enter)},
       keys::Enter,
       0x0003},
      {"Left on File wraps to Help",
       0x0005,
       {keys::Left, Stroke(keys::Enter)},
       keys::Enter,
       0x0605},
      {"Right keeps the entry index",
       0x0003,
       {keys::Right, Stroke(keys::Enter)},
       keys::Enter,
       0x0103},
      {"kept index on a separator",
       0x0004,
       {keys::Right, Stroke(keys::Enter)},
       keys::Enter,
       0x0100},
      {"kept index beyond the count",
       0x0011,
       {keys::Right, Stroke(keys::Enter)},
       keys::Enter,
       0x0100},
      {"TeX resets the index",
       0x0301,
       {keys::Right, keys::Right, Stroke(keys::Enter)},
       keys::Enter,
       0x0500},
      {"no hot letter: ignored", 0x0003, {Stroke('z'), Stroke(keys::Enter)}, keys::Enter, 3},
      {"the hot letter chooses Quit", 0x0000, {Stroke('q')}, keys::Chosen, 17},
      {"in either case", 0x0000, {Stroke('Q')}, keys::Chosen, 17},
      {"a hot letter inside the label", 0x0000, {Stroke('x')}, keys::Chosen, 14},
      {"and another", 0x0011, {Stroke('r')}, keys::Chosen, 7},
      {"Alt+F in File does nothing", 0x0005, {keys::AltF, Stroke(keys::Enter)}, keys::Enter, 5},
      {"Alt+O opens Options at the top",
       0x0003,
       {keys::AltO, Stroke(keys::Enter)},
       keys::Enter,
       0x0500},
      {"Alt+T chooses TeX, without pull-down", 0x0003, {keys::AltT}, keys::Chosen, 0x0400},
      {"Esc ends, keeping the moved entry",
       0x0108,
       {keys::Down, Stroke(keys::Esc)},
       keys::Esc,
       0x0100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record_.command = c.command;
    for (uint16_t keystroke : c.keys) backend_.Key(keystroke);
    EXPECT_EQ(RunBar(), c.key);
    EXPECT_EQ(record_.command, c.result);
    EXPECT_FALSE(ranDry_);
    // The pull-down is a window of its own; a run that ends must have closed it and made the
    // dialog's window current again.
    EXPECT_EQ(WinCurrent(), dialog_->window) << "a pull-down stayed open";
    // A failed expectation does not end the loop, so the flag is cleared lest one bad case fail
    // those after it.
    ranDry_ = false;
  }
}

TEST_F(MenuTest, MouseOpensMenusChoosesEntriesAndLeaves) {
  struct Case {
    const char* what;
    uint16_t command;
    uint8_t column;
    uint8_t row;
    std::vector<uint16_t> keys;
    uint16_t key;
    uint16_t result;
  };
  // Entry n of File lies on row kEntryRow + n, so Quit, entry 17, is clicked on row 19. A click on
  // something that cannot be chosen counts as outside and ends the run with the command unchanged.
  // A click on TeX changes only the title byte, 3 to 0x0403, whereas Alt+T sets the entry to 0.
  const Case cases[] = {
      {"on a title: opens it",
       0,
       kEditColumn + 1,
       0,
       {keys::Down, Stroke(keys::Enter)},
       keys::Enter,
       0x0101},
      {"on an entry: chooses it", 0, kEntryColumn + 5, kEntryRow + 17, {}, keys::Chosen, 17},
      {"outside: closes", 3, 60, 12, {}, keys::MouseLeftPress, 3},
      {"between titles: outside", 3, 6, 0, {}, keys::MouseLeftPress, 3},
      {"on a separator: outside", 3, kEntryColumn + 5, kEntryRow + 1, {}, keys::MouseLeftPress, 3},
      {"on TeX: chosen, the entry kept", 3, kTeXColumn, 0, {}, keys::Chosen, 0x0403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record_.command = c.command;
    Click(c.column, c.row);
    for (uint16_t keystroke : c.keys) backend_.Key(keystroke);
    EXPECT_EQ(RunBar(), c.key);
    EXPECT_EQ(record_.command, c.result);
    EXPECT_FALSE(ranDry_);
    EXPECT_EQ(WinCurrent(), dialog_->window);
    ranDry_ = false;
  }
}

TEST_F(MenuTest, TheClickThatGaveTheFocusOpensItsTitle) {
  Input().lastKey = keys::MouseLeftPress;
  // Set by hand, as if the click had just moved the focus to the bar. Help starts with a label, so
  // it opens on entry 1 and a single Enter gives 0x0601.
  Input().mousePosition = kHelpColumn + 2;  // row 0
  backend_.Key(Stroke(keys::Enter));
  EXPECT_EQ(RunBar(), keys::Enter);
  EXPECT_EQ(record_.command, 0x0601);
  EXPECT_EQ(changed_, 1);
}

TEST_F(MenuTest, TheAltLetterThatGaveTheFocusOpensItsTitle) {
  Input().lastKey = AltKeyCode('O');
  record_.command = 0x0003;
  // The Alt letter opens Options at entry 0 in spite of the old entry 3, and Down then moves to 1.
  Keys({keys::Down, Stroke(keys::Enter)});
  EXPECT_EQ(RunBar(), keys::Enter);
  EXPECT_EQ(record_.command, 0x0501);
}

TEST_F(MenuTest, NoEnabledTitleReturnsAtOnceAndRestoresTheExitKeys) {
  for (uint8_t title = 0; title < 7; ++title) TitleEntry(title)->enabled = 0;
  const KeySet before = *KeySets().exitKeys;
  const int presents = backend_.Presents();
  // Starts at 1 so that the 0 expected below shows the run clearing it even when it returns
  // without reading a key.
  uint8_t changed = 1;
  EXPECT_EQ(MenuBarRun(MenuBar(), Command(), &changed), keys::UseLast);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(Members(*KeySets().exitKeys), Members(before));
  EXPECT_EQ(backend_.Presents(), presents) << "it waited for a key";
}

TEST_F(MenuTest, ADisabledTitleIsSkipped) {
  TitleEntry(1)->enabled = 0;
  record_.command = 0x0003;
  Keys({keys::Right, Stroke(keys::Enter)});
  EXPECT_EQ(RunBar(), keys::Enter);
  // Edit is passed over, and the entry index 3 is carried on to Pattern.
  EXPECT_EQ(record_.command, 0x0203);
}

TEST_F(MenuTest, TheRunLeavesTheExitKeysAsItFoundThem) {
  const KeySet before = *KeySets().exitKeys;
  Keys({keys::Right, keys::AltO, Stroke(keys::Enter)});
  uint8_t changed = 0;
  // Called directly, not through RunBar, which puts the exit keys back itself and would hide a set
  // left changed by the run.
  EXPECT_EQ(MenuBarRun(MenuBar(), Command(), &changed), keys::Enter);
  EXPECT_EQ(Members(*KeySets().exitKeys), Members(before));
}

TEST_F(MenuTest, MainScreenRunEndsWithTheChoiceInTheRecord) {
  // Only the menu bar takes the focus here: the editor window is another
  // module's class.
  static_cast<uint8_t*>(dialog_->root[0])[1] = kFocusNever;
  struct Case {
    uint16_t keystroke;
    uint16_t key;
    uint16_t command;
  };
  const Case cases[] = {
      {Stroke('q'), keys::Chosen, 17},
      {Stroke(keys::Enter), keys::Enter, 0},
      {Stroke(keys::Esc), keys::Esc, 0},
  };
  for (const Case& c : cases) {
    record_.command = 0x0000;
    backend_.Key(c.keystroke);
    // Here the dialog gets the whole record and passes the command on to the bar, unlike RunBar,
    // which points at the command itself.
    EXPECT_EQ(DialogRun(dialog_, Record(), nullptr), c.key);
    EXPECT_EQ(record_.command, c.command);
  }
  EXPECT_FALSE(ranDry_);
}

TEST_F(MenuTest, TheBarOwnsClicksOnEnabledTitlesAndEveryTitlesAltLetter) {
  // Disabling Help separates the two rules: a click on its title is no longer the bar's, but Alt+H
  // still is.
  TitleEntry(6)->enabled = 0;
  EXPECT_TRUE(MenuBarHitTest(MenuBar(), keys::MouseLeftPress, 2));
  EXPECT_TRUE(MenuBarHitTest(MenuBar(), keys::MouseLeftPress, kEditColumn + 3));
  EXPECT_FALSE(MenuBarHitTest(MenuBar(), keys::MouseLeftPress, kEditColumn + 4));  // the blank
  // The same column one row down: only row 0 belongs to the titles.
  EXPECT_FALSE(MenuBarHitTest(MenuBar(), keys::MouseLeftPress, 0x0100 | kEditColumn));
  EXPECT_FALSE(MenuBarHitTest(MenuBar(), keys::MouseLeftPress, kHelpColumn));  // disabled
  EXPECT_TRUE(MenuBarHitTest(MenuBar(), AltKeyCode('H'), 0));
  EXPECT_TRUE(MenuBarHitTest(MenuBar(), AltKeyCode('P'), 0));
  EXPECT_FALSE(MenuBarHitTest(MenuBar(), AltKeyCode('Z'), 0));
  EXPECT_FALSE(MenuBarHitTest(MenuBar(), 'F', 0));

  KeySet keys;
  KeySetClear(keys);
  MenuBarAddKeys(MenuBar(), keys);
  int members = 0;
  for (int member = 0; member < 256; ++member) members += KeySetHas(keys, uint8_t(member));
  // Seven members in all, and each of the seven letters found below, together prove that the set
  // holds nothing else.
  EXPECT_EQ(members, 7);
  for (char letter : std::string("FEPATOH")) {
    EXPECT_TRUE(KeySetHas(keys, static_cast<uint8_t>(AltKeyCode(letter) >> 8))) << letter;
  }
}

TEST_F(MenuTest, EntriesHotLettersAndSeparatorsHaveTheirColours) {
  const host::VideoState shown = ShownWhileWaiting(0x0003);  // File, Load
  const ColourScheme& scheme = Screen().scheme;
  // At takes the row first, while the table below gives the column first.
  auto attribute = [&](int column, int row) { return host::CellAttr(shown.At(row, column)); };
  struct Cell {
    const char* what;
    int column;
    int row;
    uint8_t attribute;
  };
  const uint8_t left = kEntryColumn;
  const uint8_t top = kEntryRow;
  // Entry n is on row top + n and its text starts at left + 1. Clear is entry 7 with the hot
  // letter r, the fifth letter, hence left + 1 + 4 = left + 5. The highlight of the selected entry
  // is also checked at left + 18, beyond its first letters, and the title keeps its own highlight
  // while the pull-down is open.
  const Cell cells[] = {
      {"selected title", 3, 0, scheme.highlight},
      {"its hot letter", 2, 0, scheme.highlightAccent},
      {"another title", kEditColumn + 1, 0, scheme.normal},
      {"its hot letter", kEditColumn, 0, scheme.accent},
      {"enabled entry", left + 3, top, scheme.normal},
      {"its hot letter", left + 1, top, scheme.accent},
      {"separator", left + 1, top + 1, scheme.disabled},
      {"caption", left + 1, top + 2, scheme.disabled},
      {"selected entry", left + 3, top + 3, scheme.highlight},
      {"its last cell", left + 18, top + 3, scheme.highlight},
      {"its hot letter", left + 1, top + 3, scheme.highlightAccent},
      {"hot letter inside a label", left + 5, top + 7, scheme.accent},
      {"frame", left - 1, top, scheme.normal},
  };
  for (const Cell& cell : cells) {
    EXPECT_EQ(attribute(cell.column, cell.row), cell.attribute) << cell.what;
  }
}

// A MenuList on its own: a row of three entries, the middle one disabled.
class MenuListTest : public MenuTest {
 protected:
  // Sets the kind bits, links header and entries into the list and draws it. The bits decide about
  // direction, wrapping and whether a choice ends the run.
  void Use(uint8_t kind) {
    header_[0] = kind;
    list_[0] = header_;
    list_[1] = one_;
    list_[2] = two_;
    list_[3] = three_;
    MenuListDraw(list_, selected_);
  }
  uint16_t Run() { return MenuListRun(list_, &selected_, &changed_); }

  // Byte 0 is the kind, filled in by Use; 3 equals the number of entries and 10 is the column at
  // which the first label is hit.
  uint8_t header_[4] = {0, 3, 10, 0};
  // The first byte of an entry is its enabled flag, which tests clear to disable it; the text
  // follows after two bytes. Two and Three both begin with T, so a T has to pass over the disabled
  // Two.
  char one_[7] = "\x01\x01 One";
  char two_[7] = "\x00\x01 Two";
  char three_[9] = "\x01\x01 Three";
  void* list_[4] = {};
  uint8_t selected_ = 0;
};

TEST_F(MenuListTest, WithoutWrapTheLastEntryStaysAndEndsOnAnExitKey) {
  Use(kMenuHorizontal);
  Keys({keys::Right, keys::Right, Stroke(keys::Enter)});  // skips the disabled entry, then is stuck
  EXPECT_EQ(Run(), keys::Enter);
  EXPECT_EQ(selected_, 2);
  // The same key that was swallowed at the end of the row now ends the run, since nothing is left
  // to move to.
  KeySetAdd(*KeySets().exitKeys, keys::Right >> 8);
  Keys({keys::Right});
  EXPECT_EQ(Run(), keys::Right);
  EXPECT_EQ(selected_, 2);
  // The first run moved from 0 to 2, and nothing here resets changed_ in between, so the 0 shows
  // that a run starts it afresh.
  EXPECT_EQ(changed_, 0);
}

TEST_F(MenuListTest, WithoutTheChoiceBitAHotLetterOnlySelects) {
  Use(kMenuHorizontal | kMenuWrap);
  backend_.Text("t");
  Keys({Stroke(keys::Enter)});
  // The letter t moves the selection to Three, and the run goes on until Enter; with
  // kMenuChoiceEnds it would have returned keys::Chosen.
  EXPECT_EQ(Run(), keys::Enter);
  EXPECT_EQ(selected_, 2);
  EXPECT_EQ(changed_, 1);
}

TEST_F(MenuListTest, AnUnclaimedLetterInTheExitCharactersEndsTheRun) {
  Use(kMenuHorizontal | kMenuChoiceEnds);
  // Characters are entered in exitChars by their own code, apart from exitKeys, which goes by the
  // high byte.
  KeySetAdd(*KeySets().exitChars, 'w');
  backend_.Text("zw");  // z is in no set and stays unnoticed
  EXPECT_EQ(Run(), 'w');
  EXPECT_EQ(selected_, 0);
}

TEST_F(MenuListTest, TheAltLetterThatGaveTheFocusChoosesWithoutReading) {
  Use(kMenuHorizontal | kMenuChoiceEnds);
  Input().lastKey = AltKeyCode('T');
  EXPECT_EQ(Run(), keys::Chosen);
  EXPECT_EQ(selected_, 2);
  // The Alt key is replaced as the last key by the result of the run.
  EXPECT_EQ(Input().lastKey, keys::Chosen);
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_FALSE(ranDry_);
}

TEST_F(MenuListTest, HitFindsEnabledLabelsOnly) {
  Use(kMenuHorizontal);
  struct Case {
    uint16_t position;
    uint8_t entry;
  };
  // " One" at 10..13, " Two" (disabled) at 15..18, " Three" at 20..25.
  const Case cases[] = {{10, 0}, {13, 0}, {14, 3}, {16, 3}, {20, 2}, {25, 2}, {26, 3}, {0x010A, 3}};
  for (const Case& c : cases) EXPECT_EQ(MenuListHit(list_, c.position), c.entry) << c.position;
  header_[0] = 0;  // vertical: one entry per row
  // Now the row picks the entry: row 2 is Three, and row 1 is the disabled Two, which counts as no
  // hit.
  EXPECT_EQ(MenuListHit(list_, 0x020C), 2);
  EXPECT_EQ(MenuListHit(list_, 0x010C), 3);
}

TEST_F(MenuListTest, NoEnabledEntryReturnsAtOnce) {
  Use(kMenuWrap);
  // Two is disabled from the start, so these two leave nothing to select, and wrapping must not
  // search for ever.
  one_[0] = 0;
  three_[0] = 0;
  EXPECT_EQ(Run(), keys::UseLast);
  EXPECT_FALSE(ranDry_);
}

// The separators and captions of the main set's pull-downs, and nothing
// else: choices past a pull-down's end, titles without one (TeX is built at
// run time) and titles past the last are no labels either.
TEST_F(MenuTest, LabelsAreTheEntriesThatCannotBeChosen) {
  // Title times 256 plus entry: the numbers up to 16 are in File, 260 is 0x0104 in Edit, 1283 is
  // 0x0503 in Options, and 1536 and 1542 are 0x0600 and 0x0606 in Help.
  const std::set<uint16_t> labels = {1, 2, 8, 9, 12, 13, 16, 260, 1283, 1536, 1542};
  // Goes through each entry byte of titles 0 to 8, two titles more than the bar has.
  for (uint16_t choice = 0; choice < 0x0900; ++choice) {
    EXPECT_EQ(MenuBarIsLabel(MenuBar(), choice), labels.count(choice) == 1) << choice;
  }
}

}  // namespace
}  // namespace ui
