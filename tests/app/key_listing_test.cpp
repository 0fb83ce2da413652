/*
 * Compares the text built by KeyListing with the editor and main command tables it is made from.
 * The expected number of lines comes from the sizes of the tables, so a new binding needs no
 * change here, while a few complete lines pin the columns and the way several keys share one line.
 * The tables are checked too, for names used twice and for empty descriptions. Last, the program
 * started with --keys must print exactly the same text and end with 0.
 */
#include "app/key_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "app/program.h"
#include "editor/editor_commands.h"
#include "editor/key_table.h"
#include "ui/key_names.h"

namespace app {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The listing is the tables: one line per editor binding and per main
// command, and the macro key, under three headings, with keys, name and
// description.
TEST(KeyListingTest, OneLinePerBindingAndCommand) {
  const std::vector<std::string> lines = LinesOf(KeyListing(ui::keys::AltX));
  const std::size_t editorLines = editor::EditorKeyBindings().size();
  // The first 2 stands for the headings of the editor and main parts, the last 2 for the third
  // heading and the macro key's line under it.
  ASSERT_EQ(lines.size(), 2 + editorLines + MainCommands().size() + 2);
  EXPECT_EQ(lines[0], "Editor:");
  EXPECT_EQ(lines[1 + editorLines], "Main screen:");
  EXPECT_EQ(lines[lines.size() - 2], "Everywhere:");

  const std::set<std::string> expected = {
      "  ^K^B                  SetBlockBegin         set the block begin",
      "  ^Y, Ctrl+Backspace    DeleteLine            delete the line",
      "  Ctrl+PgUp             TextStart             start of the text",
      "  F2                    Save                  save the current text, asking for a name "
      "when it has none",
      "  Alt+X, Alt+F4         Quit                  close every window and end the program",
      "  Ctrl+F7               NextTexError          go to the next error of the last TeX run",
      "  menu                  About                 the About box",
      "  Alt+F1                Macros                the macro list; while recording, end the "
      "recording",
  };
  for (const std::string& line : expected) {
    // A count of exactly 1 fails for a missing line as well as for one listed twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
  }
}

TEST(KeyListingTest, EveryCommandHasItsOwnNameAndADescription) {
  std::set<std::string> names;
  for (const editor::EditorCommandRecord& command : editor::EditorCommands()) {
    EXPECT_TRUE(names.insert(command.name).second) << command.name;
    EXPECT_NE(std::string(command.description), "") << command.name;
  }
  // A set of its own: a name may stand in both tables and must be unique only within each.
  std::set<std::string> mainNames;
  for (const CommandRecord& command : MainCommands()) {
    EXPECT_TRUE(mainNames.insert(command.name).second) << command.name;
    EXPECT_NE(std::string(command.description), "") << command.name;
  }
}

TEST(KeyListingTest, TheProgramPrintsItForKeysAndStartsNothing) {
  const char* const arguments[] = {"velkrum", "--keys"};
  ::testing::internal::CaptureStdout();
  const int code = RunProgram(2, arguments);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), KeyListing(ui::keys::AltX));
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace app
