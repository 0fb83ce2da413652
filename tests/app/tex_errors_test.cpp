#include "app/tex_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ring_test_support.h"

namespace app {
namespace {

using testing::RingTest;
using testing::WriteFile;
namespace fs = std::filesystem;

class TexErrorsTest : public RingTest {
 protected:
  // The list is large; the tests keep it off the stack.
  std::unique_ptr<TexErrorList> list_ = std::make_unique<TexErrorList>();
};

// An error as TeX logs it in the background: message, place, the rest of
// the line, (no) help, an empty line.
std::string Error(const std::string& message, int line) {
  return "! " + message + "\nl." + std::to_string(line) + " \\foo\n        \n\n";
}

TEST_F(TexErrorsTest, NamesAreFullDosNamesAndMessagesCodePage437) {
  fs::create_directories(root_ / "work" / "sub");
  const std::string absolute = (root_ / "lib" / "style.sty").string();
  // TeX wrote the log beside the file it ran on, in its own case.
  WriteFile("paper.log", "(./paper.tex (./sub/part.tex\n" +
                             Error("Caf\xC3\xA4 \xE2\x86\x92 \xE4", 4) + ")\n(" + absolute + "\n" +
                             Error("In the style.", 9) + "))\n" + Error("After the end.", 0));
  ReadTexErrors(*list_, "PAPER.TEX");
  ASSERT_EQ(list_->count, 3);
  EXPECT_TRUE(list_->read);
  EXPECT_EQ(list_->next, 0);
  const struct {
    std::string file;
    uint16_t line;
    std::string message;
  } expected[] = {
      // ä is 0x84 in code page 437; → has no glyph there; a byte that is no
      // UTF-8 stays as it is.
      {InWork("sub\\part.tex"), 4, "Caf\x84 ? \xE4"},
      {testing::DosName(absolute), 9, "In the style."},
      {InWork("paper.tex"), 0, "After the end."},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list_->entries[i].file, expected[i].file);
    EXPECT_EQ(list_->entries[i].line, expected[i].line);
    EXPECT_EQ(list_->entries[i].message, expected[i].message);
  }
}

TEST_F(TexErrorsTest, AMissingLogGivesNoErrorsAndAFullOneKeepsTheFirstHundred) {
  list_->count = 5;
  ReadTexErrors(*list_, "NONE.TEX");
  EXPECT_EQ(list_->count, 0);
  EXPECT_TRUE(list_->read);

  std::string log = "(./many.tex\n";
  for (int i = 1; i <= kMaxTexErrors + 5; ++i) log += Error("E" + std::to_string(i), i);
  WriteFile("MANY.LOG", log);
  ReadTexErrors(*list_, "MANY.TEX");
  ASSERT_EQ(list_->count, kMaxTexErrors);
  EXPECT_STREQ(list_->entries[kMaxTexErrors - 1].message, "E100");
}

TEST_F(TexErrorsTest, AnErrorInAMissingFileIsReportedAndTheWalkGoesOn) {
  WriteFile("main.tex", "one\ntwo\nthree\n");
  WriteFile("main.log",
            "(./main.tex (./gone.tex\n" + Error("Lost.", 1) + ")\n" + Error("Found.", 2) + ")\n");
  Open(InWork("main.tex").c_str());
  ASSERT_EQ(LoadByName(*CurrentText(ring_)), 1);
  Answer({testing::Stroke(ui::keys::Enter)});  // "File not found."
  EXPECT_EQ(GoToNextTexError(*list_, ring_, nullptr, 100), nullptr);
  EXPECT_TRUE(Shown("File not found."));
  EXPECT_EQ(Names(), (std::vector<std::string>{InWork("main.tex")}));

  const TexErrorEntry* found = GoToNextTexError(*list_, ring_, nullptr, 100);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->message, "Found.");
  EXPECT_EQ(CurrentText(ring_)->cursor(), (editor::TextPosition{0, 1}));
}

}  // namespace
}  // namespace app
