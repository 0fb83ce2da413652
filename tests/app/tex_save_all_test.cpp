#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/command_loop.h"
#include "app/file_commands.h"
#include "app/tex_commands.h"
#include "editor/editor_window.h"
#include "ring_test_support.h"

namespace app {
namespace {

using testing::ReadFile;
using testing::RingTest;
using testing::WriteFile;

const uint16_t kSaveAnyway = host::BiosKeystrokeForChar('s', 0);

// A chapter modified in another window is saved too, or TeX compiles its
// old version: every modified text with a name is written before the run,
// each after its own questions, and the tool sees them all on disk.
TEST_F(RingTest, ATexRunSavesEveryModifiedTextFirst) {
  std::filesystem::create_directories(root_ / "none");  // on PATH
  const std::filesystem::path program = root_ / "none" / "probe";
  std::ofstream(program) << "#!/bin/sh\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  for (const char* name : {"MAIN.TEX", "CHAP1.TEX", "CHAP2.TEX", "KEPT.TEX"}) {
    WriteFile(name, "old");
  }
  Open(InWork("KEPT.TEX").c_str(), {"not modified"});
  Open(nullptr, {"unnamed"}, true);
  Open(InWork("CHAP2.TEX").c_str(), {"chapter two"}, true);
  WriteFile("CHAP2.TEX", "another program's version\r\n");  // asks first
  Open(InWork("CHAP1.TEX").c_str(), {"chapter one"}, true);
  Open(InWork("MAIN.TEX").c_str(), {"main"}, true);  // current
  std::map<std::string, std::string> seen;
  backend_.OnChildRun([&](const host::ChildProgram&) {
    for (const char* name : {"MAIN.TEX", "CHAP1.TEX", "CHAP2.TEX", "KEPT.TEX"}) {
      const std::string text = ReadFile(name);
      seen[name] = text.substr(0, text.find_first_of("\r\n"));
    }
    return 0;
  });
  Answer({kSaveAnyway});  // the question about CHAP2.TEX
  CommandLoop loop;
  loop.ring = ring_;
  loop.settings = settings_;
  std::strcpy(settings_->tools.entries[1].program, "probe");
  loop.command = kCmdFirstTool + 1;  // F7, whose entry saves first
  editor::RegisterEditorWindowClass();
  ASSERT_TRUE(OpenMainScreen(loop));
  RunToolCommand(loop);
  ui::DialogClose(loop.mainScreen);

  // One question, about CHAP2.TEX, shown with it; no name was asked for
  // the unnamed text.
  ASSERT_EQ(screens_.size(), 1u);
  EXPECT_NE(screens_[0].find("File was changed by another program!"), std::string::npos);
  EXPECT_NE(screens_[0].find("chapter two"), std::string::npos);
  EXPECT_NE(screens_[0].find("CHAP2.TEX"), std::string::npos);
  EXPECT_EQ(CurrentText(ring_)->fileName, InWork("MAIN.TEX"));
  EXPECT_EQ(seen["MAIN.TEX"], "main");
  EXPECT_EQ(seen["CHAP1.TEX"], "chapter one");
  EXPECT_EQ(seen["CHAP2.TEX"], "chapter two");
  EXPECT_EQ(seen["KEPT.TEX"], "old");
  const RingNode* node = ring_.current;
  int stillModified = 0;
  do {
    if ((node->text->flags & editor::kModifiedFlag) != 0) ++stillModified;
    node = node->next;
  } while (node != ring_.current);
  EXPECT_EQ(stillModified, 1);  // the unnamed text
}

}  // namespace
}  // namespace app
