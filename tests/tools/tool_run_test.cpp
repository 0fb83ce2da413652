/*
 * Runs tool entries from start to end with a hook in place of the child process, and checks what
 * the child would have been given. A test builds a ToolEntry, hands it to RunToolEntry and reads
 * seen_, where the hook has noted arguments, directory, environment and current window. The
 * directory noted is the test process's own, so a run has to change it for the child and change it
 * back afterwards. Dialogs opened by a run take their keys from the backend's script. The flag
 * conversion at the end needs none of this and is checked alone.
 */
#include "tools/tool_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/dos.h"
#include "host/keystrokes.h"
#include "lang/edition.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/scratch_directory.h"
#include "tools/runner/run_program.h"
#include "ui/resource_set.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kEnter = host::BiosKeystroke(host::PcKey::Enter, 0);
constexpr uint16_t kEsc = host::BiosKeystroke(host::PcKey::Esc, 0);
constexpr uint16_t kDigit2 = host::BiosKeystroke(host::PcKey::Digit2, 0);
constexpr uint16_t kDigit3 = host::BiosKeystroke(host::PcKey::Digit3, 0);

// What the fake child saw when it ran.
struct Seen {
  // The first element is the program's path, so a run with neither options nor a name still has
  // one.
  std::vector<std::string> arguments;
  std::string directory;
  // True when the child was handed no environment of its own; the list below then stays empty.
  bool inherits;
  std::vector<std::string> environment;
  bool startupWindowCurrent;
  std::string output;
};

class ToolRunTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    testsupport::HeadlessUiTest::SetUp();
    ASSERT_TRUE(ui::PushMainSet(lang::MainSet()));
    // The scratch directory becomes the whole search path, so TOOL.EXE resolves to the file "tool"
    // created below.
    setenv("PATH", scratch_.Root().c_str(), 1);
    host::DosInit();
    const fs::path tool = scratch_.Root() / "tool";
    std::ofstream(tool) << "#!/bin/sh\n";
    fs::permissions(tool, fs::perms::owner_all);
    fs::create_directory(scratch_.Root() / "PAPERS");
    backend_.OnChildRun([this](const host::ChildProgram& child) {
      Seen seen;
      seen.arguments = child.arguments;
      seen.directory = fs::current_path().string();
      seen.inherits = child.environment == nullptr;
      if (child.environment != nullptr) seen.environment = *child.environment;
      seen.startupWindowCurrent = ui::WinCurrent() == 0;
      seen.output = child.output;
      seen_.push_back(seen);
      // Called once the record is complete, so a test can change the disk in the middle of a run
      // without altering what was noted.
      if (onRun_) onRun_();
      return 0;
    });
    // The editor's screen window, current as it is when a tool is chosen.
    editorWindow_ = ui::WinOpen(0, 1, 80, 24, 0x1F);
  }

  // The program keeps its DOS spelling here, while the child's first argument is the host path
  // that ToolPath() gives. The strcpy calls need options that fit into entry.options.
  ToolEntry Entry(const char* options, uint16_t flags) {
    ToolEntry entry{};
    std::strcpy(entry.name, "entry");
    std::strcpy(entry.program, "TOOL.EXE");
    std::strcpy(entry.options, options);
    entry.flags = flags;
    return entry;
  }
  // Mixes both kinds of separator: a root of /tmp/x gives C:/tmp/x/PAPERS\ARTICLE.TEX. The
  // directory exists, but the file is not created, so a run must not depend on finding it.
  std::string Article() { return "C:" + (scratch_.Root() / "PAPERS").string() + "\\ARTICLE.TEX"; }
  void Run(const ToolEntry& entry, const std::string& file) {
    RunToolEntry(entry, file.c_str(), "TEXENV.DAT", 0);
  }
  std::string ToolPath() { return (scratch_.Root() / "tool").string(); }

  testsupport::ScratchDirectory scratch_{"velkrum-tool", {"PATH"}};
  std::vector<Seen> seen_;
  std::function<void()> onRun_;
  uint8_t editorWindow_ = 0;
};

// The cursor's file is the host's own absolute name of the current text,
// whatever the case the editor was given it in and wherever the run goes.
TEST_F(ToolRunTest, TheCursorsPlaceIsTheCurrentTextsHostName) {
  // The names on disk differ in case from the text's name below: PAPERS\CHAPTERS\INTRO.TEX has to
  // come out as PAPERS/chapters/Intro.tex. That name is relative to the scratch root, although the
  // run itself goes to PAPERS.
  const fs::path chapters = scratch_.Root() / "PAPERS" / "chapters";
  fs::create_directory(chapters);
  std::ofstream(chapters / "Intro.tex") << "x\n";
  const std::string root = scratch_.Root().string();
  const struct {
    const char* what;
    const char* text;  // null: the run's file
    std::string expected;
  } cases[] = {
      {"the text by a relative name", "PAPERS\\CHAPTERS\\INTRO.TEX",
       root + "/PAPERS/chapters/Intro.tex"},
      {"no text of its own: the run's file", nullptr, root + "/PAPERS/ARTICLE.TEX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seen_.clear();
    RunToolEntry(Entry("%L:%F %1", kToolTeX), Article().c_str(), "TEXENV.DAT", 0,
                 ToolCursor{c.text, 42});
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].arguments,
              (std::vector<std::string>{ToolPath(), "42:" + c.expected, "ARTICLE"}));
  }
}

TEST_F(ToolRunTest, CommandLineAndDirectoryByKind) {
  const std::string root = scratch_.Root().string();
  const std::string papers = root + "/PAPERS";
  struct Case {
    const char* what;
    const char* options;
    uint16_t flags;
    std::string file;
    std::vector<std::string> arguments;  // after the program's path
    std::string directory;
  };
  // The run moves to the file's directory if there is one; otherwise it stays in the root and
  // still starts the program. The name loses its extension unless kToolWithExtension is set.
  // kToolOther gets no name and does not move, even though the file passed in has a directory.
  const Case cases[] = {
      {"TeX", "&lplaing", kToolTeX, Article(), {"&lplaing", "ARTICLE"}, papers},
      {"with extension",
       "&lplaing",
       kToolTeX | kToolWithExtension,
       Article(),
       {"&lplaing", "ARTICLE.TEX"},
       papers},
      {"%1 in the middle", "-a %1 -b", kToolEditor, Article(), {"-a", "ARTICLE", "-b"}, papers},
      {"other: no file name", "-v", kToolOther, Article(), {"-v"}, root},
      {"a text never saved", "", kToolTeX, "Noname.TEX", {"Noname"}, root},
      {"a file without directory", "", kToolTeX, "paper.tex", {"paper"}, root},
      {"a directory that does not exist", "", kToolTeX, "C:\\no\\such\\dir\\a.tex", {"a"}, root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen_.clear();
    Run(Entry(c.options, c.flags), c.file);
    ASSERT_EQ(seen_.size(), 1u);
    std::vector<std::string> expected = {ToolPath()};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(seen_[0].arguments, expected);
    EXPECT_EQ(seen_[0].directory, c.directory);
    EXPECT_TRUE(seen_[0].startupWindowCurrent);
    EXPECT_EQ(fs::current_path(), scratch_.Root());
    EXPECT_EQ(ui::WinCurrent(), editorWindow_);
  }
}

TEST_F(ToolRunTest, AFileNameReachesTheProgramAsOneArgument) {
  // Files a wildcard or a redirection would find or clobber.
  std::ofstream(scratch_.Root() / "PAPERS" / "ab.tex") << "x";
  std::ofstream(scratch_.Root() / "PAPERS" / "target.tex") << "kept";
  struct Way {
    const char* what;
    const char* program;
    const char* options;
  };
  // With COMMAND.COM the expected first argument is still the path of "tool": the command after /c
  // is what reaches the hook, not an interpreter.
  const Way ways[] = {
      {"direct", "TOOL.EXE", ""},
      {"direct, already quoted", "TOOL.EXE", "\"%1\""},
      {"interpreter", "COMMAND.COM", "/c tool %1"},
      {"interpreter, already quoted", "COMMAND.COM", "/c tool \"%1\""},
  };
  const char* const names[] = {"sp ace.tex",     "r>target.tex", "in<put.tex",
                               "say \"hi\".tex", "a*.tex",       "x?.tex"};
  for (const Way& e : ways) {
    for (const char* name : names) {
      SCOPED_TRACE(std::string(e.what) + ": " + name);
      seen_.clear();
      ToolEntry entry = Entry(e.options, kToolTeX | kToolWithExtension);
      std::strcpy(entry.program, e.program);
      Run(entry, "C:" + (scratch_.Root() / "PAPERS").string() + "\\" + name);
      ASSERT_EQ(seen_.size(), 1u);
      EXPECT_EQ(seen_[0].arguments, (std::vector<std::string>{ToolPath(), name}));
      // Read as a redirection, r>target.tex would name an output file here instead of staying an
      // argument.
      EXPECT_EQ(seen_[0].output, "");
    }
  }
}

TEST_F(ToolRunTest, SeparatorsAndUnknownKindsRunNothing) {
  for (uint16_t kind : {uint16_t{kToolSeparator}, uint16_t{7}, uint16_t{15}}) {
    Run(Entry("", kind), Article());
  }
  EXPECT_TRUE(seen_.empty());
}

TEST_F(ToolRunTest, TheEnvironmentFileUnlessTheEntryInherits) {
  // A line beginning with + continues the one before it, so the first two lines become the single
  // variable TEXINPUTS=.;C:\TEX;C:\MORE.
  std::ofstream(scratch_.Root() / "TEXENV.DAT") << "TEXINPUTS=.;C:\\TEX\n+;C:\\MORE\nHOME=/h\n";
  Run(Entry("", kToolTeX), Article());
  Run(Entry("", kToolTeX | kToolNoTexEnvironment), Article());
  // With no file to read, the child inherits, just as it does under kToolNoTexEnvironment.
  fs::remove(scratch_.Root() / "TEXENV.DAT");
  Run(Entry("", kToolTeX), Article());
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_FALSE(seen_[0].inherits);
  EXPECT_EQ(seen_[0].environment,
            (std::vector<std::string>{"TEXINPUTS=.;C:\\TEX;C:\\MORE", "HOME=/h"}));
  EXPECT_TRUE(seen_[1].inherits);
  EXPECT_TRUE(seen_[2].inherits);

  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "V=x\n";
  std::ofstream(scratch_.Root() / "TEXENV.DAT") << lines;
  std::string message;
  // Called when the run wants a key and the script has none left, which is while the message is
  // showing. The text is taken first, because the Enter that follows closes the message and lets
  // the run return.
  backend_.OnScriptExhausted([&](host::HeadlessBackend& backend) {
    message = backend.ScreenText();
    backend.Key(kEnter);
  });
  Run(Entry("", kToolTeX), Article());
  EXPECT_EQ(seen_.size(), 3u);  // too long: not enough memory, nothing runs
  EXPECT_NE(message.find("Not enough memory."), std::string::npos);
}

TEST_F(ToolRunTest, ADirectoryRemovedDuringTheRunIsNotReplacedByAnother) {
  // The run starts in work and goes on to PAPERS, so work can be removed while the child runs. A
  // removed directory has no path left, so the way back cannot go by its name.
  const fs::path work = scratch_.Root() / "work";
  fs::create_directory(work);
  fs::current_path(work);
  onRun_ = [&] { fs::remove(work); };
  Run(Entry("", kToolTeX), Article());
  ASSERT_EQ(seen_.size(), 1u);
  // Back in the removed directory: new files are refused there rather than
  // landing in the tool's.
  EXPECT_FALSE(std::ofstream("new.txt").is_open());
  EXPECT_FALSE(fs::exists(scratch_.Root() / "PAPERS" / "new.txt"));
  // Back to a directory that exists, so the fixture is not torn down from a removed one.
  fs::current_path(scratch_.Root());
}

TEST_F(ToolRunTest, OptionDialogsAddTheirOptionsOrCancelTheRun) {
  struct Case {
    const char* what;
    uint16_t kind;
    std::vector<uint16_t> keys;
    std::vector<std::string> arguments;  // empty: nothing ran
  };
  // The digit lands in the field that has the focus first: the first page for the previewer, the
  // copies for the printer. MF-Job passes its three fields and no file name.
  const Case cases[] = {
      {"previewer, Ok at once", kToolPreviewer, {kEnter}, {"ARTICLE"}},
      {"previewer, from page 2", kToolPreviewer, {kDigit2, kEnter}, {"/b2", "ARTICLE"}},
      {"previewer, Esc", kToolPreviewer, {kEsc}, {}},
      {"printer, Ok at once", kToolDviDriver, {kEnter}, {"ARTICLE"}},
      {"printer, 3 copies", kToolDviDriver, {kDigit3, kEnter}, {"/nf3", "ARTICLE"}},
      {"MF-Job, Ok at once", kToolMfJob, {kEnter}, {"f=", "s=s0", "m=lj"}},
      {"MF-Job, Esc", kToolMfJob, {kEsc}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen_.clear();
    // The keys are queued before the call because RunToolEntry returns only after its dialog has
    // ended.
    for (uint16_t key : c.keys) backend_.Key(key);
    Run(Entry("", c.kind), Article());
    if (c.arguments.empty()) {
      EXPECT_TRUE(seen_.empty());
      continue;
    }
    ASSERT_EQ(seen_.size(), 1u);
    std::vector<std::string> expected = {ToolPath()};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(seen_[0].arguments, expected);
  }
}

TEST(ToolRunFlagsTest, StartOptionsBecomeRunFlags) {
  struct Case {
    uint16_t entryFlags;
    uint16_t runFlags;
  };
  // Bit 0x80 takes kRunKeepWindow away, 0x0100 and 0x0200 choose the start mode, 0x0400 and 0x0800
  // the window size. So 0x0480 is maximized without keeping the window. The low bits in 0x0001 and
  // 0x0082 add nothing.
  const Case cases[] = {
      {0x0001, kRunKeepWindow},
      {0x0082, 0},
      {0x0100, kRunKeepWindow | kRunFullscreen},
      {0x0200, kRunKeepWindow | kRunWindow},
      {0x0480, kRunMaximize},
      {0x0880, kRunMinimize},
      {0x0F80, 0},  // start mode 3 and window size 3 mean nothing
  };
  for (const Case& c : cases) EXPECT_EQ(ToolRunFlags(c.entryFlags), c.runFlags) << c.entryFlags;
}

}  // namespace
}  // namespace tools
