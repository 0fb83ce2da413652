/*
 * Checks when saving stops to ask before it overwrites a file: after a load that kept only part of
 * the bytes, and after the file on disk was changed behind the loaded text. The tests write a
 * file, load and edit it through the fixture, queue keys with Answer and then save, directly or by
 * running a tool. The base fixture records the screen at each wait in screens_ and feeds the
 * queued keys, so Shown tells which question came up. Answers have to be queued before the save,
 * because a wait that finds none is given Esc.
 */
#include "app/replace_questions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_loop.h"
#include "app/file_commands.h"
#include "app/tex_commands.h"
#include "ring_test_support.h"

namespace app {
namespace {

using namespace std::string_literals;
using testing::ReadFile;
using testing::RingTest;
using testing::WriteFile;

const uint16_t kEsc = testsupport::Stroke(ui::keys::Esc);
const uint16_t kEnter = testsupport::Stroke(ui::keys::Enter);
// Of the answers tried here, this is the one that lets the save go on; Esc and Enter both leave
// the file alone.
const uint16_t kSaveAnyway = host::BiosKeystrokeForChar('s', 0);
// Shown after the load and again in the question before the save, so screens_ is cleared between
// the two.
constexpr const char* kPartial = "File was not loaded completely!";
constexpr const char* kChanged = "File was changed by another program!";

std::string Numbered(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class ReplaceQuestionsTest : public RingTest {
 protected:
  // The file must be on disk before this call: Open takes its stamp and sets the name, and
  // LoadByName is handed nothing but the window.
  editor::EditWindow& Loaded(const char* name) {
    editor::EditWindow& text = Open(name);
    LoadByName(text);
    return text;
  }
  void Modify(editor::EditWindow& text) {
    const editor::LineRecord line{5, const_cast<char16_t*>(u"typed")};
    EXPECT_TRUE(editor::ReplaceLine(&text, 0, &line));
    text.flags |= editor::kModifiedFlag;
  }
};

// Crosses the four causes with the three answers; each of the twelve rounds writes the file anew
// and starts with an empty ring.
TEST_F(ReplaceQuestionsTest, APartialLoadSaysSoAndItsFirstSaveAsks) {
  const struct {
    const char* what;
    std::string bytes;
    const char* loadMessage;
  } causes[] = {
      {"more lines than a text holds", Numbered(editor::kMaxCapacity + 1),
       "More lines than Velkrum can hold (65535)."},
      {"a NUL", "ab\0cd\r\nef"s, kPartial},
      {"bytes after a Ctrl-Z",
       "ab\x1a"
       "cd",
       kPartial},
      {"a line split in two", std::string(editor::kMaxLineLength + 1, 'x'), kPartial},
  };
  const struct {
    const char* what;
    uint16_t key;
    bool written;
  } answers[] = {
      {"Esc", kEsc, false},
      {"Enter", kEnter, false},
      {"Save anyway", kSaveAnyway, true},
  };
  for (const auto& cause : causes) {
    for (const auto& answer : answers) {
      SCOPED_TRACE(std::string(cause.what) + ", " + answer.what);
      WriteFile("PART.TEX", cause.bytes);
      editor::EditWindow& text = Loaded("PART.TEX");
      EXPECT_TRUE(Shown(cause.loadMessage));
      // This compares pointers, which works because the rows hold kPartial itself. In the row with
      // too many lines it is false, so the general message must not appear beside the more exact
      // one.
      EXPECT_EQ(Shown(kPartial), cause.loadMessage == kPartial) << "one message per load";
      Modify(text);
      // Drops the load's message, so that kPartial found below can only come from the save's
      // question.
      screens_.clear();
      Answer({answer.key});
      EXPECT_EQ(SaveFile(text, false), answer.written ? 1 : 0);
      EXPECT_TRUE(Shown(kPartial));
      EXPECT_EQ((text.flags & editor::kModifiedFlag) == 0, answer.written);
      if (answer.written) {
        EXPECT_NE(ReadFile("PART.TEX"), cause.bytes);
        // The file is the text's now: the next save asks nothing.
        text.flags |= editor::kModifiedFlag;
        screens_.clear();
        // No answer is queued here; a question would leave a screen behind, which the next line
        // would catch.
        EXPECT_EQ(SaveFile(text, false), 1);
        EXPECT_TRUE(screens_.empty());
      } else {
        EXPECT_EQ(ReadFile("PART.TEX"), cause.bytes);
      }
      // `text` refers into the ring and must not be used after this.
      FreeRing(ring_);
      screens_.clear();
    }
  }
}

TEST_F(ReplaceQuestionsTest, AFileChangedOnDiskIsNotOverwrittenWithoutAQuestion) {
  const struct {
    const char* what;
    bool changeOnDisk;
    bool saveAs;   // choose the same file in the Save dialog
    uint16_t key;  // 0: no question expected
    bool written;
  } cases[] = {
      {"unchanged", false, false, 0, true},
      {"changed, Esc", true, false, kEsc, false},
      {"changed, Save anyway", true, false, kSaveAnyway, true},
      {"changed, saved as itself, Esc", true, true, kEsc, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("DISK.TEX", "first\r\nversion");
    editor::EditWindow& text = Loaded("DISK.TEX");
    Modify(text);
    const std::string other = "another program's\r\nlonger version";
    if (c.changeOnDisk) WriteFile("DISK.TEX", other);
    screens_.clear();
    // The Save dialog waits first and the question after it, so the typed name has to be queued
    // before the answer key.
    if (c.saveAs) Answer(Typed("DISK.TEX"));
    if (c.key != 0) Answer({c.key});
    EXPECT_EQ(SaveFile(text, c.saveAs), c.written ? 1 : 0);
    EXPECT_EQ(Shown(kChanged), c.key != 0);
    // Modify replaced only the first line, so a save that goes through keeps "version" from the
    // loaded text and nothing of the other program's bytes.
    EXPECT_EQ(ReadFile("DISK.TEX"), c.written ? "typed\r\nversion" : other);
    EXPECT_TRUE(answers_.empty()) << "every answer was asked for";
    FreeRing(ring_);
    screens_.clear();
  }
}

// The save before a tool run is the File menu's save, questions and all:
// overwriting the rest of a partly loaded file or another program's changes
// unasked would lose them. Whatever the answer, the tool then runs on the
// file as it is on disk, so nothing it is given is half-written.
TEST_F(ReplaceQuestionsTest, TheSaveBeforeAToolAsksTooAndTheToolRunsAfterIt) {
  // The program is a real executable file, so that the bare name "probe" can be found along PATH.
  std::filesystem::create_directories(root_ / "none");  // on PATH
  const std::filesystem::path program = root_ / "none" / "probe";
  std::ofstream(program) << "#!/bin/sh\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::string partial = "ab\0cd\r\nef"s;
  const std::string other = "another program's\r\nlonger version";
  const struct {
    const char* what;
    bool partialLoad;
    uint16_t key;
    const char* question;
    bool written;
  } cases[] = {
      {"partial load, Esc", true, kEsc, kPartial, false},
      {"partial load, Save anyway", true, kSaveAnyway, kPartial, true},
      {"changed on disk, Esc", false, kEsc, kChanged, false},
      {"changed on disk, Save anyway", false, kSaveAnyway, kChanged, true},
  };
  int runs = 0;
  // The comma expression counts the run and then gives 0 as the result.
  backend_.OnChildRun([&runs](const host::ChildProgram&) { return ++runs, 0; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("TOOL.TEX", c.partialLoad ? partial : "first\r\nversion");
    editor::EditWindow& text = Loaded("TOOL.TEX");
    Modify(text);
    if (!c.partialLoad) WriteFile("TOOL.TEX", other);
    // Taken after the other program's change, so a difference later on can only come from the
    // save.
    const std::string before = ReadFile("TOOL.TEX");
    screens_.clear();
    Answer({c.key});
    CommandLoop loop;
    // Copies the ring's pointers, not its windows: the command works on the same `text`, and
    // freeing ring_ below still frees it.
    loop.ring = ring_;
    loop.settings = settings_;
    std::strcpy(settings_->tools.entries[1].program, "probe");
    // The offset from kCmdFirstTool is the index into the tool entries, so 1 here goes with
    // entries[1] above.
    loop.command = kCmdFirstTool + 1;  // F7, whose entry saves first
    const int runsBefore = runs;
    RunToolCommand(loop);
    EXPECT_TRUE(Shown(c.question));
    EXPECT_EQ(ReadFile("TOOL.TEX") != before, c.written);
    EXPECT_EQ((text.flags & editor::kModifiedFlag) == 0, c.written);
    EXPECT_EQ(runs, runsBefore + 1);
    FreeRing(ring_);
  }
}

// Both reasons for a question hold for PART.TEX, a partial load and a change on disk, yet neither
// applies when the save goes to another file.
TEST_F(ReplaceQuestionsTest, SavingUnderAnotherNameAsksNothing) {
  WriteFile("PART.TEX", "ab\0cd"s);
  editor::EditWindow& text = Loaded("PART.TEX");
  WriteFile("PART.TEX", "changed meanwhile");
  WriteFile("OTHER.TEX", "an older other file");
  screens_.clear();
  Answer(Typed("OTHER.TEX"));
  EXPECT_EQ(SaveFile(text, true), 1);
  EXPECT_FALSE(Shown(kPartial));
  EXPECT_FALSE(Shown(kChanged));
  // The load kept only what stood before the NUL, so "ab" is the whole text that is saved.
  EXPECT_EQ(ReadFile("OTHER.TEX"), "ab");
  EXPECT_EQ(ReadFile("PART.TEX"), "changed meanwhile");
}

}  // namespace
}  // namespace app
