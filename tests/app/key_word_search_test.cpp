/*
 * Follows a key word search from the command line template to the text that is opened or viewed.
 * BuildScanCommandLine fills the template in, SearchForKeyWord passes the line to a runner given
 * by the caller, and the scan program leaves the names of matching files in Velkrum.FND.
 * SelectText reads that file back and either opens the chosen name in the ring or hands it to a
 * viewer function. The earlier tests take these steps singly, with a recording runner or a result
 * file written by hand; the last group runs the real interpreter and grep.
 */
#include "app/key_word_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/key_word_commands.h"
#include "app/result_file.h"
#include "app/scan_command_line.h"
#include "app/select_text.h"
#include "host/memory.h"
#include "ring_test_support.h"
#include "tests/support/key_strokes.h"
#include "tools/runner/run_program.h"

namespace app {
namespace {

using testing::RingTest;
using testing::WriteFile;
using testsupport::Stroke;
namespace fs = std::filesystem;

// BuildScanCommandLine returns memory the caller must release with MemFree, so the line is copied
// before it is freed. A null line is reported as a failure and read as empty, which keeps the
// remaining cases running.
std::string Built(const char* parameters, const char* keyWord, const char* files = "*.TEX",
                  const char* result = "Velkrum.FND") {
  char* line = BuildScanCommandLine(parameters, keyWord, files, result);
  EXPECT_NE(line, nullptr);
  std::string text = line != nullptr ? line : "";
  host::MemFree(line);
  return text;
}

TEST(ScanCommandLine, FromTheTemplate) {
  constexpr const char* kDefault = "/c GREP -l \"%1\" %2 > %3";
  // Each placeholder is filled once, and whichever the template lacks is appended in the order key
  // word, files, result. Quoting depends on where the key word lands: inside open quotes its own
  // quotes are escaped, outside them it gets a pair. In the key word a\"b the backslash is doubled
  // and the quote gets a backslash of its own, giving a\\\"b; backslashes that precede no quote
  // are left alone.
  const struct {
    const char* what;
    const char* parameters;
    const char* keyWord;
    const char* line;
  } cases[] = {
      {"the defaults", kDefault, "theorem", "/c GREP -l \"theorem\" *.TEX > Velkrum.FND"},
      {"an empty key word", kDefault, "", "/c GREP -l \"\" *.TEX > Velkrum.FND"},
      {"no %3: the result file appended", "/c GREP -l \"%1\" %2", "x",
       "/c GREP -l \"x\" *.TEX Velkrum.FND"},
      {"no placeholder: all three appended in order", "-l", "x", "-l \"x\" *.TEX Velkrum.FND"},
      {"an empty template", "", "x", " \"x\" *.TEX Velkrum.FND"},
      {"only the first %1 is replaced", "%3 \"%1\" %1 %2", "k", "Velkrum.FND \"k\" %1 *.TEX"},
      {"placeholders in a value stay as they are", kDefault, "50%2%3",
       "/c GREP -l \"50%2%3\" *.TEX > Velkrum.FND"},
      {"%4 and %% are text", "%4 %% \"%1\"", "k", "%4 %% \"k\" *.TEX Velkrum.FND"},
      {"a quote in quotes is escaped", kDefault, "say \"hi\"",
       "/c GREP -l \"say \\\"hi\\\"\" *.TEX > Velkrum.FND"},
      {"backslashes before a quote are doubled", kDefault, "a\\\"b",
       "/c GREP -l \"a\\\\\\\"b\" *.TEX > Velkrum.FND"},
      {"a trailing backslash before the closing quote is doubled", kDefault, "dir\\",
       "/c GREP -l \"dir\\\\\" *.TEX > Velkrum.FND"},
      {"other backslashes stay", kDefault, "\\emph", "/c GREP -l \"\\emph\" *.TEX > Velkrum.FND"},
      {"outside quotes the key word gets quotes of its own", "/c GREP -l %1 %2", "a b > c",
       "/c GREP -l \"a b > c\" *.TEX Velkrum.FND"},
      {"an escaped quote opens no quotes", "\\\"%1", "x y", "\\\"\"x y\" *.TEX Velkrum.FND"},
      {"a key word appended inside an open quote stays in it", "-l \"", "x\"y",
       "-l \" x\\\"y *.TEX Velkrum.FND"},
      {"shell characters are only text", kDefault, "$(touch X);`id`|&",
       "/c GREP -l \"$(touch X);`id`|&\" *.TEX > Velkrum.FND"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Built(c.parameters, c.keyWord), c.line) << c.what;
  }
  // The files go in without quotes, so that two masks reach the scan program as two arguments.
  EXPECT_EQ(Built(kDefault, "k", "*.TEX *.STY", "C:\\TMP\\R.FND"),
            "/c GREP -l \"k\" *.TEX *.STY > C:\\TMP\\R.FND");
  // Makes the first allocation from here on fail: the result must be null, not a partly filled
  // line.
  host::MemFailAt(1);
  EXPECT_EQ(BuildScanCommandLine(kDefault, "k", "*.TEX", "R"), nullptr);
}

class KeyWordSearchTest : public RingTest {
 protected:
  // Reads the pieces one by one and checks that CountResultPieces finds the same number, as both
  // must split the file by the same rules.
  static std::vector<std::string> Pieces(const std::string& bytes) {
    WriteFile("R.FND", bytes);
    std::vector<std::string> pieces;
    std::FILE* file = std::fopen("R.FND", "rb");
    char piece[kResultPieceSize];
    while (ReadResultPiece(file, piece)) pieces.emplace_back(piece);
    std::fclose(file);
    EXPECT_EQ(CountResultPieces("R.FND"), static_cast<int>(pieces.size()));
    return pieces;
  }
};

TEST_F(KeyWordSearchTest, ResultFilePieces) {
  const std::string l139(139, 'a');
  // The two letters show where a long line is cut: the first piece holds the 139 b's, the second
  // the 11 c's. A line of exactly 139 is the edge case, as its line end must not turn into an
  // empty piece.
  const std::string l150 = std::string(139, 'b') + std::string(11, 'c');
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> pieces;
  } cases[] = {
      {"an empty file", "", {}},
      {"line feeds", "a.tex\nB.TEX\n", {"a.tex", "B.TEX"}},
      {"CR LF", "a.tex\r\nB.TEX\r\n", {"a.tex", "B.TEX"}},
      {"no line end at the end", "a.tex\nb.tex", {"a.tex", "b.tex"}},
      {"empty lines give nothing", "\n\r\na.tex\n\n", {"a.tex"}},
      {"150 characters: 139 and 11", l150 + "\n", {std::string(139, 'b'), std::string(11, 'c')}},
      {"139 characters and the line end: one piece", l139 + "\nz\n", {l139, "z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pieces(c.bytes), c.pieces) << c.what;
  }
  // A missing file gives -1, which keeps it apart from an empty file with its 0 pieces.
  EXPECT_EQ(CountResultPieces("NONE.FND"), -1);
}

TEST_F(KeyWordSearchTest, SearchRunsTheScanProgramOnTheCommandLine) {
  // The recording function captures nothing, so it can reach the list only if that is static. A
  // static list outlives the test, hence the clear before use.
  static std::vector<std::string> runs;
  runs.clear();
  const RunScanProgram record = [](const char* program, const char* line, char* const* environment,
                                   uint16_t flags) {
    runs.push_back(std::string(program) + "|" + line + "|" + (environment == nullptr ? "" : "env") +
                   "|" + std::to_string(flags));
    return 0;
  };
  // The key word, then Enter; the files to scan are the settings' unless
  // changed here, and the settings keep theirs.
  Answer(Typed("lemma"));
  EXPECT_EQ(SearchForKeyWord(settings_->keyWords, record), 1);
  // Tab moves on to the files field, where typing replaces the mask that stood there: the command
  // line gets "a", not "*.TEXa".
  Answer({Stroke('k'), Stroke(ui::keys::Tab), Stroke('a'), Stroke(ui::keys::Enter)});
  EXPECT_EQ(SearchForKeyWord(settings_->keyWords, record), 1);
  EXPECT_STREQ(settings_->keyWords.filesToScan, "*.TEX");
  Answer({Stroke(ui::keys::Esc)});
  // Esc returns 0 without calling the runner, so the list below has two entries for three
  // searches.
  EXPECT_EQ(SearchForKeyWord(settings_->keyWords, record), 0);
  EXPECT_EQ(runs, (std::vector<std::string>{
                      "COMMAND.COM|/c GREP -l \"lemma\" *.TEX > Velkrum.FND||17",
                      "COMMAND.COM|/c GREP -l \"k\" a > Velkrum.FND||17",
                  }));
  EXPECT_TRUE(Shown("Scan files"));
}

TEST_F(KeyWordSearchTest, AFoundTextOpenUnderItsFullNameBecomesCurrent) {
  WriteFile("a.tex", "alpha\n");
  WriteFile("b.tex", "beta");
  editor::EditWindow& a = Open(InWork("a.tex").c_str());
  Open("C:\\OTHER.TEX");
  // The found name is relative while the window's name is a full path, so the match depends on
  // completing the name from the working directory first.
  OpenFoundText(ring_, "a.tex", 100);
  EXPECT_EQ(CurrentText(ring_), &a);
  EXPECT_EQ(Names().size(), 2u);
  OpenFoundText(ring_, "b.tex", 100);
  EXPECT_EQ(Names().front(), InWork("b.tex"));
  EXPECT_EQ(Lines(*CurrentText(ring_)), (std::vector<std::string>{"beta"}));
  OpenFoundText(ring_, "A.TEX", 100);  // another name, though the host finds the same file
  EXPECT_EQ(Names().front(), InWork("A.TEX"));
  // a.tex and C:\OTHER.TEX were open already; b.tex and A.TEX each added a window, while finding
  // a.tex added none.
  EXPECT_EQ(Names().size(), 4u);
}

// A text named as it was given on the command line, from the working
// directory, is the same text as the found name.
TEST_F(KeyWordSearchTest, AFoundTextOpenUnderARelativeNameBecomesCurrent) {
  fs::create_directory("sub");
  struct Case {
    const char* file;  // on the host
    const char* openedAs;
    std::string found;
  };
  const Case cases[] = {
      {"Mixed.Tex", "Mixed.Tex", "Mixed.Tex"},
      {"two.tex", "two.tex", InWork("two.tex")},
      {"three.tex", ".\\three.tex", "three.tex"},
      {"four.tex", "sub\\..\\four.tex", "four.tex"},
      {"sub/five.tex", "sub\\five.tex", "sub\\five.tex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openedAs);
    WriteFile(c.file, "text\n");
    editor::EditWindow& text = Open(c.openedAs);
    // Puts another window in front, so that the text becoming current is a real change.
    Open("C:\\OTHER.TEX");
    // The windows of earlier cases stay open, so the count is taken anew each time instead of
    // being a fixed number.
    const size_t windows = Names().size();
    OpenFoundText(ring_, c.found.c_str(), 100);
    EXPECT_EQ(CurrentText(ring_), &text);
    EXPECT_EQ(Names().size(), windows);
  }
}

// A file can vanish between the search and the choice, and the window opened for it must not stay
// behind empty.
TEST_F(KeyWordSearchTest, AFoundTextThatIsGoneClosesItsWindowAgain) {
  Open("C:\\OTHER.TEX");
  OpenFoundText(ring_, "gone.tex", 100);
  EXPECT_EQ(Names(), (std::vector<std::string>{"C:\\OTHER.TEX"}));
  EXPECT_TRUE(Shown("File not found."));
}

TEST_F(KeyWordSearchTest, SelectTextLoadsTheChosenName) {
  Open("C:\\OTHER.TEX");
  WriteFile("one.tex", "one\n");
  WriteFile("two.tex", "two\n");
  WriteFile("Velkrum.FND", "one.tex\ntwo.tex\n");
  // Two Tabs lead to the list of names, Down moves from one.tex to two.tex, and Enter takes the
  // default action, which loads the text. The viewer is not needed on this path and may be null.
  Answer({Stroke(ui::keys::Tab), Stroke(ui::keys::Tab), Stroke(ui::keys::Down),
          Stroke(ui::keys::Enter)});
  SelectText(ring_, *settings_, 0, nullptr);
  EXPECT_TRUE(Shown("Available Texts"));
  EXPECT_EQ(Names().front(), InWork("two.tex"));
}

TEST_F(KeyWordSearchTest, SelectTextWithoutResultSaysSo) {
  SelectText(ring_, *settings_, 0, nullptr);
  EXPECT_TRUE(Shown("Could not find this key word."));
  WriteFile("Velkrum.FND", "\n\n");
  // Without this the message from the first call would satisfy the second check. A result file
  // with only empty lines holds no names and must be treated like a missing one.
  screens_.clear();
  SelectText(ring_, *settings_, 0, nullptr);
  EXPECT_TRUE(Shown("Could not find this key word."));
}

TEST_F(KeyWordSearchTest, ViewPreselectedByTheShowModeCallsTheViewer) {
  static std::string viewed;
  viewed.clear();
  WriteFile("Velkrum.FND", "one.tex\n");
  // The show mode decides which button Enter presses, so a single key reaches the viewer. The 7
  // passed to SelectText must arrive there unchanged, along with the chosen name.
  settings_->keyWords.showMode = kShowInPreviewer;
  Answer({Stroke(ui::keys::Enter)});
  SelectText(ring_, *settings_, 7, [](const Settings&, const char* name, uint8_t window) {
    viewed = std::string(name) + "@" + std::to_string(window);
  });
  EXPECT_EQ(viewed, "one.tex@7");
}

TEST_F(KeyWordSearchTest, ArchivesOptionsKeepOnlyWhatOkConfirms) {
  KeyWordSettings& keyWords = settings_->keyWords;
  Answer(Typed("FIND.EXE"));  // the scan program, then Enter on Ok
  ArchivesOptions(keyWords);
  EXPECT_STREQ(keyWords.scanProgram, "FIND.EXE");
  // The X changes only what the dialog shows; Esc drops it, and the program confirmed before stays
  // in the settings.
  Answer({Stroke('X'), Stroke(ui::keys::Esc)});
  ArchivesOptions(keyWords);
  EXPECT_STREQ(keyWords.scanProgram, "FIND.EXE");
  // Defaults fills the dialog again; Ok then keeps the defaults.
  Answer({Stroke(ui::keys::AltD)});
  Answer({Stroke(ui::keys::Enter)});
  ArchivesOptions(keyWords);
  EXPECT_STREQ(keyWords.scanProgram, "COMMAND.COM");
  EXPECT_STREQ(keyWords.parameters, "/c GREP -l \"%1\" %2 > %3");
  EXPECT_TRUE(Shown("Archives Options"));
}

// The whole search with the default settings: the command interpreter
// carries the template out itself and runs the host's grep over the .tex
// files in any case of their names.
class KeyWordRunTest : public KeyWordSearchTest {
 protected:
  void SetUp() override {
    KeyWordSearchTest::SetUp();
    // Fixes where the shell and grep are looked up, so that the outcome does not depend on the
    // caller's own PATH.
    setenv("PATH", "/usr/bin:/bin", 1);
    WriteFile("Intro.tex", "\\section{Intro}\nA lemma here.\n");
    WriteFile("chapter1.TEX", "No such word.\n");
    // Holds the word only with a capital L, so it must stay out of the results for "lemma": names
    // match in any case, contents do not.
    WriteFile("Chapter2.Tex", "Lemma 2, in capitals only.\n");
    WriteFile("notes.tex", "another lemma\nsay \"hi\" $(touch MARK)\n");
    WriteFile("END.TEX", "the end\n");
  }
  // The search for `keyWord`, and the result file it left.
  std::string Search(const std::string& keyWord) {
    // Removes the earlier result, which would otherwise be read again if the scan wrote nothing.
    std::remove("Velkrum.FND");
    Answer(Typed(keyWord));
    EXPECT_EQ(SearchForKeyWord(settings_->keyWords, tools::RunProgram), 1);
    return testing::ReadFile("Velkrum.FND");
  }
};

TEST_F(KeyWordRunTest, FindsTheFilesThatHoldTheKeyWord) {
  EXPECT_EQ(Search("lemma"), "Intro.tex\nnotes.tex\n");
  EXPECT_EQ(Search("nothing like it"), "");
}

// Whatever a key word holds is searched for as text: nothing in it is run
// and nothing redirects, so no marker file appears.
TEST_F(KeyWordRunTest, AKeyWordStartsNothingElse) {
  // notes.tex contains exactly this text, so finding it proves that the quotes, the dollar sign
  // and the parentheses reached grep as they were typed.
  EXPECT_EQ(Search("say \"hi\" $(touch MARK)"), "notes.tex\n");
  // Each key word would create its marker file if the interpreter took part of it as syntax: the
  // first closes the quotes and redirects, the others try a separator, two forms of substitution
  // and a background command. What the searches find does not matter here.
  for (const char* keyWord : {"x\" > MARK1 \"", "x; touch MARK2", "$(touch MARK3)", "`touch MARK4`",
                              "x\\\" > MARK5 & touch MARK6 | cat"}) {
    Search(keyWord);
  }
  for (const char* marker : {"MARK", "MARK1", "MARK2", "MARK3", "MARK4", "MARK5", "MARK6"}) {
    EXPECT_FALSE(std::filesystem::exists(marker)) << marker;
  }
}

TEST_F(KeyWordRunTest, ViewRunsTheFirstPreviewerOnTheChosenName) {
  const fs::path viewer = root_ / "lib" / "viewer";
  std::ofstream(viewer) << "#!/bin/sh\n";
  // The script needs the execute permission to be found as a program; VIEWER.EXE in the table then
  // stands for this file, viewer.
  fs::permissions(viewer, fs::perms::owner_all);
  setenv("PATH", (root_ / "lib").c_str(), 1);
  // Comes after the change of PATH, so that the host layer starts out from the new search path.
  host::DosInit();
  std::vector<std::vector<std::string>> runs;
  // Records the arguments and reports success, so the test can compare exactly what the previewer
  // would be given.
  backend_.OnChildRun([&runs](const host::ChildProgram& child) {
    runs.push_back(child.arguments);
    return 0;
  });
  tools::ToolTable& tools = settings_->tools;
  tools = {};
  tools.count = 3;
  std::strcpy(tools.entries[0].program, "TEX.EXE");
  tools.entries[0].flags = tools::kToolTeX;
  // Two previewers follow a TeX entry: the choice must skip the entry of another kind and then
  // stop at the first match, not the last. The flag for the extension makes %1 become Intro.tex
  // instead of Intro.
  for (int i : {1, 2}) {
    std::strcpy(tools.entries[i].program, i == 1 ? "VIEWER.EXE" : "OTHER.EXE");
    std::strcpy(tools.entries[i].options, "-v %1");
    tools.entries[i].flags = tools::kToolPreviewer | tools::kToolWithExtension;
  }
  WriteFile("Velkrum.FND", "Intro.tex\n");
  settings_->keyWords.showMode = kShowInPreviewer;
  Answer({Stroke(ui::keys::Enter)});  // View, the preselected button
  Answer({Stroke(ui::keys::Enter)});  // the previewer's options
  SelectText(ring_, *settings_, 0, ViewWithPreviewer);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], (std::vector<std::string>{viewer.string(), "-v", "Intro.tex"}));
}

TEST_F(KeyWordRunTest, ViewWithoutAPreviewerDoesNothing) {
  WriteFile("Velkrum.FND", "Intro.tex\n");
  // With a count of 0 there is no entry to choose from, so View has to return quietly: no window
  // is added and no bell sounds.
  settings_->tools.count = 0;
  settings_->keyWords.showMode = kShowInPreviewer;
  Answer({Stroke(ui::keys::Enter)});
  const std::vector<std::string> before = Names();
  SelectText(ring_, *settings_, 0, ViewWithPreviewer);
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(backend_.Bells(), 0);
}

}  // namespace
}  // namespace app
