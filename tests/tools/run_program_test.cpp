/*
 * Starts small shell scripts as children and checks how a program name and a command line in DOS
 * style become a process: the search, the arguments, redirections, the environment, the exit code
 * and what the child inherits. Most tests write scripts into the scratch directory, run them
 * through Run and read back the files they wrote. Two tests put a function in the child's place
 * and look at what the backend recorded. Where a test changes PATH or COMSPEC, it calls
 * host::DosInit again before the next run.
 */
#include "tools/runner/run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/dos.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/scratch_directory.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Real children, started by the headless backend without a terminal, in a
// scratch directory that is also on PATH.
class RunProgramTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    testsupport::HeadlessUiTest::SetUp();
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The scratch directory comes first, so a script wins over an installed program of the same
    // name. The rest of PATH stays, because the scripts call tools such as ls, grep and tr.
    setenv("PATH", (scratch_.Root().string() + ":" + path).c_str(), 1);
    unsetenv("COMSPEC");
    setenv("SHELL", "/bin/sh", 1);
    host::DosInit();
  }

  // An executable shell script `name` in the scratch directory.
  void Script(const std::string& name, const std::string& body) {
    const fs::path file = scratch_.Root() / name;
    // The unnamed stream closes the file at the end of the statement. Linux refuses to execute a
    // file that is still open for writing.
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }
  // A file that does not exist reads as an empty string, just like an empty one.
  std::string Read(const std::string& name) {
    std::ifstream in(scratch_.Root() / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Without a list the child gets the host's environment. The screen always counts as prepared
  // here; the test of the other case calls RunProgram itself.
  int Run(const char* program, const char* line, char* const* environment = nullptr) {
    return RunProgram(program, line, environment, kRunScreenPrepared);
  }

  // Constructed before SetUp runs, so it saves the three variables before they are changed, and
  // its destructor puts them back.
  testsupport::ScratchDirectory scratch_{"velkrum-run", {"PATH", "COMSPEC", "SHELL"}};
};

TEST_F(RunProgramTest, FindsProgramsAsDosThenAsTheHostKnowsThem) {
  // The script leaves found.txt in the working directory, which proves that it really ran and was
  // not merely found.
  Script("probe", "printf '%s\\n' \"$0\" > found.txt");
  const std::string root = scratch_.Root().string();
  struct Case {
    std::string program;
    int result;
  };
  // One file, `probe`, answers to any case and to the extensions EXE, COM and BAT, also with a
  // drive and a folder before it. An extension that is not a program's, as in probe.txt, is not
  // dropped.
  const Case cases[] = {
      {"probe", 0},
      {"PROBE", 0},
      {"PROBE.EXE", 0},
      {"probe.com", 0},
      {"Probe.Bat", 0},
      {"C:" + root + "/PROBE.EXE", 0},
      {"nothing-like-it", kRunNotFound},
      {"C:\\no\\such\\dir\\probe", kRunNotFound},
      {"probe.txt", kRunNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    // Otherwise the file of the case before would pass for this one's.
    fs::remove(scratch_.Root() / "found.txt");
    EXPECT_EQ(Run(c.program.c_str(), ""), c.result);
    EXPECT_EQ(fs::exists(scratch_.Root() / "found.txt"), c.result == 0);
  }
}

TEST_F(RunProgramTest, WithoutExtensionDosFindsComBeforeExe) {
  Script("both.exe", "echo exe > ran.txt");
  Script("BOTH.COM", "echo com > ran.txt");
  Script("both", "echo plain > ran.txt");
  // All three scripts answer to `both`. Each removal takes the winner away and uncovers the next:
  // .COM, then .exe, then the name without extension.
  EXPECT_EQ(Run("both", ""), 0);
  EXPECT_EQ(Read("ran.txt"), "com\n");
  fs::remove(scratch_.Root() / "BOTH.COM");
  EXPECT_EQ(Run("Both", ""), 0);
  EXPECT_EQ(Read("ran.txt"), "exe\n");
  fs::remove(scratch_.Root() / "both.exe");
  EXPECT_EQ(Run("both", ""), 0);
  EXPECT_EQ(Read("ran.txt"), "plain\n");
}

// A tool runs in its document's folder, which may hold anyone's files: a
// bare name is never taken from there, nor through an empty or relative
// PATH element; a name with a folder is.
TEST_F(RunProgramTest, AProgramBesideTheDocumentRunsOnlyWhenNamedWithItsFolder) {
  // The function takes the child's place and its 0 becomes the result of Run; which file was
  // chosen is read from the backend's record.
  backend_.OnChildRun([](const host::ChildProgram&) { return 0; });
  const fs::path bin = scratch_.Root() / "bin";
  const fs::path doc = scratch_.Root() / "doc";
  fs::create_directories(bin);
  fs::create_directories(doc / "sub");
  const auto executable = [](const fs::path& file) {
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, fs::perms::owner_all);
  };
  executable(bin / "latex");
  // From here on relative names, and empty or relative PATH elements, mean the document's folder.
  fs::current_path(doc);
  struct Case {
    const char* planted;  // in the document's folder
    const char* program;
    std::string path;
    const char* runs;  // "bin" or "doc"; null: not found
  };
  const std::string installed = bin.string();
  // In the first six cases the planted file would match, yet the installed latex runs, even with
  // an empty element before (":bin") or after it ("bin::") or with the relative element `sub`.
  // TOOL.EXE exists only beside the document and is not found. The last three name a folder, by
  // `.\`, by a drive alone or by `sub\`, and get the planted file.
  const Case cases[] = {
      {"latex.com", "latex", installed, "bin"},
      {"LATEX.EXE", "LATEX.EXE", installed, "bin"},
      {"Latex.Com", "LATEX", installed, "bin"},
      {"latex", "latex", ":" + installed, "bin"},
      {"latex.com", "latex", installed + "::", "bin"},
      {"sub/latex", "latex", "sub:" + installed, "bin"},
      {"tool.exe", "TOOL.EXE", installed, nullptr},
      {"LATEX.EXE", ".\\LATEX.EXE", installed, "doc"},
      {"tool.exe", "C:TOOL", installed, "doc"},
      {"sub/tool", "sub\\tool", installed, "doc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.planted) + " " + c.program + " PATH=" + c.path);
    executable(doc / c.planted);
    setenv("PATH", c.path.c_str(), 1);
    host::DosInit();
    const size_t runsBefore = backend_.ChildRuns().size();
    EXPECT_EQ(Run(c.program, ""), c.runs == nullptr ? kRunNotFound : 0);
    // The count shows that the last record belongs to this case; it also keeps back() from an
    // empty list.
    if (c.runs != nullptr && backend_.ChildRuns().size() == runsBefore + 1) {
      const fs::path ran = backend_.ChildRuns().back().program.path;
      const fs::path expected = c.runs == std::string("bin") ? bin / "latex" : doc / c.planted;
      // Compares the files themselves, however their paths are spelled. Both must exist for that,
      // so the planted file is removed only afterwards.
      EXPECT_TRUE(fs::equivalent(ran, expected)) << ran;
    }
    fs::remove(doc / c.planted);
  }
}

TEST_F(RunProgramTest, ExitCodesSignalsAndFailuresToStart) {
  Script("three", "exit 3");
  // `$$` is the script's own process, so it ends by a signal and has no exit code to give.
  Script("killed", "kill -TERM $$");
  const fs::path broken = scratch_.Root() / "broken";
  // The file is found and executable, but its interpreter does not exist: a failed start, not a
  // program that was not found.
  std::ofstream(broken) << "#!/no/such/interpreter\n";
  fs::permissions(broken, fs::perms::owner_all);
  EXPECT_EQ(Run("three", ""), 3);
  EXPECT_EQ(Run("killed", ""), kRunFailed);
  EXPECT_EQ(Run("broken", ""), kRunFailed);
  EXPECT_EQ(RunProgram("three", "", nullptr, 0), kRunScreenNotPrepared);
  EXPECT_EQ(backend_.ChildRuns().size(), 3u);  // the broken one was tried, the last not
}

TEST_F(RunProgramTest, ToolArgumentsAreSplitWithoutExpansion) {
  Script("args", "printf '%s\\n' \"$@\" > args.txt");
  // Gives *.tex something to match, so an expansion would show in the output.
  std::ofstream(scratch_.Root() / "a.tex") << "";
  // Without the interpreter only blanks and quotes mean something: `*.tex` and `>` arrive as
  // ordinary words, five arguments in all.
  EXPECT_EQ(Run("ARGS.EXE", "&lplaing \"two words\" *.tex > x"), 0);
  EXPECT_EQ(Read("args.txt"), "&lplaing\ntwo words\n*.tex\n>\nx\n");
}

TEST_F(RunProgramTest, TheInterpreterRunsTheOneProgramItNames) {
  // Writes to standard output, so the words reach OUT.TXT only through the redirection in the
  // line.
  Script("args", "printf '%s\\n' \"$@\"");
  for (const char* name : {"b.tex", "A.TEX", "c.Tex", "notes.txt", ".hidden.tex"}) {
    std::ofstream(scratch_.Root() / name) << "";
  }
  fs::create_directory(scratch_.Root() / "sub");
  std::ofstream(scratch_.Root() / "sub" / "d.tex") << "";
  struct Case {
    const char* line;
    const char* output;
  };
  // `*.TEX` matches in any case and gives sorted names, without .hidden.tex. A pattern that
  // matches nothing, or stands in quotes, stays as written. A folder comes back with the host's
  // slash. `$(`, backticks, `|`, `;` and `&` are plain text, split at blanks like any other.
  const Case cases[] = {
      {"/c ARGS -l \"key word\" *.TEX > OUT.TXT", "-l\nkey word\nA.TEX\nb.tex\nc.Tex\n"},
      {"/C args *.none > OUT.TXT", "*.none\n"},
      {"/c args \"*.TEX\" >OUT.TXT", "*.TEX\n"},
      {"/c args sub\\*.TEX > OUT.TXT", "sub/d.tex\n"},
      {"/c args ch?.tex x >> OUT.TXT", "ch?.tex\nx\n"},
      {"/c args \"x; touch pwned\" $(touch pwned) `touch pwned` | touch pwned & > OUT.TXT",
       "x; touch pwned\n$(touch\npwned)\n`touch\npwned`\n|\ntouch\npwned\n&\n"},
      {"/c args \"say \\\"hi\\\"\" > OUT.TXT", "say \"hi\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Lets the `>>` case start without old output to append to.
    fs::remove(scratch_.Root() / "OUT.TXT");
    EXPECT_EQ(Run("COMMAND.COM", c.line), 0);
    EXPECT_EQ(Read("OUT.TXT"), c.output);
  }
  // The file would exist if a shell had carried out any `touch pwned`.
  EXPECT_FALSE(fs::exists(scratch_.Root() / "pwned"));
  EXPECT_FALSE(fs::exists(scratch_.Root() / "Velkrum.FND"));
}

// The command line is in the code page (file names in their DOS view, with
// a stand-in and hex digits for what the code page cannot show); a host
// program gets UTF-8 and the host's own names.
TEST_F(RunProgramTest, WordsAndFoundNamesReachTheChildInUtf8) {
  Script("args", "printf '%s\\n' \"$@\" > ARGS.TXT");
  fs::create_directory(scratch_.Root() / "Bücher");
  for (const char* name : {"Übung.tex", "Bücher/Satz.tex", "caf\xE2\x80\x94.tex"}) {
    std::ofstream(scratch_.Root() / name) << "";
  }
  struct Case {
    const char* program;
    const char* line;
    const char* arguments;
  };
  // The literals are split because a hex escape takes in every hex digit after it, such as the b
  // of "bung". 0xFE with two hex digits is one byte: E2, 80 and 94 together make the dash's UTF-8.
  // Before `x` or a single `4` it is the character ■ itself. `*.tex` does not reach into Bücher.
  const Case cases[] = {
      {"args",
       "\x9A"
       "bung \"Gr\x81\xE1"
       "e aus M\x81nchen\"",
       "Übung\nGrüße aus München\n"},
      {"args",
       "caf\xFE"
       "E2\xFE"
       "80\xFE"
       "94 \xFEx\xFE"
       "4",
       "caf—\n■x■4\n"},
      {"COMMAND.COM",
       "/c args \x9A"
       "bung.tex *.tex",
       "Übung.tex\ncaf—.tex\nÜbung.tex\n"},
      {"COMMAND.COM",
       "/c args B\x81"
       "cher\\*.TEX \x9A*.none",
       "Bücher/Satz.tex\nÜ*.none\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove(scratch_.Root() / "ARGS.TXT");
    EXPECT_EQ(Run(c.program, c.line), 0);
    EXPECT_EQ(Read("ARGS.TXT"), c.arguments);
  }
}

TEST_F(RunProgramTest, InterpreterRedirectionsAndOddLines) {
  Script("upper", "tr a-z A-Z");
  std::ofstream(scratch_.Root() / "in.txt") << "hello\n";
  EXPECT_EQ(Run("command.com", "/c upper < in.txt > out.txt"), 0);
  // IN.TXT finds in.txt, and `>>` adds a second HELLO to the first.
  EXPECT_EQ(Run("COMMAND.COM", "/c upper < IN.TXT >> out.txt"), 0);
  EXPECT_EQ(Read("out.txt"), "HELLO\nHELLO\n");
  EXPECT_EQ(Run("COMMAND.COM", "/c upper < missing.txt"), kRunFailed);
  EXPECT_EQ(Run("COMMAND.COM", "/c upper >"), kRunFailed);
  EXPECT_EQ(Run("COMMAND.COM", "/c no-such-program"), kRunNotFound);
  // Nothing after /c is nothing to do, which counts as success.
  EXPECT_EQ(Run("COMMAND.COM", "/c"), 0);
  EXPECT_EQ(Run("COMMAND.COM", "echo hi"), kRunFailed);  // only /c lines are carried out
  setenv("COMSPEC", "C:\\bin\\sh", 1);
  host::DosInit();
  // An empty program name means the interpreter. The line is carried out the same way with COMSPEC
  // set, and `>` replaces the two old lines by one.
  EXPECT_EQ(Run("", "/c upper < in.txt > out.txt"), 0);
  EXPECT_EQ(Read("out.txt"), "HELLO\n");
}

TEST_F(RunProgramTest, AnEmptyInterpreterLineIsTheUsersShell) {
  // `$#` shows that the shell is started without arguments.
  Script("myshell", "echo shell \"$#\" > shell.txt");
  setenv("SHELL", (scratch_.Root() / "myshell").c_str(), 1);
  EXPECT_EQ(Run("", ""), 0);
  EXPECT_EQ(Read("shell.txt"), "shell 0\n");
  setenv("SHELL", "/no/such/shell", 1);
  // A line of blanks counts as empty too, so the shell is looked for and not found.
  EXPECT_EQ(Run("", "  "), kRunNotFound);
}

TEST_F(RunProgramTest, EnvironmentIsTheListOrTheHostsOwn) {
  // env itself, with no shell between that would add variables of its own.
  fs::create_symlink("/usr/bin/env", scratch_.Root() / "showenv");
  const auto showEnv = [this](char* const* environment) {
    return Run("COMMAND.COM", "/c showenv > env.txt", environment);
  };
  setenv("VELKRUM_PROBE", "/host/form:/x", 1);
  EXPECT_EQ(showEnv(nullptr), 0);
  EXPECT_NE(Read("env.txt").find("VELKRUM_PROBE=/host/form:/x\n"), std::string::npos);
  EXPECT_NE(Read("env.txt").find("PATH=" + scratch_.Root().string() + ":"), std::string::npos);

  char texinputs[] = "TEXINPUTS=.;C:\\TEX";
  char other[] = "B=2";
  char* list[] = {texinputs, other, nullptr};
  EXPECT_EQ(showEnv(list), 0);
  // Comparing the whole output shows that nothing of the host's environment slips in and that the
  // DOS path in the value stays as it is.
  EXPECT_EQ(Read("env.txt"), "TEXINPUTS=.;C:\\TEX\nB=2\n");

  // A list without entries means the same as no list: the child inherits.
  char* empty[] = {nullptr};
  EXPECT_EQ(showEnv(empty), 0);
  EXPECT_NE(Read("env.txt").find("VELKRUM_PROBE="), std::string::npos);

  const auto& runs = backend_.ChildRuns();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].inheritsEnvironment);
  EXPECT_FALSE(runs[1].inheritsEnvironment);
  EXPECT_EQ(runs[1].environment, (std::vector<std::string>{"TEXINPUTS=.;C:\\TEX", "B=2"}));
  EXPECT_TRUE(runs[2].inheritsEnvironment);
}

TEST_F(RunProgramTest, ChildStartsCleanReadsEndOfFileAndSeesOnlyThreeDescriptors) {
  // `cat` returns only at the end of its input, so a child whose input stayed open would hang
  // here.
  Script("fds",
         "ls /proc/self/fd > fds.txt; cat > input.txt; "
         "grep -E '^Sig(Blk|Ign)' /proc/self/status > signals.txt");
  const int leaked = open("/dev/null", O_RDONLY);  // without close-on-exec
  // Below 3 it could not be told from the child's standard descriptors. If it did leak, ls would
  // list one number more.
  ASSERT_GE(leaked, 3);
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  // An ignored signal and a blocked one both survive exec, so the child's masks are empty only if
  // they are reset before it.
  sigaction(SIGPIPE, &ignore, &previous);
  sigset_t usr1, mask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, &mask);

  EXPECT_EQ(Run("fds", ""), 0);

  // The test's own process gets its signal state back before anything is checked.
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGPIPE, &previous, nullptr);
  close(leaked);
  EXPECT_EQ(Read("fds.txt"), "0\n1\n2\n3\n");  // 3 is ls's own look at the directory
  EXPECT_EQ(Read("input.txt"), "");
  // The 31 standard signals (bits 0 to 30): the C library keeps signals 32
  // and 33 for itself, out of reach of sigaction, and whatever started the
  // test may have left them ignored.
  std::istringstream signals(Read("signals.txt"));
  // Each line is a name and a hex mask in which signal n is bit n - 1; SIGPIPE, 13 on Linux, would
  // show as bit 12.
  for (std::string name, mask; signals >> name >> mask;) {
    EXPECT_EQ(std::stoull(mask, nullptr, 16) & ((1ull << 31) - 1), 0u) << name;
  }
  // The loop above passes on an empty file, so this makes sure there was something to read.
  EXPECT_NE(Read("signals.txt").find("SigIgn:"), std::string::npos);
}

TEST_F(RunProgramTest, HandOverOnlyFromTheStartupWindow) {
  // The script itself would end with 0, so the 7 can only come from this function.
  backend_.OnChildRun([](const host::ChildProgram&) { return 7; });
  Script("tool", "true");
  EXPECT_EQ(Run("tool", ""), 7);
  // With a second window open the program is no longer in its startup window, and the next run
  // must not hand over.
  ui::WinOpen(0, 0, 10, 5, 0x07);
  EXPECT_EQ(Run("tool", ""), 7);
  ASSERT_EQ(backend_.ChildRuns().size(), 2u);
  EXPECT_TRUE(backend_.ChildRuns()[0].program.handOver);
  EXPECT_FALSE(backend_.ChildRuns()[1].program.handOver);
}

}  // namespace
}  // namespace tools
