/*
 * Tests reading and writing the configuration file: pattern, tool, key word and editor sections,
 * in that order, the first two each closed by a "%" line. The line reader is tested alone on
 * temporary streams. The fixture tests then write EDIT.CFG, call ReadConfiguration and look at the
 * settings, or change settings, call SaveOptions and look at the bytes. Further tests cover where
 * the file is found and what a failed save leaves behind. Settings read from a file also take
 * effect in the editor module, so some tests check that shared state too.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "tests/host/file_size_limit.h"
#include "tests/support/key_strokes.h"
#include "ui/controls/file_select.h"
#include "ui/key_names.h"

namespace app {
namespace {

using testsupport::Stroke;

using testing::ConfigTest;
using testing::DosName;
using testing::ReadFile;
using testing::WriteFile;
namespace fs = std::filesystem;

// A stream holding `bytes`, read from the start.
std::FILE* StreamOf(const std::string& bytes) {
  // The temporary file disappears when the caller closes it.
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  // Written with an explicit size, so NUL and ^Z bytes reach the stream unchanged.
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  return file;
}

// Everything the file stores, one line per field, for comparisons.
std::string Described(const Settings& s) {
  // Numbers are written as decimal text, so a mismatch shows up readably as a differing line.
  std::string text;
  auto add = [&text](const std::string& line) { text += line + "\n"; };
  add("patterns " + std::to_string(s.patterns.count));
  // Only the entries below the count are described; leftovers beyond it do not matter.
  for (int i = 0; i < s.patterns.count; ++i)
    add(std::string(s.patterns.names[i]) + "|" + s.patterns.paths[i]);
  add("tools " + std::to_string(s.tools.count));
  for (int i = 0; i < s.tools.count; ++i) {
    const ToolEntry& e = s.tools.entries[i];
    add(std::string(e.name) + "|" + e.program + "|" + e.options + "|" + std::to_string(e.hotKey) +
        "," + std::to_string(e.flags));
  }
  const KeyWordSettings& k = s.keyWords;
  add(std::string(k.scanProgram) + "|" + k.parameters + "|" + k.filesToScan + "|" + k.resultFile +
      "|" + std::to_string(k.showMode));
  const EditorOptions& o = s.editor;
  add(std::string(o.environmentFile) + "|" + o.macroFile + "|" + o.defaultMask + "|" +
      std::to_string(o.maxRows) + "," + std::to_string(o.wrapColumn) + "," +
      std::to_string(o.tabSize) + "," + std::to_string(o.optionFlags));
  return text;
}

// A failed read still leaves a terminated string with the characters that did fit: "abcde" in a
// room of 5 returns false and leaves "abcd".
TEST(ConfigLineTest, LineMustEndWithinItsRoom) {
  struct Case {
    std::string bytes;
    bool ok;
    std::string line;
  };
  // Room 5: at most four characters before the line feed.
  const Case cases[] = {
      {"abcd\n", true, "abcd"},  {"abcde\n", false, "abcd"},
      {"\n", true, ""},          {"ab\r\n", true, "ab"},  // CR LF is a line end
      {"a\rb\n", true, "a\rb"},                           // a lone CR is a character
      {"abc", false, "abc"},                              // no line feed before the end
      {"ab\x1A\n", false, "ab"},                          // ^Z ends the data
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    std::FILE* file = StreamOf(c.bytes);
    ASSERT_NE(file, nullptr);
    ConfigReader reader{file, false};
    char buffer[5];
    // The filling shows that ReadConfigLine sets the terminator itself, even for an empty line.
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(ReadConfigLine(reader, buffer, 5), c.ok);
    EXPECT_EQ(std::string(buffer), c.line);
    std::fclose(file);
  }
}

// The same reader serves all three calls. The second stops at ^Z, and the third must fail as well
// instead of going on to "two".
TEST(ConfigLineTest, NothingIsReadAfterCtrlZ) {
  std::FILE* file = StreamOf("one\n\x1Atwo\n");
  ASSERT_NE(file, nullptr);
  ConfigReader reader{file, false};
  char buffer[10];
  EXPECT_TRUE(ReadConfigLine(reader, buffer, 10));
  EXPECT_FALSE(ReadConfigLine(reader, buffer, 10));
  EXPECT_FALSE(ReadConfigLine(reader, buffer, 10));
  EXPECT_STREQ(buffer, "");
  std::fclose(file);
}

class ConfigFileTest : public ConfigTest {};

// Scan program, parameters, files to scan, result file and show mode, one per line.
const std::string kKeyWordSection =
    "GREP.EXE\r\n-l %1 %2 > %3\r\nC:\\TEX\\*.TEX\r\nC:\\FOUND.LST\r\n1\r\n";
// Environment file, macro file and default mask, then rows, wrap column, tab size and option flags
// on one line.
const std::string kEditorSection = "ENV.DAT\r\nMAC.DAT\r\n*.LTX\r\n1000,72,4,3\r\n";

// Sections before the failing one keep what was read, and the ones after it are at their defaults.
// The tool count tells where reading stopped: 10 is the default table, untouched because the
// pattern section failed, while 0 means the tool section was begun but gave no complete entry.
TEST_F(ConfigFileTest, SectionsAreReadUntilTheFirstOneThatFails) {
  const std::string path139(139, 'p');
  const std::string path140(140, 'p');
  std::string twentyOne;
  // 21 pairs of lines, one pair more than the table holds: 20 are kept and the section fails, so
  // the tools stay at 10.
  for (int i = 0; i < 21; ++i) twentyOne += "P" + std::to_string(i) + "\nX.TEX\n";
  struct Case {
    const char* what;
    std::string bytes;
    int patterns;
    int tools;
    bool keyWordsRead;  // else at their defaults
    bool editorRead;
  };
  // One complete tool entry: name, program, options, then hot key and flags.
  const std::string tool = "Tool\r\nPROG.EXE\r\n%1\r\n16640,17\r\n";
  // The limits come in pairs, such as paths of 139 and 140 characters, to fix the exact border.
  // The garbage case gives its length because the string contains NUL bytes.
  const Case cases[] = {
      {"complete", "P\r\nP.TEX\r\n%\r\n" + tool + "%\r\n" + kKeyWordSection + kEditorSection, 1, 1,
       true, true},
      {"lone line feeds", "P\nP.TEX\n%\n%\nGREP\n%1\n*\nR\n0\nE\nM\n*.X\n1,2,3,4\n", 1, 0, true,
       true},
      {"empty file: the tool defaults stay", "", 0, 10, false, false},
      {"ends after the patterns: no tools", "P\r\nP.TEX\r\n%\r\n", 1, 0, false, false},
      {"tools section only %", "%\r\n%\r\n", 0, 0, false, false},
      {"no key word and editor sections", "P\r\nP.TEX\r\n%\r\n" + tool + "%\r\n", 1, 1, false,
       false},
      {"path of 139 characters", "P\n" + path139 + "\n%\n%\n", 1, 0, false, false},
      {"path of 140 characters", "P\n" + path140 + "\n%\n%\n", 0, 10, false, false},
      {"pattern name of 21 characters", std::string(21, 'n') + "\nP.TEX\n%\n%\n", 0, 10, false,
       false},
      {"more than 20 patterns", twentyOne + "%\n%\n", 20, 10, false, false},
      {"tool entry cut short", "%\r\nTool\r\nPROG.EXE\r\n", 0, 0, false, false},
      {"key word section of four lines", "%\r\n%\r\nGREP\r\n%1\r\n*\r\nR\r\n", 0, 0, false, false},
      {"editor section without its numbers", "%\n%\n" + kKeyWordSection + "E\nM\n*.X\n", 0, 0, true,
       false},
      {"editor numbers of 30 characters",
       "%\n%\n" + kKeyWordSection + "E\nM\n*.X\n" + std::string(30, '1') + "\n", 0, 0, true, false},
      {"binary garbage", std::string("\0\xFF\x1B%\r\r\n\0\0", 9) + std::string(300, '\xE4'), 0, 10,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(root_ / "work" / "EDIT.CFG", c.bytes);
    // The same settings serve every case, so ReadConfiguration has to restore the defaults itself;
    // the empty file expects 10 tools right after a case that left 0.
    ReadConfiguration(*settings_, "EDIT.CFG");
    EXPECT_EQ(settings_->patterns.count, c.patterns);
    EXPECT_EQ(settings_->tools.count, c.tools);
    // A section counts as read when its first field differs from the default. One that is cut
    // short is dropped whole: four lines starting with GREP still leave COMMAND.COM.
    EXPECT_EQ(std::string(settings_->keyWords.scanProgram) != "COMMAND.COM", c.keyWordsRead);
    EXPECT_EQ(std::string(settings_->editor.environmentFile) != "TEXENV.DAT", c.editorRead);
    if (!c.editorRead) {
      EXPECT_EQ(uint16_t{settings_->editor.maxRows}, 2000);
    }
  }
}

TEST_F(ConfigFileTest, ReadValuesLandInTheirFields) {
  // The tool name begins with a blank and has two blanks in the middle, which must survive the
  // reading.
  WriteFile(root_ / "work" / "EDIT.CFG",
            "Letter\r\nC:\\PAT\\LETTER.TEX\r\n%\r\n ~LaTeX  F7\r\nLATEX.EXE\r\n%1.tex\r\n"
            "16640,4113\r\n%\r\n" +
                kKeyWordSection + kEditorSection);
  ReadConfiguration(*settings_, "EDIT.CFG");
  EXPECT_EQ(Described(*settings_),
            "patterns 1\n"
            "Letter|C:\\PAT\\LETTER.TEX\n"
            "tools 1\n"
            " ~LaTeX  F7|LATEX.EXE|%1.tex|16640,4113\n"
            "GREP.EXE|-l %1 %2 > %3|C:\\TEX\\*.TEX|C:\\FOUND.LST|1\n"
            "ENV.DAT|MAC.DAT|*.LTX|1000,72,4,3\n");
}

// The numbers are read from left to right until one cannot be read, and the rest are 0. A row
// count of 0 then becomes 2000.
TEST_F(ConfigFileTest, NumberLinesAreCutToTheirFields) {
  struct Case {
    std::string numbers;
    uint16_t rows, wrap;
    uint8_t tab, flags;
  };
  // The cuts are remainders: 70000 - 65536 = 4464, 300 - 256 = 44 and 257 - 256 = 1. In " 12, 3,4
  // ,5" the blank before the last comma ends the reading, so the flags are 0.
  const Case cases[] = {
      {"1000,72,4,3", 1000, 72, 4, 3},
      {"1000,72", 1000, 72, 0, 0},  // what the line does not supply is 0
      {"", 2000, 0, 0, 0},         // no rows at all is the default row count
      {"x,1,2,3", 2000, 0, 0, 0},
      {"0,72,4,3", 2000, 72, 4, 3},
      {"65536,72,4,3", 2000, 72, 4, 3},  // 0 in 16 bits
      {"70000,5,300,257", 4464, 5, 44, 1},  // 16 and 8 bits kept
      {" 12, 3,4 ,5", 12, 3, 4, 0},         // blanks only before a number
      {"-1,+2,3,4", 65535, 2, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    WriteFile(root_ / "work" / "EDIT.CFG",
              "%\n%\n" + kKeyWordSection + "E\nM\n*.X\n" + c.numbers + "\n");
    ReadConfiguration(*settings_, "EDIT.CFG");
    // Shows that the section as a whole was accepted, even when its number line is empty.
    EXPECT_STREQ(settings_->editor.environmentFile, "E");
    EXPECT_EQ(uint16_t{settings_->editor.maxRows}, c.rows);
    EXPECT_EQ(uint16_t{settings_->editor.wrapColumn}, c.wrap);
    EXPECT_EQ(settings_->editor.tabSize, c.tab);
    EXPECT_EQ(settings_->editor.optionFlags, c.flags);
  }
}

TEST_F(ConfigFileTest, ReadingAppliesTheEditorOptions) {
  // A flag that does not come from the file. It must survive both reads below, which replace the
  // other options.
  editor::Editor().optionFlags = editor::kOptionNoConfirmation;
  WriteFile(root_ / "work" / "EDIT.CFG", "%\n%\n" + kKeyWordSection + kEditorSection);
  ReadConfiguration(*settings_, "EDIT.CFG");
  EXPECT_EQ(editor::Editor().tabSize, 4);
  EXPECT_EQ(editor::Editor().wrapColumn, 72);
  // 3: save options and macros; backup copies and control characters off.
  EXPECT_EQ(editor::Editor().optionFlags, editor::kOptionNoConfirmation);
  // The mask goes to the file selection as well, not just to the editor.
  EXPECT_STREQ(ui::FileSelectModule().currentMask, "*.LTX");

  // A file without an editor section puts the defaults back into the editor.
  WriteFile(root_ / "work" / "EDIT.CFG", "%\n%\n");
  ReadConfiguration(*settings_, "EDIT.CFG");
  EXPECT_EQ(editor::Editor().tabSize, 8);
  EXPECT_EQ(editor::Editor().optionFlags,
            editor::kOptionNoConfirmation | editor::kOptionBackupCopies);
  EXPECT_STREQ(ui::FileSelectModule().currentMask, "*.TEX");
}

TEST_F(ConfigFileTest, WithoutAnyFileTheDefaultsStayAndSaveCreatesItHere) {
  // Cleared first, so that the 10 below can only come from ReadConfiguration.
  settings_->tools.count = 0;
  ReadConfiguration(*settings_, "EDIT.CFG");
  EXPECT_STREQ(settings_->configFileName, "EDIT.CFG");
  EXPECT_EQ(settings_->tools.count, 10);
  EXPECT_EQ(settings_->patterns.count, 0);
  // A name without a directory is created in the current directory, which is the work directory
  // here.
  ASSERT_TRUE(SaveOptions(*settings_));
  EXPECT_TRUE(fs::is_regular_file(root_ / "work" / "EDIT.CFG"));
  // No resource set is pushed in this test, so a failed save would have been heard as a beep.
  EXPECT_EQ(backend_.Bells(), 0);
}

TEST_F(ConfigFileTest, FileFoundAlongPathIsWrittenBackThere) {
  // The host's PATH with its colons. The file is in the second directory, so the search has to go
  // on past the first.
  setenv("PATH", ((root_ / "none").string() + ":" + (root_ / "lib").string()).c_str(), 1);
  WriteFile(root_ / "lib" / "EDIT.CFG", "%\n%\n");
  ReadConfiguration(*settings_, "EDIT.CFG");
  // The full DOS name is stored, and that is what leads the later save back to the same place.
  EXPECT_EQ(std::string(settings_->configFileName), DosName(root_ / "lib") + "\\EDIT.CFG");
  EXPECT_EQ(settings_->tools.count, 0);

  settings_->editor.tabSize = 3;
  ASSERT_TRUE(SaveOptions(*settings_));
  // A copy in the work directory would hide the one in lib from the next search.
  EXPECT_FALSE(fs::exists(root_ / "work" / "EDIT.CFG"));
  // A fresh object, so the tab size of 3 must come from the file and not from memory. It has to be
  // released with FreeSettings.
  Settings* again = NewSettings();
  ASSERT_NE(again, nullptr);
  ReadConfiguration(*again, "EDIT.CFG");
  EXPECT_EQ(again->editor.tabSize, 3);
  FreeSettings(again);
}

TEST_F(ConfigFileTest, NameThatIsNotFoundIsKeptAsGiven) {
  const std::string name = DosName(root_ / "lib" / "OTHER.CFG");
  ReadConfiguration(*settings_, name.c_str());
  EXPECT_EQ(std::string(settings_->configFileName), name);
  // Longer than the field: the first 139 of the 200 characters are kept.
  const std::string tooLong(200, 'c');
  ReadConfiguration(*settings_, tooLong.c_str());
  EXPECT_EQ(std::string(settings_->configFileName), tooLong.substr(0, 139));
}

// Fixes the written form exactly: CR LF after each line, "%" after the patterns and after the
// tools, and an empty line for an empty field. The reader finds fields by their position, so such
// a line cannot be left out.
TEST_F(ConfigFileTest, WriterKeepsTheFormatByteForByte) {
  CopyField(settings_->configFileName, kOptionsPathSize, "EDIT.CFG");
  settings_->patterns.count = 2;
  CopyField(settings_->patterns.names[0], kPatternNameSize, "Letter");
  CopyField(settings_->patterns.paths[0], kPatternPathSize, "C:\\PAT\\LETTER.TEX");
  CopyField(settings_->patterns.names[1], kPatternNameSize, "Empty path");
  // Cuts the default tool table to its first two entries, a heading without a program and a real
  // tool.
  settings_->tools.count = 2;
  settings_->keyWords.showMode = kShowInPreviewer;
  // The largest 16-bit value, and 0xFF below for the flags, must be written unsigned, as 65535 and
  // 255.
  settings_->editor.wrapColumn = 65535;
  settings_->editor.optionFlags = 0xFF;
  ASSERT_TRUE(SaveOptions(*settings_));
  EXPECT_EQ(ReadFile(root_ / "work" / "EDIT.CFG"),
            "Letter\r\nC:\\PAT\\LETTER.TEX\r\nEmpty path\r\n\r\n%\r\n"
            " TeX:             \r\n\r\n\r\n0,0\r\n"
            " - ~TeX         F7 \r\nTEX.EXE\r\n&lplaing\r\n16640,17\r\n"
            "%\r\n"
            "COMMAND.COM\r\n/c GREP -l \"%1\" %2 > %3\r\n*.TEX\r\nVelkrum.FND\r\n1\r\n"
            "TEXENV.DAT\r\nMAKROS.DAT\r\n*.TEX\r\n2000,65535,8,255\r\n");
}

// Fills the fields up to their longest text and both tables to their full count, so a writer or
// reader with one character or one entry too little room shows up as a difference.
TEST_F(ConfigFileTest, EverythingAtItsLimitsSurvivesWriteAndRead) {
  CopyField(settings_->configFileName, kOptionsPathSize, "EDIT.CFG");
  // The first character marks the field and the next one in the character set fills the rest:
  // text('A', 20) is an A and 19 Bs. Swapped or shortened fields then differ.
  auto text = [](char first, int length) {
    std::string s(static_cast<size_t>(length), static_cast<char>(first + 1));
    s[0] = first;
    return s;
  };
  PatternTable& patterns = settings_->patterns;
  patterns.count = kMaxPatterns;
  for (int i = 0; i < kMaxPatterns; ++i) {
    CopyField(patterns.names[i], kPatternNameSize, text(static_cast<char>('A' + i), 20).c_str());
    // 0xE4 is negative where char is signed, so this also covers bytes above 0x7F.
    CopyField(patterns.paths[i], kPatternPathSize, text('\xE4', 139).c_str());
  }
  ToolTable& tools = settings_->tools;
  tools.count = kMaxToolEntries;
  for (int i = 0; i < kMaxToolEntries; ++i) {
    ToolEntry& entry = tools.entries[i];
    CopyField(entry.name, kToolNameSize, text(static_cast<char>('a' + i), 20).c_str());
    CopyField(entry.program, kToolProgramSize, text('P', 139).c_str());
    CopyField(entry.options, kToolOptionsSize, text('O', 127).c_str());
    // Counts down while the flags count up, so each entry has its own pair of numbers, five digits
    // each.
    entry.hotKey = static_cast<uint16_t>(65535 - i);
    entry.flags = static_cast<uint16_t>(0xF000 + i);
  }
  KeyWordSettings& keyWords = settings_->keyWords;
  CopyField(keyWords.scanProgram, kScanProgramSize, text('S', 139).c_str());
  // One character longer than the other key word fields, whose limit is 139.
  CopyField(keyWords.parameters, kScanParametersSize, text('%', 140).c_str());
  CopyField(keyWords.filesToScan, kScanFilesSize, text('F', 139).c_str());
  CopyField(keyWords.resultFile, kResultFileSize, text('R', 139).c_str());
  keyWords.showMode = 255;
  EditorOptions& editor = settings_->editor;
  editor.maxRows = 65535;
  editor.wrapColumn = 65535;
  editor.tabSize = 255;
  editor.optionFlags = 255;
  CopyField(editor.environmentFile, kOptionsPathSize, text('E', 139).c_str());
  CopyField(editor.macroFile, kOptionsPathSize, text('M', 139).c_str());
  CopyField(editor.defaultMask, kOptionsPathSize, text('*', 139).c_str());

  ASSERT_TRUE(SaveOptions(*settings_));
  Settings* read = NewSettings();
  ASSERT_NE(read, nullptr);
  ReadConfiguration(*read, "EDIT.CFG");
  // Compares counts, texts and numbers of both objects in one step.
  EXPECT_EQ(Described(*read), Described(*settings_));
  FreeSettings(read);
}

TEST_F(ConfigFileTest, SaveThatCannotCreateTheFileSaysSo) {
  // Gives the message box its resources. The second half of the test removes them again to reach
  // the other way of reporting.
  ASSERT_TRUE(ui::PushMemorySource(lang::MainSet()));
  // The directory "missing" does not exist, so the file cannot be created.
  const std::string name = DosName(root_ / "missing" / "EDIT.CFG");
  CopyField(settings_->configFileName, kOptionsPathSize, name.c_str());
  backend_.Wait(1);  // the box is presented while it waits for the key
  backend_.Key(Stroke(ui::keys::Enter));
  EXPECT_FALSE(SaveOptions(*settings_));
  EXPECT_NE(backend_.ScreenText().find("Configuration file cannot be saved."), std::string::npos);
  // The Enter was used up, so a box really waited for it.
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_EQ(backend_.Bells(), 0);

  // Without a box to show, the failure is a beep.
  ui::PopSource();
  EXPECT_FALSE(SaveOptions(*settings_));
  // The first failure left the count at 0, so this one beep belongs to the second.
  EXPECT_EQ(backend_.Bells(), 1);
}

TEST_F(ConfigFileTest, SaveReplacesTheFileBehindALinkAndKeepsItsPermissions) {
  fs::create_directories(root_ / "real");
  WriteFile(root_ / "real" / "target.cfg", "old\r\n");
  // Narrower than usual defaults, so a newly created file that did not take them over would be
  // noticed.
  fs::permissions(root_ / "real" / "target.cfg", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(root_ / "real" / "target.cfg", root_ / "work" / "EDIT.CFG");
  // "old" is a pattern name without a path, so no pattern is read and the saved file begins with
  // the "%" line checked below.
  ReadConfiguration(*settings_, "EDIT.CFG");
  ASSERT_TRUE(SaveOptions(*settings_));
  // The save has to write to the link's target; replacing the name itself would turn the link into
  // a plain file.
  EXPECT_TRUE(fs::is_symlink(root_ / "work" / "EDIT.CFG"));
  EXPECT_EQ(ReadFile(root_ / "real" / "target.cfg").substr(0, 3), "%\r\n");
  EXPECT_EQ(fs::status(root_ / "real" / "target.cfg").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  // One entry means that no temporary file stayed beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "real"), fs::directory_iterator()), 1);
}

TEST_F(ConfigFileTest, SaveThatRunsOutOfDiskKeepsTheOldFile) {
  WriteFile(root_ / "work" / "EDIT.CFG", "%\r\n%\r\n");
  ReadConfiguration(*settings_, "EDIT.CFG");
  // The file just read has no tools. The defaults bring the table back and push the output well
  // past the limit of 100 bytes.
  SetSettingsDefaults(*settings_);
  {
    // Kept in its own block so that the limit ends before the checks that follow.
    const host::FileSizeLimit limit(100);  // the defaults take about 400 bytes
    // Without a working limit the save would succeed and the test would say nothing.
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(SaveOptions(*settings_));
  }
  EXPECT_EQ(backend_.Bells(), 1);
  // The six old bytes must be intact, so the new text may not be written straight into this file.
  EXPECT_EQ(ReadFile(root_ / "work" / "EDIT.CFG"), "%\r\n%\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), fs::directory_iterator()), 1);
}

TEST_F(ConfigFileTest, FailedSaveLeavesNoTemporaryFileBehind) {
  // A directory under the file's name makes the save fail, as a file cannot take its place.
  fs::create_directories(root_ / "work" / "EDIT.CFG");
  CopyField(settings_->configFileName, kOptionsPathSize, "EDIT.CFG");
  EXPECT_FALSE(SaveOptions(*settings_));
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_TRUE(fs::is_directory(root_ / "work" / "EDIT.CFG"));
  // The directory is still the single entry, so whatever the save created on the way has been
  // removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace app
