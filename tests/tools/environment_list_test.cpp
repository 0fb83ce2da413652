/*
 * Checks the reading of an environment file into a null-terminated array of C strings, and its
 * release. Each test writes TEXENV.DAT into a scratch directory, reads it by its bare name and
 * frees the list it gets. A null result means failure; a file that is empty or missing gives a
 * list holding only the terminator.
 */
#include "tools/environment_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/memory.h"
#include "tests/support/scratch_directory.h"

namespace tools {
namespace {

std::vector<std::string> Strings(char** list) {
  std::vector<std::string> strings;
  for (char** entry = list; *entry != nullptr; ++entry) strings.emplace_back(*entry);
  return strings;
}

class EnvironmentListTest : public ::testing::Test {
 protected:
  void Write(const std::string& contents) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the read. Binary mode keeps each "\r\n" as written.
    std::ofstream(scratch_.Root() / "TEXENV.DAT", std::ios::binary) << contents;
  }
  // Makes its directory the working directory, which is why the relative file names below resolve
  // there.
  testsupport::ScratchDirectory scratch_{"velkrum-env", {}};
};

TEST_F(EnvironmentListTest, LinesBecomeStringsAndPlusLinesContinueThem) {
  struct Case {
    const char* file;
    std::vector<std::string> strings;
  };
  // A '+' line joins the string before it even across blank lines: "A=1   ", an empty line, "+x  "
  // and "+y" give "A=1xy". With no string before it, the '+' is kept as text.
  const Case cases[] = {
      {"TEXINPUTS=.;C:\\TEX\\INPUTS\r\n+;C:\\TEX\\MACROS\r\n",
       {"TEXINPUTS=.;C:\\TEX\\INPUTS;C:\\TEX\\MACROS"}},
      {"", {}},
      {"\r\n\r\n   \r\n", {}},
      {"A=1\nB=2\n", {"A=1", "B=2"}},
      {"A=1   \n\n+x  \n+y\nB=2", {"A=1xy", "B=2"}},  // trailing blanks are gone on reading
      {"+FIRST=1\n+more\n", {"+FIRST=1more"}},
      {"\n\n+FIRST=1\n", {"+FIRST=1"}},
      {"A=1\n+\n", {"A=1"}},
      {"HOME=/home/ann\n", {"HOME=/home/ann"}},
      // The child sees the file's bytes: UTF-8 stays UTF-8 (though edited in
      // the code page), and a file of another encoding is taken byte for byte.
      {"TEXINPUTS=./Bücher//\n+:/Übungen\n", {"TEXINPUTS=./Bücher//:/Übungen"}},
      {"TEXINPUTS=./B\xFC" "cher\n", {"TEXINPUTS=./B\xFC" "cher"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file);
    char** list = ReadEnvironmentList("TEXENV.DAT");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Strings(list), c.strings);
    FreeEnvironmentList(list);
  }
}

TEST_F(EnvironmentListTest, AMissingFileIsAnEmptyListAndALongOneIsOutOfMemory) {
  char** list = ReadEnvironmentList("MISSING.DAT");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], nullptr);
  FreeEnvironmentList(list);

  std::string lines;
  for (int i = 0; i < 99; ++i) lines += "V" + std::to_string(i) + "=x\n";
  Write(lines);
  list = ReadEnvironmentList("TEXENV.DAT");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Strings(list).size(), 99u);
  FreeEnvironmentList(list);
  // V0 to V98 are the 99 strings that still fit; V99 is the hundredth and makes the whole read
  // fail.
  Write(lines + "V99=x\n");
  EXPECT_EQ(ReadEnvironmentList("TEXENV.DAT"), nullptr);
}

TEST_F(EnvironmentListTest, EveryFailedAllocationGivesNoListAndLeaksNothing) {
  Write("A=1\n+2\nB=3\n");
  // Moves the failure one allocation further each round until the read gets through, so every
  // earlier round must have returned null.
  for (long n = 1;; ++n) {
    host::MemFailAt(n);
    char** list = ReadEnvironmentList("TEXENV.DAT");
    host::MemFailAt(0);
    if (list != nullptr) {
      EXPECT_EQ(Strings(list), (std::vector<std::string>{"A=12", "B=3"}));
      FreeEnvironmentList(list);
      break;
    }
    ASSERT_LT(n, 100) << "the read never succeeds";
  }
}

}  // namespace
}  // namespace tools
