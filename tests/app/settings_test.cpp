#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/memory.h"

namespace app {
namespace {

TEST(SettingsTest, NewRecordHoldsEveryDefault) {
  Settings* settings = NewSettings();
  ASSERT_NE(settings, nullptr);
  EXPECT_STREQ(settings->configFileName, "");

  const PatternTable& patterns = settings->patterns;
  EXPECT_EQ(patterns.count, 0);
  const PatternTable zero{};
  EXPECT_EQ(std::memcmp(&patterns, &zero, sizeof zero), 0);

  const KeyWordSettings& keyWords = settings->keyWords;
  EXPECT_STREQ(keyWords.scanProgram, "COMMAND.COM");
  EXPECT_STREQ(keyWords.parameters, "/c GREP -l \"%1\" %2 > %3");
  EXPECT_STREQ(keyWords.filesToScan, "*.TEX");
  EXPECT_STREQ(keyWords.resultFile, "Velkrum.FND");
  EXPECT_EQ(keyWords.showMode, kShowInEditor);

  const EditorOptions& editor = settings->editor;
  EXPECT_STREQ(editor.environmentFile, "TEXENV.DAT");
  EXPECT_STREQ(editor.macroFile, "MAKROS.DAT");
  EXPECT_STREQ(editor.defaultMask, "*.TEX");
  EXPECT_EQ(uint16_t{editor.maxRows}, 2000);
  EXPECT_EQ(uint16_t{editor.wrapColumn}, 0);
  EXPECT_EQ(editor.tabSize, 8);
  EXPECT_EQ(editor.optionFlags, kMakeBackupCopies);
  FreeSettings(settings);
}

TEST(SettingsTest, BuiltInToolTableIsTheTenEntriesOfTheTexMenu) {
  struct Row {
    std::string name;
    const char* program;
    const char* options;
    uint16_t hotKey;
    uint16_t flags;
  };
  const Row rows[] = {
      {" TeX:             ", "", "", 0, 0x00},
      {" - ~TeX         F7 ", "TEX.EXE", "&lplaing", 0x4100, 0x11},
      {" - ~BigTeX     \370F7 ", "BTEX.EXE", "&lplaing", 0x6E00, 0x11},
      {" ~View          F8 ", "DVIDRV.EXE", "dviscr @lj.cnf /o3 /pt /h11.5 /ocr=1 /fl=-1 /fb",
       0x4200, 0x82},
      {" ~Print         F9 ", "DVIDRV.EXE", "dvihplj @lj.cnf /h12 /om512 /po=prn /fb", 0x4300,
       0x83},
      {" ---------------- ", "", "", 0, 0x00},
      {" B~ibTeX       \370F8 ", "BIBTEX.EXE", "", 0x6F00, 0x11},
      {" ~MakeIndex    \370F9 ", "MAKEIDX.EXE", "", 0x7000, 0x11},
      {" ---------------- ", "", "", 0, 0x00},
      {" MF-~Job      \370F10 ", "MFJOB.EXE", "x", 0x7100, 0x04},
  };
  ToolTable table;
  std::memset(&table, 0x55, sizeof table);
  SetBuiltInToolTable(table);
  ASSERT_EQ(table.count, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const ToolEntry& entry = table.entries[i];
    EXPECT_EQ(entry.name, rows[i].name);
    EXPECT_STREQ(entry.program, rows[i].program);
    EXPECT_STREQ(entry.options, rows[i].options);
    EXPECT_EQ(uint16_t{entry.hotKey}, rows[i].hotKey);
    EXPECT_EQ(uint16_t{entry.flags}, rows[i].flags);
  }
  // The unused slots are empty, so that nothing of an earlier table shows.
  const ToolEntry empty{};
  for (int i = table.count; i < kMaxToolEntries; ++i) {
    EXPECT_EQ(std::memcmp(&table.entries[i], &empty, sizeof empty), 0) << i;
  }
}

TEST(SettingsTest, DefaultsKeepTheConfigurationFileName) {
  Settings* settings = NewSettings();
  ASSERT_NE(settings, nullptr);
  CopyField(settings->configFileName, kOptionsPathSize, "C:\\TEX\\EDIT.CFG");
  settings->patterns.count = 3;
  settings->tools.count = 0;
  settings->editor.tabSize = 2;
  settings->keyWords.showMode = kShowInPreviewer;
  SetSettingsDefaults(*settings);
  EXPECT_STREQ(settings->configFileName, "C:\\TEX\\EDIT.CFG");
  EXPECT_EQ(settings->patterns.count, 0);
  EXPECT_EQ(settings->tools.count, 10);
  EXPECT_EQ(settings->editor.tabSize, 8);
  EXPECT_EQ(settings->keyWords.showMode, kShowInEditor);
  FreeSettings(settings);
}

TEST(SettingsTest, NoMemoryGivesNoRecord) {
  host::MemFailAt(1);
  EXPECT_EQ(NewSettings(), nullptr);
  host::MemFailAt(0);
}

TEST(SettingsTest, CopyFieldCutsToTheRoom) {
  struct Case {
    const char* text;
    const char* stored;
  };
  const Case cases[] = {{"", ""}, {"abcd", "abcd"}, {"abcde", "abcd"}, {"abcdefgh", "abcd"}};
  for (const Case& c : cases) {
    char field[6] = "XXXXX";
    CopyField(field, 5, c.text);
    EXPECT_STREQ(field, c.stored) << c.text;
    EXPECT_EQ(field[5], '\0');
  }
}

}  // namespace
}  // namespace app
