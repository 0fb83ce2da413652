#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "macros/macro_file.h"
#include "macros/macro_list.h"
#include "macros/macro_management.h"
#include "tests/macros/macro_test_support.h"
#include "tests/support/scratch_directory.h"

namespace macrotest {
namespace {

using namespace ui::keys;

std::string Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A macro file damaged in its second macro keeps the macros after the
// damage: an automatic save leaves it, a save the user asks for writes
// over it only on Yes; a file that loaded whole is written without a word.
class MacroSaveTest : public MacroTest {
 protected:
  testsupport::ScratchDirectory scratch_{"velkrum-macro-save", {}};
};

TEST_F(MacroSaveTest, AFileThatDidNotLoadWholeIsWrittenOverOnlyWhenConfirmed) {
  const std::string damaged =
      "a\r\n3c00,0000,1\r\nx\r\nb\r\n3d00,0000,x\r\n\r\nc\r\n3e00,0000,1\r\nz\r\n";
  const std::string list = "a\r\n3c00,0000,1\r\nx\r\n";
  struct Case {
    const char* what;
    const char* file;
    macros::MacroSave save;
    std::vector<uint16_t> answer;
    bool written;
  };
  const Case cases[] = {
      {"automatic", damaged.c_str(), macros::kSaveAutomatic, {}, false},
      {"asked, No", damaged.c_str(), macros::kSaveAsked, {Enter}, false},
      {"asked, Esc", damaged.c_str(), macros::kSaveAsked, {Esc}, false},
      {"asked, Yes", damaged.c_str(), macros::kSaveAsked, {Right, Enter}, true},
      {"whole, automatic", list.c_str(), macros::kSaveAutomatic, {}, true},
      {"whole, asked", list.c_str(), macros::kSaveAsked, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    macros::MacroInit();
    std::ofstream("MAKROS.DAT", std::ios::binary) << c.file;
    static_cast<void>(macros::LoadMacroFile("MAKROS.DAT"));
    Typed().insert(Typed().end(), c.answer.begin(), c.answer.end());
    EXPECT_EQ(macros::SaveMacrosReporting("makros.dat", c.save), c.written);
    EXPECT_EQ(Read("MAKROS.DAT"), c.written ? list : c.file);
    EXPECT_TRUE(Typed().empty());
    EXPECT_EQ(macros::MacroFileLoadedPartly("MAKROS.DAT"), !c.written);
  }
}

}  // namespace
}  // namespace macrotest
