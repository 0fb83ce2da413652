/*
 * Checks how a DOS command line is split into words, in two flavours. SplitDosArguments handles
 * quotes, backslashes and blanks and leaves '<' and '>' as ordinary words, while
 * ParseDosCommandLine also takes redirections out of the words and stores their file names.
 * IsWildcard then judges a single DosWord. The cases are tables, and SCOPED_TRACE names the line
 * at fault when one fails.
 */
#include "tools/runner/dos_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tools {
namespace {

std::vector<std::string> Texts(const std::vector<DosWord>& words) {
  std::vector<std::string> texts;
  for (const DosWord& word : words) texts.push_back(word.text);
  return texts;
}

TEST(DosCommandLineTest, SplitsArgumentsAsTheDosRunTimeDoes) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Quotes group text without ending a word, so x"a b"y is the one word "xa by", and an empty pair
  // still makes an empty word. Backslashes are special only before a quote: of three, the first
  // two give one backslash and the third makes the quote a character. Elsewhere, as in
  // C:\TEX\INPUTS, they stay as they are.
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"&lplaing ARTICLE", {"&lplaing", "ARTICLE"}},
      {"  a\tb  ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"a b\"y", {"xa by"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"\\section", {"\\section"}},
      {"C:\\TEX\\INPUTS", {"C:\\TEX\\INPUTS"}},
      {"a\\\\\"b c\"", {"a\\b c"}},  // 2 backslashes + quote: one backslash, quote groups
      {"a\\\"b", {"a\"b"}},          // 1 backslash + quote: a quote character
      {"a\\\\\\\"b", {"a\\\"b"}},    // 3 backslashes + quote
      {"\"unterminated a b", {"unterminated a b"}},
      {"a > b < c >> d", {"a", ">", "b", "<", "c", ">>", "d"}},  // plain programs: no redirections
      {"x f= s=s0 m=lj ", {"x", "f=", "s=s0", "m=lj"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Texts(SplitDosArguments(c.line)), c.words);
  }
}

TEST(DosCommandLineTest, InterpreterLinesKnowRedirectionsAndNothingElse) {
  struct Case {
    const char* line;
    bool ok;
    std::vector<std::string> words;
    const char* input;
    const char* output;
    bool append;
  };
  // A redirection needs no blanks around it, and a quoted '>' is plain text. A line that fails
  // still leaves what was read: "a > > b" returns false, yet has the word "a" and the output "b".
  const Case cases[] = {
      {"GREP -l \"x\" *.TEX > Velkrum.FND",
       true,
       {"GREP", "-l", "x", "*.TEX"},
       "",
       "Velkrum.FND",
       false},
      {"sort <in.txt >>out.txt", true, {"sort"}, "in.txt", "out.txt", true},
      {"a>b", true, {"a"}, "", "b", false},
      {"a \"> b\" c", true, {"a", "> b", "c"}, "", "", false},
      {"a > \"my file\"", true, {"a"}, "", "my file", false},
      {"a > b > c", true, {"a"}, "", "c", false},  // the last one counts
      {"a >", false, {"a"}, "", "", false},
      {"a > > b", false, {"a"}, "", "b", false},
      {"a <", false, {"a"}, "", "", false},
      // A key word with a quote: the rest of the line is one word, and no
      // redirection is left to act on.
      {"GREP -l \"a\"b\" *.TEX > V.FND", true, {"GREP", "-l", "ab *.TEX > V.FND"}, "", "", false},
      // What a shell would act on is text here.
      {"grep \"x; rm -rf /\" $(touch y) `id` | cat & echo",
       true,
       {"grep", "x; rm -rf /", "$(touch", "y)", "`id`", "|", "cat", "&", "echo"},
       "",
       "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Made anew for each line, so no file name or append flag of the case before can carry over.
    DosCommandLine command;
    EXPECT_EQ(ParseDosCommandLine(c.line, &command), c.ok);
    EXPECT_EQ(Texts(command.words), c.words);
    EXPECT_EQ(command.input, c.input);
    EXPECT_EQ(command.output, c.output);
    EXPECT_EQ(command.appendOutput, c.append);
  }
}

TEST(DosCommandLineTest, OnlyUnquotedStarsAndQuestionMarksAreWildcards) {
  struct Case {
    const char* line;
    bool wildcard;
  };
  const Case cases[] = {
      {"*.TEX", true}, {"ch?.tex", true}, {"\"*.TEX\"", false}, {"a\"*\"", false}, {"plain", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The words "*.TEX" with and without quotes have the same text, so the DosWord itself must be
    // passed on: it keeps what the text alone has lost.
    const std::vector<DosWord> words = SplitDosArguments(c.line);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(IsWildcard(words[0]), c.wildcard);
  }
}

}  // namespace
}  // namespace tools
