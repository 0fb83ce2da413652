/*
 * Ends the program from outside in a child process and checks the copies it leaves of modified
 * texts, then checks that a later start names such copies. The fixture registers a hook that
 * copies its own ring, and a request to end made on the backend takes effect once the program
 * waits for a key. The child shares the disk but not the memory, so the parent judges by the files
 * and still holds its texts afterwards. The other tests build copy names directly or plant files
 * by hand to settle which names count as copies.
 */
#include "app/emergency_copies.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/file_commands.h"
#include "host/dos_names.h"
#include "host/pc.h"
#include "ring_test_support.h"
#include "ui/controls/file_select.h"
#include "ui/message_box.h"

namespace app {
namespace {

using testing::DosName;
using testing::ReadFile;
using testing::RingTest;
using testing::WriteFile;
namespace fs = std::filesystem;

// The end hook is a plain function; it copies the ring of the test running.
const WindowRing* g_ring = nullptr;
void CopyTheRing() {
  WriteEmergencyCopies(*g_ring);
}

// The hook takes no argument, so the fixture lends it the ring through g_ring for as long as the
// hook is registered.
class EmergencyCopiesTest : public RingTest {
 protected:
  void SetUp() override {
    RingTest::SetUp();
    // Set before the hook is registered, because the hook dereferences the pointer without a
    // check.
    g_ring = &ring_;
    host::PcSetEndHook(CopyTheRing);
  }
  void TearDown() override {
    // The hook goes first, so that it cannot run on a ring the base class is taking down.
    host::PcSetEndHook(nullptr);
    RingTest::TearDown();
  }
};

// Each way the program waits for a key: the request to end is answered
// there, in the program's own flow.
void WaitInMessageBox() { ui::ReportError(ui::kErrorFileNotFound); }
void WaitInFileDialog() {
  char* name = nullptr;
  ui::FileSelectDialog(&name, "Load");
}
void WaitForAKey() { host::BiosReadKey(); }

TEST_F(EmergencyCopiesTest, AnEndFromOutsideCopiesEveryModifiedTextWhereverTheProgramWaits) {
  const struct {
    const char* what;
    int signal;
    void (*wait)();
  } cases[] = {
      {"hang-up while a message box waits", SIGHUP, WaitInMessageBox},
      {"SIGTERM while the file dialog waits", SIGTERM, WaitInFileDialog},
      {"SIGQUIT while the editor waits for a key", SIGQUIT, WaitForAKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies left by the previous signal would push the numbers up, so each pass starts afresh.
    // This deletes the working directory itself, which must be entered again before the relative
    // names below mean anything.
    fs::remove_all(root_ / "work");
    fs::create_directories(root_ / "work" / "paper");
    fs::current_path(root_ / "work");
    WriteFile("paper/ch1.tex", "on disk");
    WriteFile("paper/ch2.tex", "on disk");
    WriteFile("paper/ch2.tex.save", "an older copy");
    WriteFile("paper/ch2.tex.save.1", "an older copy");
    WriteFile("paper/ch3.tex", "on disk");
    Open("PAPER\\CH1.TEX", {"first chapter", "typed"}, true);
    Open("paper\\ch2.tex", {"second"}, true);
    Open("paper\\ch3.tex", {"not changed"}, false);
    Open(nullptr, {"never named"}, true);
    Open("Noname.TEX", {"new"}, true);
    // Its directory is gone: the copy goes to the working directory.
    Open(DosName(root_ / "gone" / "ch4.tex").c_str(), {"fourth"}, true);
    // The request and the wait both belong in the child, since the wait is where the program ends.
    // The exit status is 128 plus the signal's number, so SIGTERM, 15, gives 143.
    EXPECT_EXIT(
        {
          backend_.EndRequest(c.signal);
          c.wait();
        },
        ::testing::ExitedWithCode(128 + c.signal), "");

    // Named after the text's name as it was given.
    EXPECT_EQ(ReadFile("paper/CH1.TEX.save"), "first chapter\ntyped");
    // .save and .save.1 are taken, so the copy gets the first free number, 2, and the older copies
    // keep their contents.
    EXPECT_EQ(ReadFile("paper/ch2.tex.save.2"), "second");
    EXPECT_EQ(ReadFile("paper/ch2.tex.save"), "an older copy");
    EXPECT_FALSE(fs::exists("paper/ch3.tex.save"));
    // A text without a name is copied as Noname.TEX, the same name the next text really has; the
    // second copy must take a number instead of replacing the first.
    EXPECT_EQ(ReadFile("Noname.TEX.save"), "never named");
    EXPECT_EQ(ReadFile("Noname.TEX.save.1"), "new");
    EXPECT_EQ(ReadFile("ch4.tex.save"), "fourth");
    for (const char* name : {"paper/ch1.tex", "paper/ch2.tex", "paper/ch3.tex"}) {
      EXPECT_EQ(ReadFile(name), "on disk") << name;
    }
    // Five files were put there, the three texts and two older copies of ch2.tex; CH1.TEX.save and
    // ch2.tex.save.2 make seven.
    EXPECT_EQ(std::distance(fs::directory_iterator("paper"), fs::directory_iterator()), 7)
        << "nothing but the copies is left behind";
    // The exit happened in the child, so the texts are still open here and would join those of the
    // next pass.
    FreeRing(ring_);
  }
}

// A name the code page cannot show is seen with stand-ins ("bad■FF.tex");
// its copy, and the line that names it, must have the name's own bytes.
TEST_F(EmergencyCopiesTest, TheCopyOfANameTheCodePageCannotShowHasTheNamesOwnBytes) {
  const struct {
    const char* what;
    const char* hostName;
  } cases[] = {
      {"not UTF-8", "bad\xFF.tex"},
      {"a character the code page lacks", "price\xE2\x82\xAC.tex"},
      {"a byte that ends no character", "half\xE2\x82.tex"},
      {"a character the code page has", "caf\xC3\xA9.tex"},
  };
  for (const auto& c : cases) {
    WriteFile(c.hostName, "on disk");
    // Each text holds its own case's description, so a copy that ended up under another file's
    // name would show by its contents.
    Open(host::DosFormOf(c.hostName).c_str(), {c.what}, true);
  }
  EXPECT_EXIT(
      {
        backend_.EndRequest(SIGTERM);
        host::BiosReadKey();
      },
      ::testing::ExitedWithCode(128 + SIGTERM), "");

  // The copies were made by the child, so anything this process remembers of the directory is
  // older than they are.
  host::ForgetDirectoryListings();
  std::string lines;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string copy = std::string(c.hostName) + ".save";
    EXPECT_EQ(ReadFile(copy), c.what);
    TellAboutEmergencyCopy(host::DosFormOf(c.hostName).c_str());
    lines += "velkrum-en: an emergency copy of " + std::string(c.hostName) + " is kept as " + copy +
             "\n";
  }
  EXPECT_EQ(backend_.Diagnostics(), lines);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()),
            2 * std::size(cases))
      << "every copy is named after its own file";
}

TEST_F(EmergencyCopiesTest, CopyNamesFitAPathField) {
  char name[host::kDosPathSize];
  // Without a directory the copy stays beside its text, and number 0 adds no number to the name.
  ASSERT_TRUE(EmergencyCopyName("C:\\paper\\ch1.tex", nullptr, 0, name));
  EXPECT_STREQ(name, "C:\\paper\\ch1.tex.save");
  ASSERT_TRUE(EmergencyCopyName("ch1.tex", "C:\\home\\ann", 12, name));
  EXPECT_STREQ(name, "C:\\home\\ann\\ch1.tex.save.12");
  // A directory that already ends in a separator gets no second one.
  ASSERT_TRUE(EmergencyCopyName("ch1.tex", "/root/", 1, name));
  EXPECT_STREQ(name, "/root/ch1.tex.save.1");
  // The size includes the terminating null. With ".save", five characters, this name just fills
  // the field; ".save.1" is two longer, so the name is refused rather than cut short.
  const std::string longest(host::kDosPathSize - 1 - 5, 'a');
  EXPECT_TRUE(EmergencyCopyName(longest.c_str(), nullptr, 0, name));
  EXPECT_FALSE(EmergencyCopyName(longest.c_str(), nullptr, 1, name));
}

TEST_F(EmergencyCopiesTest, TheNextStartSaysWhereTheLowestNumberedCopyIs) {
  WriteFile("ch1.tex", "on disk");
  WriteFile("ch2.tex", "on disk");
  WriteFile("ch2.tex.save.3", "copy");
  WriteFile("ch4.tex", "on disk");
  WriteFile("CH4.TEX.save.12", "copy");
  WriteFile("ch4.tex.save.5", "copy");
  WriteFile("ch4.tex.save.100", "not a copy's name");
  WriteFile("ch5.tex", "on disk");
  WriteFile("ch5.tex.save.05", "not a copy's name");
  WriteFile("ch5.tex.save.x", "not a copy's name");
  WriteFile("ch6.tex", "on disk");
  WriteFile("ch6.tex.save", "copy");
  WriteFile("ch6.tex.save.1", "copy");
  // Each argument is handled as a start of its own, and the messages add up. ch1.tex has no copy,
  // ch3.tex has no file at all, and ch5.tex has only names with a leading zero or a letter, so
  // none of these three gives a line.
  for (const char* argument : {"ch1.tex", "ch2.tex", "ch3.tex", "ch4.tex", "ch5.tex", "ch6.tex"}) {
    const char* arguments[] = {"velkrum-en", argument};
    ProcessCommandLine(ring_, *settings_, 2, arguments);
  }
  EXPECT_EQ(backend_.Diagnostics(),
            "velkrum-en: an emergency copy of ch2.tex is kept as ch2.tex.save.3\n"
            "velkrum-en: an emergency copy of ch4.tex is kept as ch4.tex.save.5\n"
            "velkrum-en: an emergency copy of ch6.tex is kept as ch6.tex.save\n");
}

// A copy is made under the exact name its file gives it: a name that
// differs in case belongs to some other file.
TEST_F(EmergencyCopiesTest, ACopyIsLookedForUnderItsExactNameOnly) {
  WriteFile("ch1.tex", "on disk");
  WriteFile("CH1.TEX.SAVE", "another file's");
  // Its number is lower than 7, so reporting .save.7 shows that a name in the wrong case is passed
  // over before numbers are compared.
  WriteFile("ch1.tex.SAVE.2", "another file's");
  WriteFile("ch1.tex.save.7", "copy");
  WriteFile("ch2.tex", "on disk");
  WriteFile("Ch2.tex.save", "another file's");
  for (const char* argument : {"ch1.tex", "ch2.tex"}) {
    const char* arguments[] = {"velkrum-en", argument};
    ProcessCommandLine(ring_, *settings_, 2, arguments);
  }
  EXPECT_EQ(backend_.Diagnostics(),
            "velkrum-en: an emergency copy of ch1.tex is kept as ch1.tex.save.7\n");
}

}  // namespace
}  // namespace app
