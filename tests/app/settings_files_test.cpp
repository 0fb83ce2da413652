/*
 * Checks where settings files are looked for and which copy a save writes. The fixture builds an
 * installation inside the scratch tree and points the program path at it, so the tests can put
 * files in the installation, the user's folder, a PATH folder or the working directory. They then
 * look the files up by bare name, directly or through the reading of the configuration and the
 * macros. A file read from the installation stays as it is: its changed copy goes to the user's
 * folder, where the next start finds it first.
 */
#include "app/settings_files.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "app/config_file.h"
#include "app/macro_commands.h"
#include "config_test_support.h"
#include "host/settings_directories.h"
#include "lang/edition.h"
#include "macros/macro_file.h"
#include "macros/macro_key_source.h"
#include "macros/macro_list.h"
#include "tests/support/key_strokes.h"
#include "ui/key_names.h"

namespace app {
namespace {

using testing::ConfigTest;
using testing::DosName;
using testing::ReadFile;
using testing::WriteFile;
namespace fs = std::filesystem;

// An installation of the test's own: the program taken to run from
// usr/bin in the scratch tree, its data folder usr/share/velkrum.
class SettingsFilesTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // A failed ASSERT in the base's SetUp returns only from that function, so without this check
    // the lines below would go on with a scratch tree that may not be there.
    if (HasFatalFailure()) return;
    // No program file is made at this path; the lookup needs only its folder, from which the data
    // folder is reached.
    host::SetProgramPathForTesting((root_ / "usr" / "bin" / "velkrum-en").c_str());
    installation_ = root_ / "usr" / "share" / "velkrum";
    fs::create_directories(installation_ / "en");
  }
  void TearDown() override {
    host::SetProgramPathForTesting(nullptr);
    ConfigTest::TearDown();
  }

  fs::path installation_;
};

TEST_F(SettingsFilesTest, ConfigurationIsFoundInTheOrderOfItsPlaces) {
  // Each row puts the file in one more place; the place listed first wins.
  struct Place {
    const char* name;
    fs::path folder;
  };
  // Runs from the weakest place to the strongest. Files of earlier rows stay where they are, so in
  // the third row three places hold EDIT.CFG and the user's folder has to win over both
  // installation folders.
  const Place places[] = {
      {"installation", installation_},
      {"installation's edition folder", installation_ / "en"},
      {"user's folder", root_ / "config" / "velkrum"},
      {"PATH", root_ / "lib"},
      {"working directory", root_ / "work"},
  };
  setenv("PATH", (root_ / "lib").c_str(), 1);
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    fs::create_directories(place.folder);
    WriteFile(place.folder / "EDIT.CFG", "%\n%\n");
    // `true` lets the search include PATH, which the fourth row needs; the test below passes
    // false.
    const char* found = FindSettingsFile("EDIT.CFG", true);
    ASSERT_NE(found, nullptr);
    // A file in the working directory is returned under its bare name, the others with their
    // folder in DOS form.
    const std::string expected = place.folder == root_ / "work"
                                     ? std::string("EDIT.CFG")
                                     : DosName(place.folder) + "\\EDIT.CFG";
    EXPECT_EQ(std::string(found), expected);
  }
}

TEST_F(SettingsFilesTest, OnlyBareNamesAreLookedForInTheFolders) {
  WriteFile(installation_ / "TEXENV.DAT", "A=1\n");
  fs::create_directories(root_ / "config" / "velkrum");
  WriteFile(root_ / "config" / "velkrum" / "MAKROS.DAT", "");
  EXPECT_EQ(std::string(FindSettingsFile("TEXENV.DAT", false)),
            DosName(installation_) + "\\TEXENV.DAT");
  // Case does not matter for finding the file, but the name comes back as it was asked for: the
  // file is TEXENV.DAT, the result ends in texenv.dat.
  EXPECT_EQ(std::string(FindSettingsFile("texenv.dat", false)),
            DosName(installation_) + "\\texenv.dat");
  EXPECT_EQ(std::string(FindSettingsFile("MAKROS.DAT", false)),
            DosName(root_ / "config" / "velkrum") + "\\MAKROS.DAT");
  // A name with a folder or a drive in it says itself where the file is, so it is not searched
  // for, and neither is an empty name.
  EXPECT_EQ(FindSettingsFile("sub\\TEXENV.DAT", false), nullptr);
  EXPECT_EQ(FindSettingsFile("C:TEXENV.DAT", false), nullptr);
  EXPECT_EQ(FindSettingsFile("", false), nullptr);
  // The other files are not looked for along PATH.
  WriteFile(root_ / "lib" / "OTHER.DAT", "");
  setenv("PATH", (root_ / "lib").c_str(), 1);
  EXPECT_EQ(FindSettingsFile("OTHER.DAT", false), nullptr);
  // When the search finds nothing, the name to read is the one given, unchanged.
  EXPECT_STREQ(SettingsFileToRead("OTHER.DAT"), "OTHER.DAT");
}

TEST_F(SettingsFilesTest, UserFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* name;
    const char* xdgConfigHome;  // null: unset
    fs::path expected;
  };
  // Only an absolute XDG_CONFIG_HOME counts. "rel/conf" and the empty value lead to .config under
  // HOME, just as an unset variable does.
  const Case cases[] = {
      {"absolute XDG_CONFIG_HOME", "/abs/conf", "/abs/conf/velkrum"},
      {"relative XDG_CONFIG_HOME is ignored", "rel/conf", root_ / "home" / ".config" / "velkrum"},
      {"empty XDG_CONFIG_HOME is ignored", "", root_ / "home" / ".config" / "velkrum"},
      {"unset", nullptr, root_ / "home" / ".config" / "velkrum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.xdgConfigHome != nullptr) {
      setenv("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    char folder[host::kDosPathSize];
    ASSERT_TRUE(host::DosUserConfigDirectory(folder));
    EXPECT_EQ(std::string(folder), DosName(c.expected));
  }
  // Without HOME, the home folder is the password database's.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  char folder[host::kDosPathSize];
  ASSERT_TRUE(host::DosUserConfigDirectory(folder));
  // The expected folder is taken from the same database, so the test holds for whichever user runs
  // it.
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::string(folder), DosName(fs::path(entry->pw_dir) / ".config" / "velkrum"));
}

TEST_F(SettingsFilesTest, InstallationCopyIsNeverWrittenButReplacedInTheUsersFolder) {
  const std::string original = "%\n%\n";
  WriteFile(installation_ / "en" / "EDIT.CFG", original);
  ReadConfiguration(*settings_, "EDIT.CFG");
  EXPECT_EQ(settings_->tools.count, 0);

  // Serves as the mark by which the second start shows that it read the saved copy.
  settings_->editor.tabSize = 3;
  ASSERT_TRUE(SaveOptions(*settings_));
  EXPECT_EQ(ReadFile(installation_ / "en" / "EDIT.CFG"), original);
  const fs::path user = root_ / "config" / "velkrum" / "EDIT.CFG";
  ASSERT_TRUE(fs::is_regular_file(user));
  // The save also moves configFileName from the installation's copy to the user's.
  EXPECT_EQ(std::string(settings_->configFileName), DosName(user));
  // The user's folder is made for the user alone.
  EXPECT_EQ(fs::status(user.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  // The next start reads the user's copy.
  Settings* again = NewSettings();
  ASSERT_NE(again, nullptr);
  ReadConfiguration(*again, "EDIT.CFG");
  EXPECT_EQ(again->editor.tabSize, 3);
  FreeSettings(again);
}

TEST_F(SettingsFilesTest, WhereTheUserFolderCannotBeMadeTheInstallationCopyIsNotSaved) {
  WriteFile(installation_ / "EDIT.CFG", "%\n%\n");
  ReadConfiguration(*settings_, "EDIT.CFG");
  // A folder cannot be made inside a file.
  WriteFile(root_ / "a-file", "");
  // Set only after the configuration was read, so the reading is normal and just the making of
  // a-file/velkrum fails.
  setenv("XDG_CONFIG_HOME", (root_ / "a-file").c_str(), 1);
  // SaveOptions shows a message box here, whose resources come from the main set; PopSource below
  // takes the set off again.
  ASSERT_TRUE(ui::PushMemorySource(lang::MainSet()));
  backend_.Wait(1);  // the box is presented while it waits for the key
  // Queued beforehand, because SaveOptions does not return until the box is answered.
  backend_.Key(testsupport::Stroke(ui::keys::Enter));
  EXPECT_FALSE(SaveOptions(*settings_));
  EXPECT_NE(backend_.ScreenText().find("Configuration file cannot be saved."), std::string::npos);
  ui::PopSource();
  EXPECT_EQ(ReadFile(installation_ / "EDIT.CFG"), "%\n%\n");
}

TEST_F(SettingsFilesTest, MacroFileIsReadFromTheInstallationAndSavedInTheUsersFolder) {
  const std::string file = "sig\r\n3c00,0000,3\r\nab<0d00>\r\n";
  WriteFile(installation_ / "MAKROS.DAT", file);
  // The macro list belongs to the process, not to the fixture, so it is emptied before the load
  // and again at the end for the tests that follow.
  macros::MacroInit();
  LoadMacrosAtStartUp(*settings_);
  EXPECT_EQ(macros::MacroCount(), 1);
  SaveMacros(*settings_);
  // Loading and saving give back the same bytes, so `file` is also what the user's copy must hold.
  EXPECT_EQ(ReadFile(installation_ / "MAKROS.DAT"), file);
  EXPECT_EQ(ReadFile(root_ / "config" / "velkrum" / "MAKROS.DAT"), file);
  EXPECT_FALSE(fs::exists(root_ / "work" / "MAKROS.DAT"));
  macros::MacroInit();
}

}  // namespace
}  // namespace app
