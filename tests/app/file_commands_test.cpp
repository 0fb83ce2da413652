/*
 * Runs the commands that save, load, clear and name texts against real files in a scratch working
 * directory. Keystrokes for the dialogs are queued with Answer before a command starts, because
 * the command reads them while it runs and returns only when its dialogs are done. Afterwards the
 * tests compare the result, the ring, the text's name and modified flag, the files on disk and the
 * screens that were shown. Tests that loop over cases free the ring after each one, so that window
 * order and names start afresh.
 */
#include "app/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/status_notice.h"
#include "ring_test_support.h"
#include "tests/support/key_strokes.h"

namespace app {
namespace {

using testsupport::Stroke;

using testing::ReadFile;
using testing::RingTest;
using testing::WriteFile;
using TextLines = std::vector<std::string>;
using NameList = std::vector<std::string>;

// In the question about a modified text this key discards the changes, where Enter would save
// them.
const uint16_t kThrowAway = host::BiosKeystrokeForChar('t', 0);

// The whole name has to match, so a directory in front, as in C:\Noname.TEX, already makes the
// text a named one.
TEST(IsUnnamed, NonameInAnyCaseOrNoName) {
  const struct {
    const char* name;
    bool unnamed;
  } cases[] = {
      {nullptr, true},           {"Noname.TEX", true},  {"NONAME.tex", true},
      {"noname.Tex", true},      {"Noname.TE", false},  {"Noname.TEXT", false},
      {"C:\\Noname.TEX", false}, {"REPORT.TEX", false},
  };
  for (const auto& c : cases) {
    editor::EditWindow text{};
    // The text borrows a string literal here, so IsUnnamed may read the name but must not write to
    // it.
    text.fileName = const_cast<char*>(c.name);
    EXPECT_EQ(IsUnnamed(text), c.unnamed) << (c.name != nullptr ? c.name : "(none)");
  }
}

// The sample mixes CR LF ends, an empty line, a tab and a last line without an end, each of which
// a round trip could lose.
TEST_F(RingTest, SaveWritesTheLoadedFileBackByteForByte) {
  const std::string bytes = "\\section{A}\r\n\r\n\ttabbed line\r\nlast";
  WriteFile("BOOK.TEX", bytes);
  editor::EditWindow& text = Open("BOOK.TEX");
  EXPECT_EQ(LoadByName(text), 1);
  // Loading leaves the text unmodified, so the flag is set by hand to let the check below see the
  // save clear it. With the file removed as well, the bytes read back can only come from the text.
  text.flags |= editor::kModifiedFlag;
  std::filesystem::remove("BOOK.TEX");
  EXPECT_EQ(SaveFile(text, false), 1);
  EXPECT_EQ(ReadFile("BOOK.TEX"), bytes);
  EXPECT_EQ(text.flags & editor::kModifiedFlag, 0);
  EXPECT_TRUE(screens_.empty()) << "a named text is saved without a question";
}

// A missing name and Noname.TEX in any case both lead to the dialog, and alwaysAsk does so even
// for a named text. Leaving the dialog with Esc must write nothing and keep the text marked as
// modified.
TEST_F(RingTest, SaveAsksForANameWhenUnnamedOrAlways) {
  const struct {
    const char* name;
    bool alwaysAsk;
    std::vector<uint16_t> answer;
    uint8_t result;
    bool written;
  } cases[] = {
      {"noname.tex", false, Typed("NEW.TEX"), 1, true},
      {nullptr, false, Typed("NEW.TEX"), 1, true},
      {"OLD.TEX", true, Typed("NEW.TEX"), 1, true},
      {"NONAME.TEX", false, {Stroke(ui::keys::Esc)}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(none)");
    std::filesystem::remove("NEW.TEX");
    editor::EditWindow& text = Open(c.name, {"text"}, true);
    Answer(c.answer);
    EXPECT_EQ(SaveFile(text, c.alwaysAsk), c.result);
    EXPECT_TRUE(Shown("Save")) << "the dialog's title";
    EXPECT_EQ(std::filesystem::exists("NEW.TEX"), c.written);
    EXPECT_EQ((text.flags & editor::kModifiedFlag) == 0, c.written);
    if (c.written) {
      // The typed name comes back from the dialog as a full path, so the text stays tied to its
      // file whatever the working directory becomes.
      EXPECT_EQ(std::string(text.fileName), InWork("NEW.TEX"));
    }
    // When a named text is saved under another name, nothing is written under the old one.
    EXPECT_FALSE(std::filesystem::exists("OLD.TEX"));
    FreeRing(ring_);
    screens_.clear();
  }
}

// A failed save has to leave the flag set, or the later question about unsaved changes would not
// be asked and the text could be lost.
TEST_F(RingTest, SaveThatCannotCreateTheFileKeepsTheTextModified) {
  editor::EditWindow& text = Open("NODIR\\X.TEX", {"text"}, true);
  EXPECT_EQ(SaveFile(text, false), 0);
  EXPECT_TRUE(Shown("File cannot be created."));
  EXPECT_NE(text.flags & editor::kModifiedFlag, 0);
}

// The old lines are gone even though the load fails, and the flag is cleared with them: the empty
// text under the new name has no changes to save.
TEST_F(RingTest, LoadByNameOfAMissingFileLeavesItEmptyUnderThatName) {
  editor::EditWindow& text = Open("MISSING.TEX", {"old text"}, true);
  EXPECT_EQ(LoadByName(text), 0);
  EXPECT_TRUE(Shown("File not found."));
  EXPECT_STREQ(text.fileName, "MISSING.TEX");
  EXPECT_EQ(Lines(text), (TextLines{""}));
  EXPECT_EQ(text.flags & editor::kModifiedFlag, 0);
}

// A name that nothing has yet, in a folder that exists, is a new file: the
// window opens on it empty, and the status line says so instead of a box.
TEST_F(RingTest, LoadOfANewNameOpensItEmpty) {
  for (const bool newWindow : {false, true}) {
    SCOPED_TRACE(newWindow ? "Alt+F3" : "F3");
    Open("A.TEX", {"a"});
    Answer(Typed("CHAPTER.TEX"));
    // A notice left by the first pass would otherwise satisfy the check in the second.
    editor::ClearStatusNotice();
    if (newWindow) {
      LoadIntoNewWindow(ring_, 100);
      EXPECT_EQ(Names(), (NameList{InWork("CHAPTER.TEX"), "A.TEX"}));
    } else {
      EXPECT_EQ(LoadIntoText(*CurrentText(ring_)), 1);
    }
    const editor::EditWindow& text = *CurrentText(ring_);
    EXPECT_EQ(std::string(text.fileName), InWork("CHAPTER.TEX"));
    EXPECT_EQ(Lines(text), (TextLines{""}));
    EXPECT_EQ(text.flags & editor::kModifiedFlag, 0);
    EXPECT_FALSE(Shown("File not found."));
    ASSERT_NE(editor::StatusNotice(), nullptr);
    EXPECT_STREQ(editor::StatusNotice(), "New file: saving creates it.");
    EXPECT_FALSE(std::filesystem::exists("CHAPTER.TEX"));
    FreeRing(ring_);
  }
}

// The save has to come before the new name and lines are put in place; afterwards neither the old
// contents nor the name they belong to would be left.
TEST_F(RingTest, LoadOnAModifiedTextSavesItUnderItsOldNameFirst) {
  WriteFile("B.TEX", "bee");
  editor::EditWindow& text = Open("A.TEX", {"changed a"}, true);
  // The answers are used in the order they are queued: first the file to load, then the question
  // about the changed text.
  Answer(Typed("B.TEX"));
  Answer({Stroke(ui::keys::Enter)});  // the question: Save
  EXPECT_EQ(LoadIntoText(text), 1);
  EXPECT_EQ(ReadFile("A.TEX"), "changed a");
  EXPECT_EQ(std::string(text.fileName), InWork("B.TEX"));
  EXPECT_EQ(Lines(text), (TextLines{"bee"}));
  EXPECT_EQ(text.flags & editor::kModifiedFlag, 0);
}

// A FIFO named in the Load dialog is never waited on: it is no file to
// load (the alarm ends the test if the open blocks).
TEST_F(RingTest, LoadOfAFifoChosenInTheDialogSaysFileNotFound) {
  ASSERT_EQ(mkfifo("PIPE.TEX", 0600), 0);
  editor::EditWindow& text = Open("A.TEX");
  Answer(Typed("PIPE.TEX"));
  alarm(20);
  const uint8_t result = LoadIntoText(text);
  // Cancels the alarm, which would otherwise end the process in the middle of a later test.
  alarm(0);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(Shown("File not found."));
  EXPECT_EQ(Lines(text), (TextLines{""}));
  EXPECT_TRUE(std::filesystem::is_fifo("PIPE.TEX"));
}

TEST_F(RingTest, LoadCancelledInDialogOrQuestionChangesNothing) {
  WriteFile("B.TEX", "bee");
  for (const std::vector<std::vector<uint16_t>>& answers :
       {std::vector<std::vector<uint16_t>>{{Stroke(ui::keys::Esc)}},
        std::vector<std::vector<uint16_t>>{Typed("B.TEX"), {Stroke(ui::keys::Esc)}}}) {
    editor::EditWindow& text = Open("A.TEX", {"changed a"}, true);
    for (const auto& answer : answers) Answer(answer);
    EXPECT_EQ(LoadIntoText(text), 0);
    EXPECT_STREQ(text.fileName, "A.TEX");
    EXPECT_EQ(Lines(text), (TextLines{"changed a"}));
    EXPECT_NE(text.flags & editor::kModifiedFlag, 0);
    EXPECT_FALSE(std::filesystem::exists("A.TEX"));
    FreeRing(ring_);
  }
}

TEST_F(RingTest, LoadIntoNewWindowThatFailsClosesItAgain) {
  const struct {
    const char* title;
    std::vector<uint16_t> answer;
  } cases[] = {{"cancelled", {Stroke(ui::keys::Esc)}},
               {"a name that is no file", Typed("PIPE.TEX")}};
  ASSERT_EQ(mkfifo("PIPE.TEX", 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // New windows go in after the current one. Stepping back before each opening therefore gives
    // A, B, C when read from the current window.
    Open("C");
    PreviousWindow(ring_);
    Open("B");
    PreviousWindow(ring_);
    Open("A");
    ASSERT_EQ(Names(), (NameList{"A", "B", "C"}));
    Answer(c.answer);
    LoadIntoNewWindow(ring_, 100);
    // The new window stood between A and B. Closing it makes the following window, B, current
    // instead of returning to A.
    EXPECT_EQ(Names(), (NameList{"B", "C", "A"}));
    FreeRing(ring_);
  }
}

TEST_F(RingTest, LoadIntoNewWindowOpensTheFileAfterTheCurrentText) {
  WriteFile("B.TEX", "bee");
  Open("A");
  Answer(Typed("B.TEX"));
  LoadIntoNewWindow(ring_, 5);
  EXPECT_EQ(Names(), (NameList{InWork("B.TEX"), "A"}));
  // The size passed in is only what is allocated at first; the limit the text may grow to is the
  // same for every size asked for here.
  EXPECT_EQ(CurrentText(ring_)->allocated, 5);
  EXPECT_EQ(CurrentText(ring_)->capacity, editor::kMaxCapacity);
  EXPECT_EQ(Lines(*CurrentText(ring_)), (TextLines{"bee"}));
  NewFile(ring_, 5);
  // Noname.TEX goes in after B.TEX, and the ring closes behind it, so A comes next and B.TEX last.
  EXPECT_EQ(Names(), (NameList{"Noname.TEX", "A", InWork("B.TEX")}));
}

TEST_F(RingTest, ClearAsksThenEmptiesAndRenames) {
  editor::EditWindow& text = Open("A.TEX", {"one", "two"}, true);
  text.format.lfLineEnds = false;  // as loaded from a file with CR LF line ends and a mark
  text.format.byteOrderMark = true;
  // No key is queued for this call, and the question then counts as cancelled.
  ClearWindow(text);  // Esc
  EXPECT_EQ(Lines(text), (TextLines{"one", "two"}));
  EXPECT_STREQ(text.fileName, "A.TEX");
  Answer({kThrowAway});
  ClearWindow(text);
  EXPECT_EQ(Lines(text), (TextLines{""}));
  EXPECT_STREQ(text.fileName, "Noname.TEX");
  EXPECT_EQ(text.flags & editor::kModifiedFlag, 0);
  // A new text: the line ends and byte order mark of a loaded one are gone.
  EXPECT_TRUE(text.format.lfLineEnds);
  EXPECT_FALSE(text.format.byteOrderMark);
}

// The pointer is passed by address because the command replaces it. Cancelling does not keep the
// earlier choice but clears it, which is how a main file is given up.
TEST_F(RingTest, MainFileIsChosenOrGone) {
  WriteFile("MAIN.TEX", "");
  char* mainFile = nullptr;
  Answer(Typed("MAIN.TEX"));
  ChooseMainFile(&mainFile);
  ASSERT_NE(mainFile, nullptr);
  EXPECT_EQ(std::string(mainFile), InWork("MAIN.TEX"));
  ChooseMainFile(&mainFile);  // Esc
  EXPECT_EQ(mainFile, nullptr);
  EXPECT_TRUE(Shown("Select Mainfile"));
}

}  // namespace
}  // namespace app
