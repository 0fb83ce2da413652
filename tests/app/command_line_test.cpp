/*
 * Table-driven tests that turn program arguments into open texts, with a scratch directory for the
 * files and a headless screen for the messages. Two tests call the conversion helpers directly;
 * the others pass each row through Run, which calls ProcessCommandLine on the fixture's ring and
 * settings. The results come back on two paths: the ring is walked for names, sizes and cursors,
 * while a callback stores the screen whenever the program has run out of keys. Rows of one test
 * share the ring, the settings and the stored screens, so each loop clears what its rows can
 * change before the next one runs.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/window_ring.h"
#include "config_test_support.h"
#include "lang/edition.h"
#include "tests/support/key_strokes.h"
#include "ui/key_names.h"
#include "ui/resource_set.h"

namespace app {
namespace {

using testsupport::Stroke;

using testing::ConfigTest;
using testing::WriteFile;

TEST(DefaultExtension, IsTheMasksLastExtensionWithoutWildcards) {
  // maskAfter is there because the function also writes to its mask: "*" has no dot after the last
  // backslash and comes back as "*.", while "*.*" has one and stays as it is.
  const struct {
    const char* mask;
    const char* extension;
    const char* maskAfter;
  } cases[] = {
      {"*.TEX", "TEX", "*.TEX"},
      {"C:\\TEX\\*.STY", "STY", "C:\\TEX\\*.STY"},
      {"*.*", "", "*.*"},
      {"*.C?", "", "*.C?"},
      {"C:\\A.B\\*", "", "C:\\A.B\\*."},  // the dot of a directory does
                                          // not count
      {"*", "", "*."},
  };
  for (const auto& c : cases) {
    char mask[kOptionsPathSize];
    std::strcpy(mask, c.mask);
    // Filled beforehand so that the rows expecting "" prove the buffer is written even when the
    // mask yields no extension.
    char extension[kExtensionRoom] = "junk";
    DefaultExtension(mask, extension);
    EXPECT_STREQ(extension, c.extension) << c.mask;
    EXPECT_STREQ(mask, c.maskAfter) << c.mask;
  }
}

TEST(RowLimitValue, WeighsEveryCharacterByItsPowerOfTen) {
  // A letter counts on from 9, so "1A" is 1 * 10 + 10 = 20. The sum wraps at 65536, which turns
  // 70000 into 4464 and 65536 into 0, the same value as an empty text.
  const struct {
    const char* text;
    uint16_t value;
  } cases[] = {
      {"500", 500}, {"", 0},      {"0", 0},        {"A", 10},
      {"1A", 20},   {"65536", 0}, {"70000", 4464},  // 16 bits
  };
  for (const auto& c : cases) EXPECT_EQ(RowLimitValue(c.text), c.value) << '"' << c.text << '"';
}

// Every text may grow to editor::kMaxCapacity lines; the row limit in
// force when it was opened is the first size of its line table (at most
// editor::kFirstTableSize), which a text of a few lines keeps.
struct OpenedText {
  std::string name;
  uint16_t tableSize;
  // A line end at the end of a file begins one more, empty line: "a\r\n" counts 2, "b" counts 1,
  // and a new file counts 1.
  uint16_t lineCount;
};

struct CommandLineCase {
  const char* title;
  std::vector<std::string> arguments;  // after the program's name
  std::vector<OpenedText> texts;       // in ring order from the first opened
  std::vector<std::string> messages;   // shown one after the other
  // Rows that leave this out get "*.TEX", so a bare "A" opens A.TEX.
  const char* mask = "*.TEX";
};

class CommandLineTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    ASSERT_TRUE(ui::PushMemorySource(lang::MainSet()));
    WriteFile("A.TEX", "a\r\n");
    WriteFile("B.TEX", "b");
    WriteFile("A.DOC", "doc");
    WriteFile("REPORT.TEX", "one\r\ntwo");
    WriteFile("REPORT.DOC", "report");
    WriteFile("FOUR.TEX", "1\r\n2\r\n3\r\n4");
    WriteFile("README", "r\n");
    // B exists beside B.TEX so that the argument "B" has two candidates; the name of the opened
    // text tells which one was taken.
    WriteFile("B", "not B.TEX");
    // Differs from the test defaults in the mask *.DOC and the row limit 40, the two values by
    // which the /C row recognizes that this file was read.
    WriteFile("other.cfg",
              "%\n%\nCOMMAND.COM\n/c\n*.TEX\nV.FND\n0\nT.DAT\nM.DAT\n*.DOC\n40,0,8,8\n");
    // A message box waits for a key with none queued, which brings control here: its screen is
    // kept and Enter closes it. The tenth screen gets no Enter, so a box that keeps returning is
    // not answered forever.
    backend_.OnScriptExhausted([this](host::HeadlessBackend& backend) {
      screens_.push_back(backend.ScreenText());
      if (screens_.size() < 10) backend.Key(Stroke(ui::keys::Enter));
    });
  }
  // The ring is empty here after a full run; this call matters when a failed ASSERT leaves a test
  // in the middle of a row. It comes before the base class frees the settings and shuts the
  // headless PC down.
  void TearDown() override {
    FreeRing(ring_);
    ConfigTest::TearDown();
  }

  // The mask is written for every row, so one row's "*.*" does not reach the next. argv borrows
  // the characters of c.arguments, which must outlive the call.
  void Run(const CommandLineCase& c) {
    std::strcpy(settings_->editor.defaultMask, c.mask);
    std::vector<const char*> argv{"velkrum-en"};
    for (const std::string& argument : c.arguments) argv.push_back(argument.c_str());
    ProcessCommandLine(ring_, *settings_, static_cast<int>(argv.size()), argv.data());
  }

  std::vector<OpenedText> Texts() const {
    std::vector<OpenedText> texts;
    if (ring_.current == nullptr) return texts;
    // The ring is circular and current is the text opened last, so its successor is the first.
    // With a single text that successor is the node itself, hence the test at the end of the loop:
    // a test at the start would visit nothing.
    const RingNode* node = ring_.current->next;
    do {
      const editor::EditWindow& text = *node->text;
      texts.push_back(
          {text.fileName != nullptr ? text.fileName : "(none)", text.allocated, text.lineCount});
      // Checked here rather than in the rows because it must hold for any text, whatever /N said.
      EXPECT_EQ(text.capacity, editor::kMaxCapacity);
      node = node->next;
    } while (node != ring_.current->next);
    return texts;
  }

  WindowRing ring_;
  std::vector<std::string> screens_;
};

TEST_F(CommandLineTest, OptionsAndFilesLeftToRight) {
  // 64 is the default row limit, which a rejected /N leaves in force. With /N3 the four lines of
  // FOUR.TEX do not fit a table of 3, which ends at 6, while the two lines of A.TEX keep it at 3.
  // REPORT under "*.*" gets no extension and matches no file, so it opens new with one line.
  const CommandLineCase cases[] = {
      {"nothing", {}, {}, {}},
      {"/N50", {"/N50", "A"}, {{"A.TEX", 50, 2}}, {}},
      {"-n50", {"-n50", "A"}, {{"A.TEX", 50, 2}}, {}},
      {"/n50", {"/n50", "A"}, {{"A.TEX", 50, 2}}, {}},
      {"/N alone",
       {"/N", "A"},
       {{"A.TEX", 64, 2}},
       {"Invalid maximum row number (parameter /N)."}},
      {"/N0", {"/N0", "A"}, {{"A.TEX", 64, 2}}, {"Invalid maximum row number (parameter /N)."}},
      {"/NA is ten", {"/NA", "A"}, {{"A.TEX", 10, 2}}, {}},
      {"unknown option", {"/X5", "A"}, {{"A.TEX", 64, 2}}, {}},
      {"default extension",
       {"REPORT", "REPORT.DOC"},
       {{"REPORT.TEX", 64, 2}, {"REPORT.DOC", 64, 1}},
       {}},
      {"mask without extension", {"REPORT"}, {{"REPORT.", 64, 1}}, {}, "*.*"},
      {"a file without extension", {"README", "readme"}, {{"README.", 64, 2}, {"readme.", 64, 2}},
       {}},
      {"the default extension before a file without", {"B"}, {{"B.TEX", 64, 1}}, {}},
      {"N affects what follows",
       {"/N50", "A", "/N9", "B"},
       {{"A.TEX", 50, 2}, {"B.TEX", 9, 1}},
       {}},
      {"a new file opens empty without a box",
       {"MISSING", "B"},
       {{"MISSING.TEX", 64, 1}, {"B.TEX", 64, 1}},
       {}},
      {"a name in a folder that does not exist says so",
       {"NODIR/MISSING", "B"},
       {{"NODIR\\MISSING.TEX", 64, 1}, {"B.TEX", 64, 1}},
       {"File not found."}},
      {"the row limit limits no text",
       {"/N3", "FOUR", "A"},
       {{"FOUR.TEX", 6, 4}, {"A.TEX", 3, 2}},
       {}},
      {"C replaces rows and extension", {"/N50", "/Cother.cfg", "A"}, {{"A.DOC", 40, 1}}, {}},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.title);
    screens_.clear();
    Run(c);
    const std::vector<OpenedText> texts = Texts();
    // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(texts.size(), c.texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].name, c.texts[i].name);
      EXPECT_EQ(texts[i].tableSize, c.texts[i].tableSize) << texts[i].name;
      EXPECT_EQ(texts[i].lineCount, c.texts[i].lineCount) << texts[i].name;
    }
    // Equal counts also prove that no unexpected box appeared, which matters for the rows that
    // list no message.
    ASSERT_EQ(screens_.size(), c.messages.size());
    for (size_t i = 0; i < screens_.size(); ++i) {
      EXPECT_NE(screens_[i].find(c.messages[i]), std::string::npos) << screens_[i];
    }
    // Opening texts must leave the files on disk as they were.
    EXPECT_EQ(testing::ReadFile("REPORT.DOC"), "report");
    FreeRing(ring_);
    // /N and /C change the settings themselves; without this the /N50 row would hand its 50 to the
    // rows after it.
    SetSettingsDefaults(*settings_);
  }
}

// +LINE and +LINE:COLUMN before a file put its cursor there (lines and
// columns from 1 there, from 0 in the text); no argument that begins with
// '+' is a file.
TEST_F(CommandLineTest, PlacesPutTheNextFilesCursor) {
  struct Cursor {
    std::string name;
    uint16_t line;
    uint16_t column;
  };
  const struct {
    const char* title;
    std::vector<std::string> arguments;
    std::vector<Cursor> cursors;  // in ring order from the first opened
    std::vector<std::string> messages;
  } cases[] = {
      {"a line", {"+3", "FOUR"}, {{"FOUR.TEX", 2, 0}}, {}},
      {"a line and a column", {"+2:5", "FOUR"}, {{"FOUR.TEX", 1, 4}}, {}},
      {"past the end: the last line", {"+99", "FOUR"}, {{"FOUR.TEX", 3, 0}}, {}},
      {"far past the end", {"+999999999", "FOUR"}, {{"FOUR.TEX", 3, 0}}, {}},
      {"for the next file only", {"+3", "FOUR", "A"}, {{"FOUR.TEX", 2, 0}, {"A.TEX", 0, 0}}, {}},
      {"the last of two", {"+2", "+4", "FOUR"}, {{"FOUR.TEX", 3, 0}}, {}},
      {"each file its own", {"+2", "FOUR", "+2", "A"}, {{"FOUR.TEX", 1, 0}, {"A.TEX", 1, 0}}, {}},
      {"a new file starts empty, and the next is not placed",
       {"+5", "NEW", "FOUR"},
       {{"NEW.TEX", 0, 0}, {"FOUR.TEX", 0, 0}},
       {}},
      {"after the files: nothing", {"FOUR", "+3"}, {{"FOUR.TEX", 0, 0}}, {}},
      {"line 0", {"+0", "FOUR"}, {{"FOUR.TEX", 0, 0}}, {"Invalid row number."}},
      {"no number", {"+", "FOUR"}, {{"FOUR.TEX", 0, 0}}, {"Invalid row number."}},
      {"letters", {"+x", "FOUR"}, {{"FOUR.TEX", 0, 0}}, {"Invalid row number."}},
      {"column 0: the line still counts",
       {"+3:0", "FOUR"},
       {{"FOUR.TEX", 2, 0}},
       {"Invalid column number."}},
      {"a bad line: the column still counts",
       {"+x:3", "FOUR"},
       {{"FOUR.TEX", 0, 2}},
       {"Invalid row number."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    screens_.clear();
    // Only the arguments matter to Run; the expected texts and messages stay empty because this
    // test compares cursors itself.
    Run({c.title, c.arguments, {}, {}});
    std::vector<Cursor> cursors;
    if (ring_.current != nullptr) {
      const RingNode* node = ring_.current->next;
      do {
        editor::EditWindow& text = *node->text;
        // Copies the name, so the list stays valid after FreeRing. Each row here opens named
        // files; a null fileName could not be made into a string.
        cursors.push_back({text.fileName, text.cursor().line, text.cursor().column});
        node = node->next;
      } while (node != ring_.current->next);
    }
    ASSERT_EQ(cursors.size(), c.cursors.size());
    for (size_t i = 0; i < cursors.size(); ++i) {
      EXPECT_EQ(cursors[i].name, c.cursors[i].name);
      EXPECT_EQ(cursors[i].line, c.cursors[i].line) << cursors[i].name;
      EXPECT_EQ(cursors[i].column, c.cursors[i].column) << cursors[i].name;
    }
    ASSERT_EQ(screens_.size(), c.messages.size());
    for (size_t i = 0; i < screens_.size(); ++i) {
      EXPECT_NE(screens_[i].find(c.messages[i]), std::string::npos) << screens_[i];
    }
    // The settings need no reset here, as these rows hold only places and file names.
    FreeRing(ring_);
  }
}

}  // namespace
}  // namespace app
