// A program that ends in the middle of a safe write (a request to end that
// could wait no longer) must leave neither a half-written file nor any
// change to the file it was replacing.
#include "host/unfinished_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/dos.h"
#include "host/dos_safe_write.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr int kEndedStatus = 3;

// Writes part of the content, then ends as the end that cannot wait does.
bool WriteHalfAndEnd(std::FILE* file, const void*) {
  std::fputs("half of the text", file);
  std::fflush(file);
  RemoveUnfinishedFile();
  _exit(kEndedStatus);
}

TEST(UnfinishedFileTest, AnEndInTheMiddleOfASafeWriteLeavesNothingHalfWritten) {
  const struct {
    const char* what;
    SafeWriteResult (*write)();
  } cases[] = {
      {"a new file", [] { return DosWriteNewFile("copy.tex", WriteHalfAndEnd, nullptr); }},
      {"a file replaced",
       [] { return DosWriteFileSafely("text.tex", WriteHalfAndEnd, nullptr, "text.bak"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DosInit();
    const testsupport::ScratchDirectory scratch("velkrum-unfinished", {});
    testsupport::WriteFile("text.tex", "on disk");
    EXPECT_EXIT(static_cast<void>(c.write()), ::testing::ExitedWithCode(kEndedStatus), "");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"text.tex"});
    EXPECT_EQ(testsupport::ReadFile("text.tex"), "on disk");
  }
}

}  // namespace
}  // namespace host
