/*
 * Checks how windows enter, leave and are walked in the ring, and what happens to modified text
 * when its window closes. The tests build a ring with Open or NewWindow, run a command on it, then
 * compare Names(), which lists the ring from the current window onwards, along with return values,
 * bells and captured screens. Answers must be queued before the command that asks for them,
 * because the command runs to its end within the call.
 */
#include "app/window_ring.h"

#include <gtest/gtest.h>

#include "app/file_commands.h"
#include "host/memory.h"
#include "ring_test_support.h"
#include "tests/support/key_strokes.h"

namespace app {
namespace {

using testsupport::Stroke;

using testing::ReadFile;
using testing::RingTest;
using NameList = std::vector<std::string>;

const uint16_t kThrowAway = host::BiosKeystrokeForChar('t', 0);
const uint16_t kSaveAs = host::BiosKeystrokeForChar('a', 0);

TEST_F(RingTest, NewWindowsGoAfterTheCurrentOneAndSwitchingWalksTheRing) {
  Open("A");
  Open("B");
  Open("C");
  EXPECT_EQ(Names(), (NameList{"C", "A", "B"}));
  // Two steps back lead from C over B to A, so D is linked between A and B and the ring read from
  // D is D, B, C, A.
  PreviousWindow(ring_);
  PreviousWindow(ring_);
  Open("D");
  EXPECT_EQ(Names(), (NameList{"D", "B", "C", "A"}));
  NextWindow(ring_);
  EXPECT_EQ(Names().front(), "B");
  PreviousWindow(ring_);
  PreviousWindow(ring_);
  EXPECT_EQ(Names().front(), "A");
  EXPECT_EQ(backend_.Bells(), 0);
}

TEST_F(RingTest, NamedWindowIsNonameAndSwitchingAloneBeeps) {
  ASSERT_TRUE(NewWindow(ring_, 7, true));
  EXPECT_EQ(Names(), (NameList{"Noname.TEX"}));
  EXPECT_EQ(CurrentText(ring_)->allocated, 7);
  EXPECT_EQ(CurrentText(ring_)->capacity, editor::kMaxCapacity);
  // With one window there is nowhere to switch to, so both calls ring the bell and leave the ring
  // alone: two bells.
  NextWindow(ring_);
  PreviousWindow(ring_);
  EXPECT_EQ(backend_.Bells(), 2);
  EXPECT_EQ(Names(), (NameList{"Noname.TEX"}));
}

TEST_F(RingTest, NoMemoryForNodeOrTextCreatesNothing) {
  for (long failing : {1L, 2L}) {
    Open("A");
    host::MemFailAt(failing);
    EXPECT_FALSE(NewWindow(ring_, 10, true)) << failing;
    // The failure is disarmed before the ring is inspected, so that later allocations, such as
    // those of the next Open, succeed.
    host::MemFailAt(0);
    EXPECT_EQ(Names(), (NameList{"A"})) << failing;
    EXPECT_TRUE(Shown("Not enough memory.")) << failing;
    FreeRing(ring_);
    screens_.clear();
  }
}

TEST_F(RingTest, ClosingMakesTheFollowingWindowCurrentAndClearsTheLast) {
  Open("C");
  Open("B", {"x"});
  // Stepping back from B to C makes A go in after C, which gives A, B, C as seen from A.
  PreviousWindow(ring_);
  Open("A", {"a"});
  EXPECT_EQ(Names(), (NameList{"A", "B", "C"}));
  EXPECT_EQ(CloseCurrent(ring_), 1);
  EXPECT_EQ(Names(), (NameList{"B", "C"}));
  EXPECT_EQ(CloseCurrent(ring_), 1);
  // Closing the last window returns 0 although nothing was refused: the ring keeps one window, now
  // called Noname.TEX. A cancelled question returns 0 as well, so the result alone does not tell
  // the two apart.
  EXPECT_EQ(CloseCurrent(ring_), 0);
  EXPECT_EQ(Names(), (NameList{"Noname.TEX"}));
  EXPECT_TRUE(screens_.empty()) << "nothing was modified, nothing asked";
}

TEST_F(RingTest, CancelledQuestionKeepsTheWindow) {
  Open("A");
  Open("B", {"changed"}, true);
  EXPECT_EQ(CloseCurrent(ring_), 0);
  EXPECT_EQ(Names(), (NameList{"B", "A"}));
  EXPECT_EQ(Lines(*CurrentText(ring_)), (std::vector<std::string>{"changed"}));
  EXPECT_TRUE(Shown("File has not been saved!"));
}

TEST_F(RingTest, QuestionAnswers) {
  const struct {
    const char* title;
    std::vector<std::vector<uint16_t>> answers;
    uint8_t result;
    // Throwing the text away returns 1 with the modified flag still set; the caller has to go by
    // the result, not by the flag.
    bool modifiedAfter;
    const char* oldFile;  // KEEP.TEX afterwards
    const char* newFile;  // NEW.TEX afterwards, null: not there
  } cases[] = {
      {"Esc", {{Stroke(ui::keys::Esc)}}, 0, true, "old", nullptr},
      {"Throw away", {{kThrowAway}}, 1, true, "old", nullptr},
      {"Save (Enter)", {{Stroke(ui::keys::Enter)}}, 1, false, "mine", nullptr},
      {"Save as", {{kSaveAs}, Typed("NEW.TEX")}, 1, false, "old", "mine"},
      {"Save as cancelled, then Throw away",
       {{kSaveAs}, {Stroke(ui::keys::Esc)}, {kThrowAway}},
       1,
       true,
       "old",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // An earlier case may have saved over KEEP.TEX or created NEW.TEX, so both are put back to
    // their starting state.
    testing::WriteFile("KEEP.TEX", "old");
    std::filesystem::remove("NEW.TEX");
    editor::EditWindow& text = Open("KEEP.TEX", {"mine"}, true);
    for (const auto& answer : c.answers) Answer(answer);
    EXPECT_EQ(AskToSave(text), c.result);
    EXPECT_EQ((text.flags & editor::kModifiedFlag) != 0, c.modifiedAfter);
    EXPECT_EQ(ReadFile("KEEP.TEX"), c.oldFile);
    if (c.newFile != nullptr) {
      EXPECT_EQ(ReadFile("NEW.TEX"), c.newFile);
      EXPECT_EQ(std::string(text.fileName), InWork("NEW.TEX"));
    } else {
      EXPECT_FALSE(std::filesystem::exists("NEW.TEX"));
    }
    EXPECT_TRUE(answers_.empty()) << "every answer was asked for";
    FreeRing(ring_);
    screens_.clear();
  }
}

TEST_F(RingTest, UnmodifiedTextIsNotAskedAbout) {
  editor::EditWindow& text = Open("KEEP.TEX", {"mine"});
  EXPECT_EQ(AskToSave(text), 1);
  EXPECT_TRUE(screens_.empty());
}

}  // namespace
}  // namespace app
