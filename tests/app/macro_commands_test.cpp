#include "app/macro_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "macros/macro_file.h"
#include "macros/macro_key_source.h"
#include "macros/macro_list.h"
#include "ring_test_support.h"

namespace app {
namespace {

using testing::RingTest;
using testing::WriteFile;
namespace fs = std::filesystem;

class MacroCommandsTest : public RingTest {
 protected:
  void SetUp() override {
    RingTest::SetUp();
    macros::MacroInit();
  }
  void TearDown() override {
    macros::MacroShutdown();
    RingTest::TearDown();
  }
};

// The start-up names a damaged macro file once, with the line of the
// damage; the folder is left out when the whole name would not fit.
TEST_F(MacroCommandsTest, TheStartUpSaysWhereTheMacroFileIsDamaged) {
  const std::string a = "a\r\n3c00,0000,1\r\nx\r\n";
  const std::string deep(60, 'd');
  fs::create_directory(deep);
  struct Case {
    std::string file;  // on the host, from the working directory
    std::string bytes;
    std::string shown;  // empty: nothing is said
  };
  // The scratch folder is short enough for its whole name to fit.
  const std::string nearby = testsupport::DosName(root_ / "M.DAT");
  ASSERT_LE(nearby.size(), 44u) << nearby;
  const Case cases[] = {
      {"../M.DAT", a + "b\r\n3d00,0000,x\r\n\r\n", "Macro file damaged at line 5: " + nearby},
      {deep + "/M.DAT", a + "b\r\n", "Macro file damaged at line 5: M.DAT"},
      {"WHOLE.DAT", a, ""},
      {"MISSING.DAT", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    macros::MacroInit();
    screens_.clear();
    if (!c.bytes.empty()) WriteFile(c.file, c.bytes);
    std::string dosName = c.file;
    std::replace(dosName.begin(), dosName.end(), '/', '\\');
    std::strcpy(settings_->editor.macroFile, dosName.c_str());
    LoadMacrosAtStartUp(*settings_);
    EXPECT_EQ(macros::MacroCount(), c.bytes.empty() ? 0 : 1);
    if (c.shown.empty()) {
      EXPECT_TRUE(screens_.empty());
    } else {
      ASSERT_EQ(screens_.size(), 1u);
      EXPECT_NE(screens_[0].find(c.shown + "  "), std::string::npos) << screens_[0];
    }
  }
}

}  // namespace
}  // namespace app
