#include "app/tex_error_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "ring_test_support.h"

namespace app {
namespace {

using testing::RingTest;
using testing::WriteFile;
namespace fs = std::filesystem;

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a TeX Live program in the working directory, its output thrown away.
void RunTex(const std::string& command) {
  static_cast<void>(std::system((command + " </dev/null >/dev/null 2>&1").c_str()));
}

class TexErrorListTest : public RingTest {
 protected:
  void SetUp() override {
    RingTest::SetUp();
    // TeX Live where Debian puts it, not the test's empty PATH.
    setenv("PATH", "/usr/local/bin:/usr/bin:/bin", 1);
    for (const char* program : {"latex", "latexmk", "bibtex", "makeindex"}) {
      if (!Installed(program)) GTEST_SKIP() << program << " is not installed";
    }
    fs::create_directories(root_ / "work" / "chapters");
    WriteFile("refs.bib",
              "@book{knuth, author={Donald Knuth}, title={The TeXbook}, "
              "publisher={Addison-Wesley}, year=1984}\n");
  }
  // The lines of the list as the dialog shows them.
  std::vector<std::string> Shown() {
    std::vector<std::string> lines;
    char line[128];
    for (int i = 0; i < found_->count; ++i) {
      TexEntryLine(found_->entries[i], line, sizeof line);
      lines.emplace_back(line);
    }
    for (int i = 0; i < found_->warningCount; ++i) {
      TexEntryLine(found_->warnings[i], line, sizeof line);
      lines.emplace_back(line);
    }
    return lines;
  }
  bool Has(const std::string& line) {
    for (const std::string& shown : Shown()) {
      if (shown.rfind(line, 0) == 0) return true;
    }
    return false;
  }
  std::string Listed() {
    std::string all;
    for (const std::string& line : Shown()) all += line + "\n";
    return all;
  }

  std::unique_ptr<TexErrorList> found_ = std::make_unique<TexErrorList>();
};

// A thesis with a chapter in a folder of its own, BibTeX and an index, each
// with a fault; the logs LaTeX, BibTeX and MakeIndex write give the list.
TEST_F(TexErrorListTest, TheListHoldsWhatTheLogsOfAllTheToolsSay) {
  WriteFile("thesis.tex",
            "\\documentclass{book}\n"             // 1
            "\\usepackage{makeidx}\\makeindex\n"  // 2
            "\\begin{document}\n"                 // 3
            "\\include{chapters/one}\n"           // 4
            "\\bibliographystyle{plain}\n"        // 5
            "\\bibliography{refs}\n"              // 6
            "\\printindex\n"                      // 7
            "\\end{document}\n");
  WriteFile("chapters/one.tex",
            "\\chapter{One}\n"                                   // 1
            "See \\cite{knuth} and \\cite{nosuchkey}.\n"         // 2
            "\\index{good}\\index{bad@@entry}\n"                 // 3
            "\\hbox to 10pt{Far too wide for its box, this.}\n"  // 4
            "\\undefinedmacro\n");                               // 5
  const std::string latex = "latex -interaction=nonstopmode -file-line-error thesis";
  for (const std::string& command :
       {latex, std::string("bibtex thesis"), std::string("makeindex thesis"), latex, latex}) {
    RunTex(command);
  }
  ReadTexErrors(*found_, "thesis.tex");
  SCOPED_TRACE(Listed());
  EXPECT_EQ(found_->count, 2);  // TeX's and MakeIndex's
  EXPECT_TRUE(Has("one.tex:5: Undefined control sequence."));
  EXPECT_TRUE(Has("one.tex:2: Citation `nosuchkey' on page 1 undefined"));
  EXPECT_TRUE(Has("one.tex:4: Overfull \\hbox"));
  EXPECT_TRUE(Has("thesis.blg:"));  // the missing entry, where BibTeX says so
  EXPECT_TRUE(Has("thesis.idx:2: Extra `@'"));
  EXPECT_FALSE(Has("one.tex:2: Citation `knuth'"));
  EXPECT_FALSE(found_->rerun);
  EXPECT_EQ(found_->errorTotal, found_->count);
  EXPECT_EQ(found_->warningTotal, found_->warningCount);
}

// latexmk runs LaTeX and BibTeX until the document settles: what is left
// is what no further run can mend.
TEST_F(TexErrorListTest, AfterLatexmkOnlyWhatStaysIsListed) {
  WriteFile("paper.tex",
            "\\documentclass{article}\n"
            "\\begin{document}\n"
            "\\section{A}\\label{a}\n"
            "See \\ref{a} and \\cite{knuth} and \\cite{gone}.\n"
            "\\bibliographystyle{plain}\\bibliography{refs}\n"
            "\\end{document}\n");
  RunTex("latexmk -pdf -interaction=nonstopmode -file-line-error paper.tex");
  ASSERT_TRUE(fs::exists(root_ / "work" / "paper.pdf"));
  ReadTexErrors(*found_, "paper.tex");
  SCOPED_TRACE(Listed());
  EXPECT_EQ(found_->count, 0);
  EXPECT_FALSE(found_->rerun);
  EXPECT_TRUE(Has("paper.tex:4: Citation `gone' on page 1 undefined"));
  EXPECT_TRUE(Has("paper.blg:"));
  EXPECT_FALSE(Has("paper.tex:4: Citation `knuth'"));
  EXPECT_FALSE(Has("paper.tex:4: Reference"));

  // One LaTeX pass after a change leaves a rerun to be done.
  WriteFile("paper.tex",
            "\\documentclass{article}\n\\begin{document}\n"
            "\\section{B}\\label{b}\nSee \\ref{b}.\n\\end{document}\n");
  RunTex("latex -interaction=nonstopmode paper");
  ReadTexErrors(*found_, "paper.tex");
  EXPECT_TRUE(found_->rerun);
}

// Shift+F7 lists, and choosing a line goes to its place.
TEST_F(TexErrorListTest, ChoosingALineGoesThere) {
  WriteFile("main.tex",
            "\\documentclass{article}\n\\begin{document}\n\\input{chapters/two}\n"
            "\\end{document}\n");
  WriteFile("chapters/two.tex", "One.\n\n\\cite{nothing}\n\n\\undefinedB\n");
  RunTex("latex -interaction=nonstopmode -file-line-error main");
  Open(InWork("main.tex").c_str());
  CommandLoop loop;
  loop.ring = ring_;
  loop.settings = settings_;
  // The error first, then the warning: Down and Enter choose the warning.
  Answer({testsupport::Stroke(ui::keys::Down), testsupport::Stroke(ui::keys::Enter)});
  TexErrorListCommand(loop);
  ring_ = loop.ring;
  ASSERT_FALSE(screens_.empty());
  EXPECT_NE(screens_[0].find("two.tex:5: Undefined control sequence."), std::string::npos);
  EXPECT_NE(screens_[0].find("two.tex:3: Citation `nothing' on page 1 undefined"),
            std::string::npos);
  EXPECT_EQ(std::string(CurrentText(ring_)->fileName), InWork("chapters\\two.tex"));
  EXPECT_EQ(CurrentText(ring_)->cursor(), (editor::TextPosition{0, 2}));
}

}  // namespace
}  // namespace app
