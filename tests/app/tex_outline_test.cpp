/*
 * Checks the scan of a TeX document for headings, labels and bibliography files, the recognition
 * of a reference being typed, and the reading of BibTeX entries. The outline tests feed
 * ScanDocument from a map of file names to lines, so no disk is involved; the other two pass text
 * straight to ReferenceAt and BibEntries.
 */
#include "app/tex_outline.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/bib_keys.h"

namespace app {
namespace {

using Files = std::map<std::string, std::vector<std::string>>;

// The lookup is exact, so a file is found only if the scan asks for it by the full name used as
// key; false stands for a file that can't be read.
DocumentScan Scan(const Files& files, const std::string& main) {
  return ScanDocument(main, [&files](const std::string& file, std::vector<std::string>& lines) {
    const auto found = files.find(file);
    if (found == files.end()) return false;
    lines = found->second;
    return true;
  });
}

// Puts an entry on one line, such as "5 C:\THESIS\method.tex:3 b in B" for a label below the
// heading B.
std::string Describe(const OutlineEntry& e) {
  return std::to_string(e.level) + " " + e.file + ":" + std::to_string(e.line) + " " + e.text +
         (e.section.empty() ? "" : " in " + e.section);
}

// Entries come in reading order, with an included file's entries at the place of its first
// include; later includes of intro add nothing and the missing chapter is passed over. Levels run
// from 0 for a part to 4 for a subsubsection, and 5 is a label. In the last line of intro, \%
// doesn't start a comment, so x is kept, while y after the bare % is dropped.
TEST(TexOutline, ThreeFilesWithAnIncludeInASubfolder) {
  const Files files = {
      {"C:\\THESIS\\MAIN.TEX",
       {R"(\documentclass{book} % \chapter{not this})", R"(\begin{document})", R"(\part{Theory})",
        R"(\include{chapters/intro})", R"(\input{method.tex})", R"(\include{chapters/missing})",
        R"(\bibliography{refs,more/other})", R"(\include{chapters/intro})"}},
      {"C:\\THESIS\\chapters\\intro.tex",
       {R"(\chapter[Short]{Intro {\em duction}}\label{ch:intro})", R"(\section*{Aim})",
        R"(text \label{aim} and \% \label{x}% \label{y})"}},
      {"C:\\THESIS\\method.tex",
       {R"(\section{Method})", R"(\subsection{A})", R"(\subsubsection{B}\label{b})",
        R"(\input chapters/intro )"}},
  };
  const DocumentScan scan = Scan(files, "C:\\THESIS\\MAIN.TEX");
  std::vector<std::string> got;
  for (const OutlineEntry& e : scan.entries) got.push_back(Describe(e));
  const std::vector<std::string> expected = {
      "0 C:\\THESIS\\MAIN.TEX:3 Theory",
      "1 C:\\THESIS\\chapters\\intro.tex:1 Intro {\\em duction}",
      "5 C:\\THESIS\\chapters\\intro.tex:1 ch:intro in Intro {\\em duction}",
      "2 C:\\THESIS\\chapters\\intro.tex:2 Aim",
      "5 C:\\THESIS\\chapters\\intro.tex:3 aim in Aim",
      "5 C:\\THESIS\\chapters\\intro.tex:3 x in Aim",
      "2 C:\\THESIS\\method.tex:1 Method",
      "3 C:\\THESIS\\method.tex:2 A",
      "4 C:\\THESIS\\method.tex:3 B",
      "5 C:\\THESIS\\method.tex:3 b in B",
  };
  EXPECT_EQ(got, expected);
  // The list is split at the comma, and each name gets the main file's folder and .bib.
  EXPECT_EQ(scan.bibFiles,
            (std::vector<std::string>{"C:\\THESIS\\refs.bib", "C:\\THESIS\\more\\other.bib"}));
}

TEST(TexOutline, ADocumentThatIncludesItselfEnds) {
  const Files files = {{"A.TEX", {R"(\input{a.tex}\input{A}\section{S})"}}};
  const DocumentScan scan = Scan(files, "A.TEX");
  ASSERT_EQ(scan.entries.size(), 1u);
  EXPECT_EQ(scan.entries[0].text, "S");
}

TEST(TexOutline, ReferenceAtTheCursor) {
  struct Case {
    const char* before;
    ReferenceKind kind;
    const char* typed;
  };
  // The typed part starts after the last comma, without blanks: "\cref{a, b" gives "b". A closed
  // brace or a trailing backslash means no reference.
  const Case cases[] = {
      {R"(see \ref{)", ReferenceKind::kLabel, ""},
      {R"(see \eqref{eq:)", ReferenceKind::kLabel, "eq:"},
      {R"(\cref{a, b)", ReferenceKind::kLabel, "b"},
      {R"(\cite{)", ReferenceKind::kCitation, ""},
      {R"(\citep[p.~4][see]{knu)", ReferenceKind::kCitation, "knu"},
      {R"(\textcite*{a,)", ReferenceKind::kCitation, ""},
      {R"(\ref{a} and )", ReferenceKind::kNone, ""},
      {R"(\section{)", ReferenceKind::kNone, ""},
      {R"(\ref{a\)", ReferenceKind::kNone, ""},
      {R"({)", ReferenceKind::kNone, ""},
  };
  for (const Case& c : cases) {
    // The marker shows that an expected empty string was really set by the call.
    std::string typed = "?";
    EXPECT_EQ(ReferenceAt(c.before, typed), c.kind) << c.before;
    if (c.kind != ReferenceKind::kNone) {
      EXPECT_EQ(typed, c.typed) << c.before;
    }
  }
}

TEST(BibKeys, EntriesWithStringsBracesQuotesAndADamagedOne) {
  const char* bib = R"(Anything before the first entry is a comment.
@String{ tug = "TeX Users Group" }
@comment{ @book{hidden, title={no}} }
@Book{knuth84,
  author    = {Donald E. Knuth},
  title     = {The {\TeX}book},
  publisher = tug # " and more",
  year      = 1984,
}
@article{broken,
  author = {Nobody,
  title = {Never closed
@article{lamport94,
  author = "Leslie {L}amport",
  title = "{LaTeX}: a {"}document{"} system",
  date = {1994-05-01}
}
@misc(paren, title = tug, year = "2001")
)";
  // The unclosed brace in broken costs only that entry, as reading resumes at lamport94; the book
  // inside @comment isn't listed either.
  const std::vector<BibEntry> entries = BibEntries(bib);
  struct Expected {
    const char* key;
    const char* author;
    const char* year;
    const char* title;
  };
  // Grouping braces are removed, the year can come from the date field, and the bare word tug is
  // replaced by its @String text.
  const Expected expected[] = {
      {"knuth84", "Donald E. Knuth", "1984", "The \\TeXbook"},
      {"lamport94", "Leslie Lamport", "1994", "LaTeX: a \"document\" system"},
      {"paren", "", "2001", "TeX Users Group"},
  };
  // Must stop the test on a mismatch, because the loop uses the index on both lists.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].key);
    EXPECT_EQ(entries[i].author, expected[i].author) << expected[i].key;
    EXPECT_EQ(entries[i].year, expected[i].year) << expected[i].key;
    EXPECT_EQ(entries[i].title, expected[i].title) << expected[i].key;
  }
}

}  // namespace
}  // namespace app
