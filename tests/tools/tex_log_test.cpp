/*
 * Checks a reader that takes a TeX log in pieces and reports errors, warnings and the need for
 * another run. Logs come from two sources: an installed latex run on small documents, and made-up
 * texts for cases such as deep nesting, broken lines and box contents. ReadLog and ReadWarnings
 * both call Feed until the log is used up, then Finish, and only then look at the result. Nearly
 * every log is read twice, whole and byte by byte, because the borders between pieces must not
 * matter.
 */
#include "tools/tex_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace tools {
namespace {

// Holds strings of its own, so a finding stays valid after the callback that reported it has
// returned.
struct Found {
  std::string file;
  uint32_t line;
  std::string message;
  bool operator==(const Found&) const = default;
};

// Lets GoogleTest print a finding as file:line: message when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Found& found) {
  return out << found.file << ":" << found.line << ": " << found.message;
}

// The errors of `log`, fed to the reader `piece` bytes at a time.
std::vector<Found> ReadLog(std::string_view log, std::size_t piece) {
  std::vector<Found> found;
  TexLogReader reader(
      [](void* context, const TexLogError& error) {
        static_cast<std::vector<Found>*>(context)->push_back(
            Found{error.file, error.line, error.message});
      },
      &found);
  // substr cuts the last piece to what is left: 10 bytes in pieces of 4 are fed as 4, 4 and 2.
  // `piece` must not be 0, or the loop would never advance.
  for (std::size_t at = 0; at < log.size(); at += piece) {
    const std::string_view part = log.substr(at, piece);
    reader.Feed(part.data(), part.size());
  }
  reader.Finish();
  return found;
}

// Fed whole and fed byte by byte, the reader must find the same.
void ExpectErrors(std::string_view log, const std::vector<Found>& expected) {
  // One more than the size makes a single piece and is never 0. With pieces of one byte, each
  // name, number and CR LF is torn apart between calls.
  EXPECT_EQ(ReadLog(log, log.size() + 1), expected);
  EXPECT_EQ(ReadLog(log, 1), expected) << "fed byte by byte";
}

// --- Logs written by TeX itself ----------------------------------------------

struct TexDocument {
  // The names and texts are bare pointers; the strings the test builds must live as long as its
  // table.
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // main.tex among them
  std::vector<Found> errors;
};

// How latex is run: in the background, or answering each prompt with Enter
// as a user at the terminal would (and then meeting the end of the input).
struct TexRun {
  const char* name;
  // Goes into a shell command before the file name, so it may hold a redirection as well as
  // options.
  const char* options;
};

TEST(TexLogFromLatex, EachErrorWithItsFileAndLine) {
  // The shell's exit code tells whether latex is installed; without it the test is skipped and
  // does not fail.
  if (std::system("command -v latex >/dev/null 2>&1") != 0) GTEST_SKIP() << "no latex";
  const std::string head = "\\documentclass{article}\n\\begin{document}\n";
  const std::string undefinedInMain = head + "Hello \\undefinedA\nEnd.\n\\end{document}\n";
  const std::string withInput =
      head + "Hello (world)\n\\input{chap}\n\\undefinedD\nEnd.\n\\end{document}\n";
  const std::string inputAtLine3 = head + "\\input{part}\nEnd.\n\\end{document}\n";
  const std::string braceOpenAtEnd = head + "Some \\textbf{bold\n\\end{document}\n";
  const std::string fine = head + "Fine (and balanced).\n\\end{document}\n";
  const TexDocument documents[] = {
      {"undefined command in the main file",
       {{"main.tex", undefinedInMain.c_str()}},
       {{"./main.tex", 3, "Undefined control sequence."}}},
      // The parenthesis of the first error's context must not make the
      // others lose their file.
      {"undefined commands in an \\input file and after it",
       {{"main.tex", withInput.c_str()},
        {"chap.tex", "Chapter text\n\\undefinedB (here\n\\undefinedC\n"}},
       {{"./chap.tex", 2, "Undefined control sequence."},
        {"./chap.tex", 3, "Undefined control sequence."},
        {"./main.tex", 5, "Undefined control sequence."}}},
      // TeX reports the runaway argument where it notices the file's end:
      // back in the main file, at the \input.
      {"missing } at the end of an \\input file",
       {{"main.tex", inputAtLine3.c_str()}, {"part.tex", "Some \\textbf{bold\ntext\n"}},
       {{"./main.tex", 3, "File ended while scanning use of \\textbf ."}}},
      // No file is open any more: the one that ended stands in, without a line.
      {"missing } at the end of the main file",
       {{"main.tex", braceOpenAtEnd.c_str()}},
       {{"./main.tex", 0, "File ended while scanning use of \\textbf ."},
        {"./main.tex", 0, "Emergency stop."}}},
      {"no errors", {{"main.tex", fine.c_str()}}, {}},
  };
  // The four runs of a document must give the same list, although -file-line-error writes
  // file:line: where an error otherwise starts with an exclamation mark.
  const TexRun runs[] = {
      {"in the background", "-interaction=nonstopmode"},
      {"in the background, -file-line-error", "-interaction=nonstopmode -file-line-error"},
      {"answering the prompts", "< answers"},
      {"answering the prompts, -file-line-error", "-file-line-error < answers"},
  };
  // Makes itself the working directory, so the plain file names below, and what latex writes, stay
  // inside it.
  const testsupport::ScratchDirectory scratch("velkrum-tex-log", {});
  // Forty empty lines, each an Enter for one prompt. The stream closes at the end of the
  // statement, so the file is complete before latex reads it.
  std::ofstream("answers") << std::string(40, '\n');
  for (const TexDocument& document : documents) {
    SCOPED_TRACE(document.name);
    for (const auto& [name, text] : document.files) std::ofstream(name) << text;
    for (const TexRun& run : runs) {
      SCOPED_TRACE(run.name);
      // If latex then writes no log, the check for an empty one stops the test and the last run's
      // log is not read again.
      std::filesystem::remove("main.log");
      // The exit code is ignored, since latex also reports failure for documents that are meant to
      // have errors.
      const std::string command = std::string("latex ") + run.options + " main.tex >/dev/null 2>&1";
      (void)std::system(command.c_str());
      const std::string log = testsupport::ReadFile("main.log");
      ASSERT_FALSE(log.empty());
      ExpectErrors(log, document.errors);
    }
    // Keeps one document's files, such as chap.tex, out of the next one's runs.
    for (const auto& [name, text] : document.files) std::filesystem::remove(name);
  }
}

// --- The limits of the nesting rule, on made-up logs -------------------------

struct LogCase {
  const char* name;
  std::string log;
  std::vector<Found> errors;
};

TEST(TexLogReader, FollowsTheNestingOfFilesOverTheRestOfTheOutput) {
  const std::string longName = "./" + std::string(90, 'd') + "/part.tex";
  // The name has 101 characters. The parenthesis and the first 78 fill a line of 79, where TeX
  // breaks its output, and the other 23 follow on the next.
  const std::string broken = "(" + longName.substr(0, 78) + "\n" + longName.substr(78) + "\n";
  // Opens five files more than kTexLogDepth and closes them all again. Inside main.tex that leaves
  // only main.tex open, provided the levels too deep to keep are still counted.
  std::string deep;
  for (int i = 0; i < kTexLogDepth + 5; ++i) deep += "(./f" + std::to_string(i) + ".tex ";
  for (int i = 0; i < kTexLogDepth + 5; ++i) deep += ")";
  // In the first case a.tex, c.tex and b.tex have closed when the error comes, so it belongs to
  // main.tex, and `l.7` gives the line. The case at the bottom of the nesting cuts `deep` before
  // its first closing parenthesis: the innermost file lies beyond the kept depth, and an empty
  // name is given, not that of an outer file. The last log has an exclamation mark too, but its
  // fatal error notice only sums up and gives no entry.
  const LogCase cases[] = {
      {"nested files close again",
       "(./main.tex (./a.tex) (./b.tex (./c.tex))\n! Missing $ inserted.\nl.7 x^\n       2\n",
       {{"./main.tex", 7, "Missing $ inserted."}}},
      {"a quoted name may hold blanks and parentheses",
       "(\"./my (new) file.tex\"\n! Undefined control sequence.\nl.4 \\foo\n         \n",
       {{"./my (new) file.tex", 4, "Undefined control sequence."}}},
      {"a name broken at the line width is read whole",
       broken + "! Undefined control sequence.\nl.9 \\foo\n\n",
       {{longName, 9, "Undefined control sequence."}}},
      {"the error's context and help are not counted",
       "(./main.tex (./a.tex\n! Undefined control sequence.\n<argument> (\n           \\foo\n"
       "l.3 \\textbf{(\\foo}\n                )\nSome help (with a parenthesis.\n\n"
       "! Undefined control sequence.\nl.5 \\bar\n         \n",
       {{"./a.tex", 3, "Undefined control sequence."},
        {"./a.tex", 5, "Undefined control sequence."}}},
      {"a LaTeX error's empty line stays in its context",
       "(./main.tex\n! LaTeX Error: Environment foo undefined.\n\nSee the LaTeX manual.\n"
       "Type  H <return>  for immediate help.\n ...\n\nl.6 \\begin{foo}\n\n",
       {{"./main.tex", 6, "LaTeX Error: Environment foo undefined."}}},
      {"runaway text is not counted",
       "(./main.tex (./a.tex)\nRunaway argument?\n{text (open \n"
       "! Paragraph ended before \\textbf was complete.\nl.8 \n\n",
       {{"./main.tex", 8, "Paragraph ended before \\textbf was complete."}}},
      {"box contents are not counted",
       "(./main.tex\nOverfull \\hbox (3.0pt too wide) in paragraph at lines 2--3\n"
       "[]\\OT1/cmr/m/n/10 text ( more|\n\n! Undefined control sequence.\nl.4 \\foo\n\n",
       {{"./main.tex", 4, "Undefined control sequence."}}},
      {"the prompt ends the error, and what follows counts again",
       "(./main.tex (./a.tex\n! Undefined control sequence.\nl.2 \\foo\n        \n? \n)\n"
       "! Undefined control sequence.\nl.9 \\bar\n         \n? x\n",
       {{"./a.tex", 2, "Undefined control sequence."},
        {"./main.tex", 9, "Undefined control sequence."}}},
      {"-file-line-error names the file itself, whatever the nesting says",
       "(./main.tex (\n./chap.tex:12: Undefined control sequence.\nl.12 \\foo\n\n",
       {{"./chap.tex", 12, "Undefined control sequence."}}},
      {"nesting deeper than kept still closes in step",
       "(./main.tex " + deep + "\n! Undefined control sequence.\nl.3 \\foo\n\n",
       {{"./main.tex", 3, "Undefined control sequence."}}},
      {"an error at the bottom of the nesting names no file",
       "(./main.tex " + deep.substr(0, deep.find(')')) +
           "\n! Undefined control sequence.\n"
           "l.3 \\foo\n\n",
       {{"", 3, "Undefined control sequence."}}},
      {"CR LF line ends",
       "(./main.tex\r\n! Undefined control sequence.\r\nl.3 \\foo\r\n\r\n",
       {{"./main.tex", 3, "Undefined control sequence."}}},
      {"a log that ends inside an error still gives it",
       "(./main.tex\n! Undefined control sequence.\n<argument> \\foo",
       {{"./main.tex", 0, "Undefined control sequence."}}},
      {"text that only looks like an error's place is none",
       "(./main.tex\nChapter 1: intro\nl.12 is a label\nsee main.tex: 3: nothing\n"
       "<argument> ./x.tex:3: y\n)\n!  ==> Fatal error occurred, no output PDF file produced!\n",
       {}},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectErrors(c.log, c.errors);
  }
}

TEST(TexLogReader, LongMessagesAndNumbersAreCut) {
  // Longer than a message may be, so the end must be cut off; kTexLogMessageSize - 1 characters
  // stay.
  const std::string message(300, 'm');
  const std::vector<Found> found =
      ReadLog("(./main.tex\n! " + message + "\nl.99999999999 \\foo\n\n", 1000);
  // Stops here when nothing was found, before found[0] is touched.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].message, message.substr(0, kTexLogMessageSize - 1));
  // 99999999999 does not fit in 32 bits; the number stays at the largest value and does not wrap
  // round to a wrong line.
  EXPECT_EQ(found[0].line, UINT32_MAX);
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

// Both callbacks get the same context pointer, so one object takes warnings and errors, each into
// its own list.
struct Warned {
  std::vector<Found> warnings;
  std::vector<Found> errors;
  bool rerun = false;
};

Warned ReadWarnings(std::string_view log, std::size_t piece) {
  Warned warned;
  // The callback for warnings is a further argument after the context; ReadLog does without it and
  // gets errors only.
  TexLogReader reader(
      [](void* context, const TexLogError& error) {
        static_cast<Warned*>(context)->errors.push_back(
            Found{error.file, error.line, error.message});
      },
      &warned,
      [](void* context, const TexLogError& warning) {
        static_cast<Warned*>(context)->warnings.push_back(
            Found{warning.file, warning.line, warning.message});
      });
  for (std::size_t at = 0; at < log.size(); at += piece) {
    const std::string_view part = log.substr(at, piece);
    reader.Feed(part.data(), part.size());
  }
  reader.Finish();
  // Asked only after Finish, when the whole log has been taken in.
  warned.rerun = reader.RerunNeeded();
  return warned;
}

TEST(TexLogReader, WarningsWithTheirPlaceAndTheCallForAnotherRun) {
  struct Case {
    const char* what;
    std::string log;
    std::vector<Found> warnings;
    bool rerun;
  };
  const Case cases[] = {
      {"LaTeX's, in the file open then",
       "(./main.tex (./ch.tex\n\nLaTeX Warning: Citation `k' on page 1 undefined on input line "
       "7.\n\n) )\n",
       {{"./ch.tex", 7, "Citation `k' on page 1 undefined"}},
       false},
      {"a package's over three lines",
       "(./main.tex\nPackage natbib Warning: Citation `z' on page 2 undefined on\n"
       "(natbib)                input line 12.\n\n)\n",
       {{"./main.tex", 12, "Citation `z' on page 2 undefined"}},
       false},
      {"LaTeX's continued by blanks, then text",
       "(./a.tex\nLaTeX Warning: You have requested package `x',\n"
       "               but the package provides `y'.\n(./b.tex))\n",
       {{"./a.tex", 0, "You have requested package `x', but the package provides `y'."}},
       false},
      {"a rerun, after the last file closed",
       "(./m.tex)\nLaTeX Warning: Label(s) may have changed. Rerun to get cross-references "
       "right.\n\n",
       {{"./m.tex", 0, "Label(s) may have changed. Rerun to get cross-references right."}},
       true},
      {"a line broken by TeX after 79 characters",
       "(./m.tex\nLaTeX Warning: Reference `a-rather-long-label-name-for-this12' on page 1 "
       "undefi\nned on input line 4.\n\n)\n",
       {{"./m.tex", 4, "Reference `a-rather-long-label-name-for-this12' on page 1 undefined"}},
       false},
      {"a package asks for the rerun on its second line",
       "(./m.tex\nPackage rerunfilecheck Warning: File `m.out' has changed.\n"
       "(rerunfilecheck)                Rerun to get outlines right.\n\n)\n",
       {{"./m.tex", 0, "File `m.out' has changed. Rerun to get outlines right."}},
       true},
      {"boxes, with the first line they name",
       "(./m.tex\nOverfull \\hbox (12.0pt too wide) in paragraph at lines 30--33\n"
       "[]\\OT1/cmr (x\n\nUnderfull \\vbox (badness 10000) has occurred while \\output is "
       "active []\n\nUnderfull \\hbox (badness 1448) detected at line 9\n\n)\n",
       {{"./m.tex", 30, "Overfull \\hbox (12.0pt too wide) in paragraph at lines 30--33"},
        {"./m.tex", 0, "Underfull \\vbox (badness 10000) has occurred while \\output is active []"},
        {"./m.tex", 9, "Underfull \\hbox (badness 1448) detected at line 9"}},
       false},
      {"not a warning",
       "(./m.tex\nMy Warning: nothing\nPackage two words Warning: x\n)\n",
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 1 is written as a size_t because both elements of the list must have the same type for
    // the loop to deduce it.
    for (std::size_t piece : {c.log.size() + 1, std::size_t{1}}) {
      const Warned warned = ReadWarnings(c.log, piece);
      EXPECT_EQ(warned.warnings, c.warnings);
      // None of these logs holds an error, so a warning or box message must not reach the other
      // callback.
      EXPECT_TRUE(warned.errors.empty());
      EXPECT_EQ(warned.rerun, c.rerun);
    }
  }
}

}  // namespace
}  // namespace tools
