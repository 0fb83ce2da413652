// The PC personality over the headless backend: what the program polls must
// see every input change, in order, and waiting must move the clock.
#include "host/pc.h"

#include <gtest/gtest.h>

#include "host/code_points.h"
#include "host/headless/headless_backend.h"
#include "host/memory.h"

namespace host {
namespace {

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override { PcInit(backend); }
  void TearDown() override { PcShutdown(); }
  HeadlessBackend backend;
};

TEST_F(PcTest, KeysArriveInScriptOrderAndReadingPresents) {
  backend.Key(0x011B);
  backend.Text("a!");
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(backend.Presents(), 0) << "polling for a key never presents";
  EXPECT_EQ(BiosReadKey(), 0x011B);
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_EQ(BiosReadKey(), 0x0221);
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST_F(PcTest, WaitingForADelayedKeyMovesTheVirtualClock) {
  backend.Wait(30);
  backend.Key(0x3B00);
  EXPECT_FALSE(BiosKeyWaiting());
  EXPECT_EQ(BiosReadKey(), 0x3B00);
  EXPECT_EQ(BiosTicks(), 30u);
  EXPECT_GT(backend.Presents(), 0);
}

TEST_F(PcTest, AWaitForAKeyAloneSleepsThroughTheIdleTicksInOneWait) {
  backend.Wait(5000);
  backend.Key(0x3B00);
  EXPECT_EQ(BiosReadKey(), 0x3B00);
  EXPECT_EQ(BiosTicks(), 5000u);
  EXPECT_EQ(backend.Presents(), 1) << "the idle program woke before the key came";
}

TEST_F(PcTest, AClickWhoseReleaseArrivesAtOnceIsStillSeenPressed) {
  ASSERT_TRUE(MouseDriverReset());
  backend.Mouse(1, 10, 5);
  backend.Mouse(0, 10, 5);
  backend.Key(0x1E61);
  IdleWait();
  MouseStatus s = MouseDriverStatus();
  EXPECT_EQ(s.buttons, 1);
  EXPECT_EQ(s.x, 80);
  EXPECT_EQ(s.y, 40);
  EXPECT_FALSE(BiosKeyWaiting()) << "the key typed after the click waits behind it";
  IdleWait();
  EXPECT_EQ(MouseDriverStatus().buttons, 0);
  EXPECT_TRUE(BiosKeyWaiting());
}

TEST_F(PcTest, ADragIsFoldedIntoItsLastPosition) {
  ASSERT_TRUE(MouseDriverReset());
  backend.Mouse(1, 1, 1);
  backend.Mouse(1, 2, 1);
  backend.Mouse(1, 3, 2);
  IdleWait();
  EXPECT_EQ(MouseDriverStatus().x, 24);
  EXPECT_EQ(MouseDriverStatus().y, 16);
}

TEST_F(PcTest, WithoutResetTheDriverReportsNothing) {
  backend.Mouse(1, 10, 5);
  IdleWait();
  EXPECT_EQ(MouseDriverStatus().buttons, 0);
  EXPECT_EQ(MouseDriverStatus().x, 0);
}

TEST_F(PcTest, RefusedCharactersBeep) {
  backend.Text("\xFF");          // no UTF-8
  backend.Text("\xE2\x82\xAC");  // the euro sign, which the code page lacks, is a key of its own
  backend.Text("\xC3\xA4");      // ä has: 0x84
  EXPECT_EQ(BiosReadKey(), ExtendedKeyOf(ExtendedCharOf(U'\u20AC')));
  EXPECT_EQ(BiosReadKey(), 0x0084);
  EXPECT_EQ(backend.Bells(), 1);
}

TEST_F(PcTest, TeletypeGoesToDiagnosticsAndOnceShownAlsoToTheScreen) {
  BiosTeletype('A');
  EXPECT_EQ(backend.Diagnostics(), "A");
  EXPECT_EQ(VideoMemory()[0] & 0xFF, ' ');
  IdleWait();
  BiosSetCursorPosition(24, 79);
  BiosTeletype('Z');  // the last cell: the cursor wraps and the screen scrolls
  EXPECT_EQ(backend.Diagnostics(), "AZ");
  EXPECT_EQ(Video().At(23, 79) & 0xFF, 'Z');
  EXPECT_EQ(BiosCursorPosition(), 24 << 8);
}

TEST(PcWithoutTerminal, ReportsAGraphicsModeAndWhatIsNeeded) {
  HeadlessBackend::Options options;
  options.usable = false;
  HeadlessBackend backend(options);
  PcInit(backend);
  EXPECT_EQ(BiosVideoMode(), 0x12);
  EXPECT_EQ(VideoProblem().problem, ScreenProblem::kTooSmall);
  EXPECT_FALSE(MouseDriverReset());
  PcShutdown();
}

TEST(PcMonochrome, ReportsMode7AndItsSize) {
  HeadlessBackend::Options options;
  options.colour = false;
  options.rows = 50;
  options.columns = 132;
  HeadlessBackend backend(options);
  PcInit(backend);
  EXPECT_EQ(BiosVideoMode(), 7);
  EXPECT_EQ(BiosVideoColumns(), 132);
  EXPECT_EQ(BiosFontLastRow(), 49);
  PcShutdown();
}

TEST(Memory, TheNthAllocationFailsOnceOrFromThenOn) {
  MemFailAt(2);
  void* a = MemAlloc(8);
  void* b = MemAlloc(8);
  void* c = MemAlloc(8);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);
  MemFailAt(1, true);
  EXPECT_EQ(MemAlloc(1), nullptr);
  EXPECT_EQ(MemAlloc(1), nullptr);
  MemFailAt(0);
  void* d = MemAlloc(0);
  EXPECT_NE(d, nullptr);
  for (void* p : {a, c, d}) MemFree(p);
}

// A wait loop polls for a key before each wait; the polls must not keep the
// idle time after the script from adding up, or a test that waits for
// input nobody scripted spins instead of failing.
TEST(HeadlessWithoutScript, AProgramThatWaitsForAKeyIsStopped) {
  EXPECT_DEATH(
      {
        HeadlessBackend backend;
        PcInit(backend);
        static_cast<void>(BiosReadKey());
      },
      "waits for input after its script ended");
}

// A handler that answers every wait must not keep a program that never
// ends going.
TEST(HeadlessWithoutScript, AProgramThatNeverEndsIsStoppedThoughEachWaitIsAnswered) {
  EXPECT_DEATH(
      {
        HeadlessBackend backend;
        PcInit(backend);
        backend.OnScriptExhausted([](HeadlessBackend& b) { b.Key(0x1C0D); });
        for (;;) static_cast<void>(BiosReadKey());
      },
      "still waits after 1000 refills");
}

}  // namespace
}  // namespace host
