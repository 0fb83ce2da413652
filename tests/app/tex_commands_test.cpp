/*
 * Checks the keys that start tools and the two commands that leave the editor's screen for the
 * operating system. CommandForKey turns a key into a command by way of the tool table, while
 * RegisterToolHotKeys enters the same keys in the ui's exit sets or takes them out. The second
 * fixture opens an editor window over the startup window and watches, from handlers of the
 * headless backend, which window is current while OsWindow waits or OsShell runs its child.
 */
#include "app/tex_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "host/dos.h"
#include "host/keystrokes.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/scratch_directory.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/windows.h"

namespace app {
namespace {

class ToolHotKeysTest : public ::testing::Test {
 protected:
  // The key sets must exist before a test registers hot keys in them. TearDown gives back the
  // settings and the sets.
  void SetUp() override {
    ASSERT_TRUE(ui::InitKeySets());
    loop_.settings = NewSettings();
    ASSERT_NE(loop_.settings, nullptr);
    loop_.quitKey = ui::keys::AltX;
  }
  void TearDown() override {
    FreeSettings(loop_.settings);
    ui::FreeKeySets();
  }
  ToolTable& Tools() { return loop_.settings->tools; }

  CommandLoop loop_;
};

TEST_F(ToolHotKeysTest, TheFirstEntryWithTheLastKeyWinsEvenOverTheQuitKey) {
  struct Case {
    const char* what;
    uint16_t lastKey;
    CommandCode command;
  };
  // Alt+X is also the quit key here. Entry 6 must win over it, and over entry 8, since the table
  // is searched from the front.
  Tools().entries[6].hotKey = ui::keys::AltX;
  Tools().entries[8].hotKey = ui::keys::AltX;  // a later one with the same key
  Tools().entries[5].hotKey = 'k';
  const Case cases[] = {
      {"F7", ui::keys::F7, kCmdFirstTool + 1},
      {"Alt+F10", ui::keys::AltF10, kCmdFirstTool + 9},
      {"Alt+X of entry 6", ui::keys::AltX, kCmdFirstTool + 6},
      {"a character, on a separator", 'k', kCmdFirstTool + 5},
      {"no entry's key", ui::keys::CtrlF7, kCmdAbout},
  };
  for (const Case& c : cases) {
    // The 0 means that no fixed key was pressed, so the last key decides. The final argument comes
    // back when no entry matches, as Ctrl+F7 shows by giving kCmdAbout.
    EXPECT_EQ(CommandForKey(loop_, 0, c.lastKey, kCmdAbout), c.command) << c.what;
  }
  // The fixed keys come first: F2 stays Save whatever an entry says.
  Tools().entries[1].hotKey = ui::keys::F2;
  EXPECT_EQ(CommandForKey(loop_, ui::keys::F2, ui::keys::F2, kCmdAbout), kCmdSave);
}

TEST_F(ToolHotKeysTest, HotKeysAreRegisteredAndRemovedWithTheTable) {
  ui::KeySetState& sets = ui::KeySets();
  Tools().count = kMaxToolEntries;
  // Clears the entries that the larger count brings in, so that beyond the defaults only the two
  // keys set below are added.
  for (int i = 10; i < kMaxToolEntries; ++i) Tools().entries[i] = ToolEntry{};
  Tools().entries[19].hotKey = ui::keys::CtrlF7;
  Tools().entries[18].hotKey = 'k';
  RegisterToolHotKeys(loop_, true);
  // Function keys are entered by their high byte, hence the shift by 8. A plain character such as
  // k goes into exitChars by its own value.
  for (uint16_t key : {ui::keys::F7, ui::keys::AltF7, ui::keys::AltF10, ui::keys::CtrlF7}) {
    EXPECT_TRUE(ui::KeySetHas(*sets.exitKeys, static_cast<uint8_t>(key >> 8))) << key;
  }
  EXPECT_TRUE(ui::KeySetHas(*sets.exitChars, 'k'));
  EXPECT_EQ(CommandForKey(loop_, 0, ui::keys::CtrlF7, 0), kCmdFirstTool + 19);
  // Must be called while the table still holds the registered keys, because the keys to take out
  // are read from it.
  RegisterToolHotKeys(loop_, false);
  EXPECT_FALSE(ui::KeySetHas(*sets.exitKeys, static_cast<uint8_t>(ui::keys::F7 >> 8)));
  EXPECT_FALSE(ui::KeySetHas(*sets.exitChars, 'k'));

  // An empty table has no hot keys: F7 is nobody's.
  Tools().count = 0;
  // The entries still hold their keys, but with a count of 0 both functions must disregard them.
  RegisterToolHotKeys(loop_, true);
  EXPECT_FALSE(ui::KeySetHas(*sets.exitKeys, static_cast<uint8_t>(ui::keys::F7 >> 8)));
  EXPECT_EQ(CommandForKey(loop_, 0, ui::keys::F7, kCmdAbout), kCmdAbout);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

class OsCommandsTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    testsupport::HeadlessUiTest::SetUp();
    // Noted before the editor window opens, because opening makes the new window current and the
    // two have to differ.
    loop_.startupWindow = ui::WinCurrent();
    editorWindow_ = ui::WinOpen(0, 1, 80, 24, 0x1F);
  }
  CommandLoop loop_;
  uint8_t editorWindow_ = 0;
};

TEST_F(OsCommandsTest, OsWindowShowsTheTerminalsScreenUntilAKey) {
  bool shownWhileWaiting = false;
  bool startupWindowCurrent = false;
  // Both states are read inside the wait, since OsWindow has put them back by the time it returns.
  // The Space fed here is what ends the wait.
  backend_.OnScriptExhausted([&](host::HeadlessBackend& backend) {
    shownWhileWaiting = backend.HostScreenShown();
    startupWindowCurrent = ui::WinCurrent() == loop_.startupWindow;
    backend.Key(host::BiosKeystroke(host::PcKey::Space, 0));
  });
  OsWindow(loop_);
  EXPECT_TRUE(shownWhileWaiting);
  EXPECT_TRUE(startupWindowCurrent);
  EXPECT_FALSE(backend_.HostScreenShown());
  EXPECT_EQ(ui::WinCurrent(), editorWindow_);
  EXPECT_EQ(ui::Input().lastKey, ui::keys::Space);
}

TEST_F(OsCommandsTest, OsShellRunsTheUsersShellOnTheTerminal) {
  testsupport::ScratchDirectory scratch("velkrum-shell", {"SHELL", "COMSPEC"});
  // With COMSPEC removed, SHELL is left to name the shell. Both are settled before DosInit is
  // called.
  setenv("SHELL", "/bin/sh", 1);
  unsetenv("COMSPEC");
  host::DosInit();
  bool startupWindowCurrent = false;
  // Runs in place of the child, the one moment at which the startup window must be current.
  backend_.OnChildRun([&](const host::ChildProgram&) {
    startupWindowCurrent = ui::WinCurrent() == loop_.startupWindow;
    return 0;
  });
  OsShell(loop_);
  ASSERT_EQ(backend_.ChildRuns().size(), 1u);
  const host::ChildProgram& shell = backend_.ChildRuns()[0].program;
  EXPECT_EQ(shell.path, "/bin/sh");
  // The shell's own path is the sole argument, so it is given no command to carry out.
  EXPECT_EQ(shell.arguments, std::vector<std::string>{"/bin/sh"});
  EXPECT_TRUE(shell.handOver);
  EXPECT_TRUE(backend_.ChildRuns()[0].inheritsEnvironment);
  EXPECT_TRUE(startupWindowCurrent);
  EXPECT_EQ(ui::WinCurrent(), editorWindow_);
}

}  // namespace
}  // namespace app
