#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_loop.h"
#include "app/main_file.h"
#include "app/main_file_memory.h"
#include "app/tex_root_comment.h"
#include "editor/status_notice.h"
#include "ring_test_support.h"

namespace app {
namespace {

using testing::ReadFile;
using testing::RingTest;
using testing::WriteFile;
namespace fs = std::filesystem;

TEST(TexRootCommentTest, TheSpellingsFrontEndsWrite) {
  struct Case {
    const char* line;
    const char* root;  // empty: no magic comment
  };
  const Case cases[] = {
      {"% !TeX root = ../thesis.tex", "../thesis.tex"},
      {"%!TEX root = ../thesis.tex", "../thesis.tex"},
      {"% !tex ROOT=main.tex", "main.tex"},
      {"\t%  !TeX   root   =   with blank.tex  \r", "with blank.tex"},
      {"%!TeX root =/abs/thesis.tex", "/abs/thesis.tex"},
      {"% !TeX program = lualatex", ""},
      {"% TeX root = main.tex", ""},
      {"%!TeXroot = main.tex", ""},
      {"% !TeX root main.tex", ""},
      {"text % !TeX root = main.tex", ""},
      {"% !TeX root = ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TexRootOfLine(c.line), c.root) << c.line;
}

class MainFileTest : public RingTest {
 protected:
  void SetUp() override {
    RingTest::SetUp();
    for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("XDG_STATE_HOME", (root_ / "state").c_str(), 1);
    fs::create_directories(root_ / "work" / "part" / "ch");
    for (const char* name : {"thesis.tex", "part/part.tex", "part/ch/one.tex", "part/ch/two.tex"}) {
      WriteFile(name, "x\r\n");
    }
    loop_.settings = settings_;
  }
  void TearDown() override {
    host::MemFree(loop_.mainFile);
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    RingTest::TearDown();
  }
  // The file the tools would work on with `text` current.
  std::string ToolFile(const char* text, const std::vector<std::string>& lines = {"x"}) {
    Open(InWork(text).c_str(), lines);
    loop_.ring = ring_;
    char file[host::kDosPathSize];
    ToolFileOf(loop_, file);
    return file;
  }
  std::string Memory() const { return ReadFile(root_ / "state" / "velkrum" / "main-files"); }

  CommandLoop loop_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A chapter that names its main file is compiled through it, relative to
// the chapter's own folder, as long as the comment is in its first lines.
TEST_F(MainFileTest, TheMagicCommentNamesTheMainFile) {
  EXPECT_EQ(ToolFile("part\\ch\\one.tex", {"% !TeX root = ../../thesis.tex", "text"}),
            InWork("thesis.tex"));
  std::vector<std::string> late(kTexRootLines, "text");
  late.push_back("% !TeX root = ../../thesis.tex");
  EXPECT_EQ(ToolFile("part\\ch\\two.tex", late), InWork("part\\ch\\two.tex"));
}

// Chosen once, the main file stands for every text below its folder in a
// later run too (the nearest folder wins); a damaged memory and a main file
// that is gone are ignored.
TEST_F(MainFileTest, AChosenMainFileIsRememberedForItsFolder) {
  Open(InWork("thesis.tex").c_str());
  loop_.ring = ring_;
  Answer(Typed(InWork("thesis.tex")));
  ChooseMainFileCommand(loop_);
  ASSERT_NE(loop_.mainFile, nullptr);
  ASSERT_NE(editor::StatusNotice(), nullptr);
  EXPECT_EQ(std::string(editor::StatusNotice()), "Main file: " + InWork("thesis.tex"));
  EXPECT_EQ(Memory(), "velkrum main files 1\n" + InWork("thesis.tex") + "\n");
  ASSERT_TRUE(RememberMainFile(InWork("part\\part.tex").c_str(), nullptr));

  // A new start: nothing chosen in this run.
  host::MemFree(loop_.mainFile);
  loop_.mainFile = nullptr;
  EXPECT_EQ(ToolFile("part\\ch\\one.tex"), InWork("part\\part.tex"));
  // The magic comment comes before the memory.
  EXPECT_EQ(ToolFile("part\\ch\\two.tex", {"%!TeX root=../../thesis.tex"}), InWork("thesis.tex"));
  fs::remove(root_ / "work" / "part" / "part.tex");
  EXPECT_EQ(ToolFile("part\\ch\\one.tex"), InWork("thesis.tex"));

  const std::string good = Memory();
  for (const std::string& damaged :
       {std::string("velkrum main files 2\n") + InWork("thesis.tex") + "\n",
        good.substr(0, good.size() - 1), good + "thesis.tex\n",
        good + std::string("C:\\a\x01\n")}) {
    SCOPED_TRACE(damaged);
    WriteFile(root_ / "state" / "velkrum" / "main-files", damaged);
    EXPECT_EQ(ToolFile("part\\ch\\one.tex"), InWork("part\\ch\\one.tex"));
  }

  // Cancel clears the main file and forgets it.
  WriteFile(root_ / "state" / "velkrum" / "main-files", good);
  Open(InWork("part\\ch\\one.tex").c_str());
  loop_.ring = ring_;
  Answer({testsupport::Stroke(ui::keys::Esc)});
  ChooseMainFileCommand(loop_);
  EXPECT_EQ(loop_.mainFile, nullptr);
  EXPECT_EQ(Memory(), "velkrum main files 1\n" + InWork("part\\part.tex") + "\n");
}

}  // namespace
}  // namespace app
