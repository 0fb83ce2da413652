/*
 * Checks how a tool's command line is put together and that it reads back as meant. The dialogs'
 * settings first become a string of extra options; BuildToolCommandLine then joins the options,
 * that string and the file name, and fills in the cursor's place where the options ask for it. The
 * quoting cases feed the finished line to ParseDosCommandLine, so writer and reader are held to
 * the same rules. A built line belongs to the caller, who frees it with host::MemFree.
 */
#include "tools/tool_command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "host/memory.h"
#include "tools/runner/dos_command_line.h"

namespace tools {
namespace {

TEST(ToolCommandLineTest, ExtraOptionsOfTheThreeDialogs) {
  struct Case {
    const char* what;
    std::string extra;
    const char* expected;
  };
  // One buffer serves the three helpers below. Each copies it into a std::string before returning,
  // so the next call may overwrite it while the table is still being built.
  char out[kExtraOptionsSize];
  const auto previewer = [&](int16_t first, int16_t last, uint8_t orientation) {
    PreviewerExtraOptions(first, last, orientation, out);
    return std::string(out);
  };
  const auto printer = [&](uint16_t copies, int16_t first, int16_t last, uint8_t orientation) {
    PrinterExtraOptions(copies, first, last, orientation, out);
    return std::string(out);
  };
  const auto mfJob = [&](const char* font, const char* sizes, const char* device) {
    MfJobExtraOptions(font, sizes, device, out);
    return std::string(out);
  };
  // A page or orientation of 0 adds nothing, so (2, 0, 1) gives " /b2 /tr1" without /e. Copies
  // differ: 1 is the value left out, and 0 is written as /nf0. MF-Job writes its three fields even
  // when the font is empty.
  const Case cases[] = {
      {"previewer, all 0", previewer(0, 0, 0), ""},
      {"previewer from 2, landscape", previewer(2, 0, 1), " /b2 /tr1"},
      {"previewer negative pages", previewer(-3, -32768, 7), " /b-3 /e-32768 /tr7"},
      {"printer, 1 copy", printer(1, 0, 0, 0), ""},
      {"printer, 3 copies", printer(3, 0, 0, 0), " /nf3"},
      {"printer, 0 copies", printer(0, 0, 0, 0), " /nf0"},
      {"printer, everything", printer(65535, 2, 5, 1), " /nf65535 /b2 /e5 /tr1"},
      {"MF-Job, initial values", mfJob("", "s0", "lj"), " f= s=s0 m=lj"},
      {"MF-Job, full fields", mfJob("cmr10xxxxxxxxxxxxxxx", "s0 s1", "cx"),
       " f=cmr10xxxxxxxxxxxxxxx s=s0 s1 m=cx"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.extra, c.expected) << c.what;
}

// %L and %F: the cursor's line and its text's file, wherever and as often
// as the options have them; the viewer's own %l and %f stay.
TEST(ToolCommandLineTest, TheCursorsPlaceTakesThePlaceOfPercentLAndF) {
  // A value with a blank gets its own quotes unless the placeholder already stands between quotes,
  // as in "%L:%F".
  const struct {
    const char* options;
    ToolPlace place;
    const char* expected;
  } cases[] = {
      {"--synctex-forward %L:1:%F %1.pdf",
       {"/home/ann/thesis/chapters/intro.tex", 12},
       "--synctex-forward 12:1:/home/ann/thesis/chapters/intro.tex thesis.pdf"},
      {"%L %L", {"/a.tex", 7}, "7 7 thesis"},
      {"-f %F", {"/home/ann/My Thesis/a.tex", 3}, "-f \"/home/ann/My Thesis/a.tex\" thesis"},
      {"\"%L:%F\" %1", {"/My Thesis/a.tex", 3}, "\"3:/My Thesis/a.tex\" thesis"},
      {"-editor \"velkrum-en --remote +%l %f\" %1",
       {"/a.tex", 3},
       "-editor \"velkrum-en --remote +%l %f\" thesis"},
      {"%F %1", {"/%1.tex", 5}, "/%1.tex thesis"},  // a value is not read again
      {"%", {"/a.tex", 5}, "% thesis"},
  };
  for (const auto& c : cases) {
    char* line = BuildToolCommandLine(c.options, "", "thesis", c.place);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, c.expected) << c.options;
    host::MemFree(line);
  }
}

TEST(ToolCommandLineTest, TheNameTakesThePlaceOfTheFirstPercentOneOrFollowsABlank) {
  struct Case {
    const char* options;
    const char* extra;
    const char* name;
    const char* expected;
  };
  // The blank before an appended name is written even when options and name are both empty, which
  // leaves " ". The search for %1 covers options and extra together, so "%" followed by "1"
  // counts.
  const Case cases[] = {
      {"&lplaing", "", "ARTICLE", "&lplaing ARTICLE"},
      {"dviscr @lj.cnf /o3 /pt /h11.5 /ocr=1 /fl=-1 /fb", " /b2 /tr1", "ARTICLE",
       "dviscr @lj.cnf /o3 /pt /h11.5 /ocr=1 /fl=-1 /fb /b2 /tr1 ARTICLE"},
      {"x", " f= s=s0 m=lj", "", "x f= s=s0 m=lj "},
      {"", "", "", " "},
      {"", "", "Noname", " Noname"},
      {"-a %1 -b", "", "ARTICLE.TEX", "-a ARTICLE.TEX -b"},
      {"%1", " /b2", "paper", "paper /b2"},
      {"%1 and %1", "", "A", "A and %1"},
      {"-x%1", "", "", "-x"},
      {"%", "1", "longer-name", "longer-name"},  // "%1" may be made by the extra options
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    char* line = BuildToolCommandLine(c.options, c.extra, c.name);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, c.expected);
    host::MemFree(line);
  }
}

TEST(ToolCommandLineTest, ANameIsReadBackAsOneLiteralWordWhateverItHolds) {
  struct Case {
    const char* options;
    const char* name;
    const char* expected;
    std::size_t words;  // as the interpreter reads "tool LINE"; the name among them
    const char* output;
  };
  const Case cases[] = {
      {"-x", "sp ace", "-x \"sp ace\"", 3, ""},
      {"/c tool %1 > log", "r>target", "/c tool \"r>target\" > log", 4, "log"},
      {"/c tool %1", "in<put", "/c tool \"in<put\"", 4, ""},
      {"%1", "say \"hi\"", "\"say \\\"hi\\\"\"", 2, ""},
      {"%1", "a*.tex", "\"a*.tex\"", 2, ""},
      {"%1", "what?", "\"what?\"", 2, ""},
      {"%1", "tab\there", "\"tab\there\"", 2, ""},
      {"%1", "dir\\ x\\", "\"dir\\ x\\\\\"", 2, ""},  // the closing quote stays one
      {"%1", "q\\\"", "\"q\\\\\\\"\"", 2, ""},
      // Already in quotes: no doubled quotes, only what ends them escaped.
      {"-a \"%1\" -b", "sp ace", "-a \"sp ace\" -b", 4, ""},
      {"\"%1\"", "say \"hi\"", "\"say \\\"hi\\\"\"", 2, ""},
      {"\"%1\"", "end\\", "\"end\\\\\"", 2, ""},
      {"-v \"x\"", "sp ace", "-v \"x\" \"sp ace\"", 4, ""},
      {"\\\"%1", "sp ace", "\\\"\"sp ace\"", 2, ""},  // an escaped quote opens nothing
      // Nothing to protect: as it was.
      {"%1", "dir\\", "dir\\", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " / " + c.name);
    char* line = BuildToolCommandLine(c.options, "", c.name);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, c.expected);
    DosCommandLine command;
    EXPECT_TRUE(ParseDosCommandLine(std::string("tool ") + line, &command));
    EXPECT_EQ(command.words.size(), c.words);
    EXPECT_EQ(command.output, c.output);
    EXPECT_TRUE(command.input.empty());
    int found = 0;
    for (const DosWord& word : command.words) {
      // A substring is enough: after an escaped quote the word read back has that quote in front
      // of the name, so it holds the name without being equal to it.
      if (word.text.find(c.name) == std::string::npos) continue;
      ++found;
      // The text may still contain a star, as in a*.tex; having come from quotes, it must not be
      // taken for a pattern.
      EXPECT_FALSE(IsWildcard(word));
    }
    EXPECT_EQ(found, 1);
    host::MemFree(line);
  }
}

TEST(ToolCommandLineTest, NoMemoryGivesNoLine) {
  // The first allocation from here on fails. The check is an EXPECT, so the call with 0 is reached
  // either way and later tests allocate normally.
  host::MemFailAt(1);
  EXPECT_EQ(BuildToolCommandLine("&lplaing", "", "ARTICLE"), nullptr);
  host::MemFailAt(0);
}

}  // namespace
}  // namespace tools
