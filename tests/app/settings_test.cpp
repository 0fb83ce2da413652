/*
 * Checks the settings record: which defaults a new one holds, what resetting it changes, and how a
 * text is copied into a field of fixed size. NewSettings gives a record that the caller returns
 * with FreeSettings, or null when memory runs out. SetSettingsDefaults works on an existing record
 * and leaves its configuration file name alone.
 */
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
  // Comparing the bytes also finds an entry left filled behind a count of 0.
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
  // The braces make a copy, which keeps EXPECT_EQ from binding a reference to the field itself.
  EXPECT_EQ(uint16_t{editor.maxRows}, 2000);
  EXPECT_EQ(uint16_t{editor.wrapColumn}, 0);
  EXPECT_EQ(editor.tabSize, 8);
  EXPECT_EQ(editor.optionFlags, kMakeBackupCopies);
  FreeSettings(settings);
}

TEST(SettingsTest, DefaultsKeepTheConfigurationFileName) {
  Settings* settings = NewSettings();
  ASSERT_NE(settings, nullptr);
  CopyField(settings->configFileName, kOptionsPathSize, "C:\\TEX\\EDIT.CFG");
  // These values all differ from the defaults, so each one shows whether its part was reset.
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
  // Set back so that the failure does not carry over into other tests.
  host::MemFailAt(0);
}

TEST(SettingsTest, CopyFieldCutsToTheRoom) {
  struct Case {
    const char* text;
    const char* stored;
  };
  const Case cases[] = {{"", ""}, {"abcd", "abcd"}, {"abcde", "abcd"}, {"abcdefgh", "abcd"}};
  for (const Case& c : cases) {
    // A room of 5 takes four characters and the NUL, so "abcde" is stored as "abcd". The sixth
    // byte lies outside that room and must still be NUL afterwards.
    char field[6] = "XXXXX";
    CopyField(field, 5, c.text);
    EXPECT_STREQ(field, c.stored) << c.text;
    EXPECT_EQ(field[5], '\0');
  }
}

}  // namespace
}  // namespace app
