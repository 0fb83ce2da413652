/*
 * Checks the pair of strings that ComposeTerminalModes builds, one to send on entering the
 * terminal's screen mode and one to restore it. The tests extract the private mode numbers from
 * both and require the restore string to reset them in the opposite order. Readable markers stand
 * in for the keypad and frame sequences, so their positions can be checked without a terminal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "host/terminal/tty.h"

namespace host {
namespace {

std::vector<std::string> PrivateModes(const std::string& bytes, char action) {
  std::vector<std::string> modes;
  // Matches one number per sequence: with action 'h', ESC[?1049h yields "1049". Sequences without
  // the '?' are passed over.
  const std::regex mode(std::string("\x1b\\[\\?([0-9]+)") + action);
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), mode);
       it != std::sregex_iterator(); ++it) {
    modes.push_back((*it)[1]);
  }
  return modes;
}

TEST(TerminalModesTest, RestoreUndoesEveryModeInReverseOrder) {
  TerminalModes modes = ComposeTerminalModes("<keypad on>", "<keypad off>", "<frame reset>");

  std::vector<std::string> set = PrivateModes(modes.enter, 'h');
  std::vector<std::string> reset = PrivateModes(modes.restore, 'l');
  std::reverse(reset.begin(), reset.end());
  // Comparing whole lists also catches a mode that is set but not reset, or reset without being
  // set.
  EXPECT_EQ(set, reset);
  for (const char* wanted : {"1049", "1036", "2004", "1002", "1006"}) {
    EXPECT_NE(std::find(set.begin(), set.end(), wanted), set.end()) << wanted;
  }
  EXPECT_TRUE(PrivateModes(modes.restore, 'h').empty());

  // The alternate screen is the outermost mode: keypad and everything the
  // frames leave behind are undone while it is still shown.
  EXPECT_EQ(modes.enter.rfind("\x1b[?1049h<keypad on>", 0), 0u);
  EXPECT_EQ(modes.restore.rfind("<frame reset>", 0), 0u);
  EXPECT_TRUE(modes.restore.ends_with("<keypad off>\x1b[?1049l"));

  // The pattern above skips this xterm keyboard setting, so its start and its reset are looked for
  // directly.
  EXPECT_NE(modes.enter.find("\x1b[>4;1m"), std::string::npos);
  EXPECT_NE(modes.restore.find("\x1b[>4m"), std::string::npos);
}

TEST(TerminalModesTest, WithoutTheMouseNoMouseModeIsTouched) {
  TerminalModes modes = ComposeTerminalModes("", "", "", false);
  // The restore string is searched too, since even a lone reset would touch a mouse mode.
  for (const std::string& bytes : {modes.enter, modes.restore}) {
    EXPECT_EQ(bytes.find("\x1b[?1002"), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b[?1006"), std::string::npos);
  }
  std::vector<std::string> set = PrivateModes(modes.enter, 'h');
  std::vector<std::string> reset = PrivateModes(modes.restore, 'l');
  std::reverse(reset.begin(), reset.end());
  EXPECT_EQ(set, reset);
  EXPECT_NE(std::find(set.begin(), set.end(), "2004"), set.end());
}

}  // namespace
}  // namespace host
