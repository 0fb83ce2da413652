/*
 * Scripts keys, pastes, mouse states and pauses into a headless host and checks what the keyboard
 * and mouse functions make of them. A test queues input on the backend, and its calls to WaitEvent
 * or ReadKey then work the queue off in order. A pause in the script moves the BIOS tick count on
 * by that many ticks, so the time of an event can be compared exactly. The last key, the key
 * source and the mouse state are shared through Input(), which the fixture initialises again
 * before each test.
 */
#include "ui/keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "ui/pasted_key.h"
#include "ui/screen.h"

namespace ui {
namespace {

// Button bits for the backend's Mouse call, which gives the whole state each time: kLeft | kRight
// is both down, 0 lets go of both.
constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;

class KeyboardTest : public ::testing::Test {
 protected:
  explicit KeyboardTest(host::HeadlessBackend::Options options = {}) : backend_(options) {}
  void SetUp() override {
    // The backend has to be installed before the screen, input and mouse layers start on top of
    // it; TearDown shuts the mouse down before the host goes.
    host::PcInit(backend_);
    ASSERT_TRUE(ScrInit());
    InputInit();
    ASSERT_TRUE(MouseInit());
  }
  void TearDown() override {
    MouseShutdown();
    host::PcShutdown();
  }

  // Each event WaitEvent returns with the tick it returned at, until `last`.
  static std::vector<std::pair<uint16_t, uint32_t>> EventsUntil(uint16_t last) {
    // The event equal to `last` is part of the result. The cap of 100 ends the loop when `last`
    // never comes but other events, such as repeats, keep coming.
    std::vector<std::pair<uint16_t, uint32_t>> events;
    do {
      const uint16_t key = WaitEvent();
      // The key is fetched in a statement of its own because the tick must be read after the wait,
      // and two arguments of one call have no fixed order.
      events.emplace_back(key, host::BiosTicks());
    } while (events.back().first != last && events.size() < 100);
    return events;
  }

  // As a member it outlives TearDown, so the host is shut down before its backend is destroyed.
  host::HeadlessBackend backend_;
};

TEST_F(KeyboardTest, WaitEventTranslatesTheSixSpecialKeysOnly) {
  struct Case {
    uint16_t bios;
    uint16_t key;
  };
  // The whole word decides, not the character byte: 0x1C0D and 0xE00D both become Enter, while
  // 0x320D with the same low byte 0D passes unchanged. 0x011A and 0x1C0B are near misses that must
  // stay as they are.
  const Case cases[] = {
      {0x011B, keys::Esc},
      {0x1C0D, keys::Enter},
      {0xE00D, keys::Enter},
      {0x1C0A, keys::CtrlEnter},
      {0x0F09, keys::Tab},
      {0x0E08, keys::Backspace},
      {0x0E7F, keys::CtrlBackspace},
      {0x1E61, 0x1E61},
      {0x320D, 0x320D},
      {0x1E01, 0x1E01},
      {0x3B00, keys::F1},
      {0x0F00, keys::ShiftTab},
      {0x1E00, 0x1E00},
      {0x011A, 0x011A},
      {0x1C0B, 0x1C0B},
  };
  for (const Case& c : cases) backend_.Key(c.bios);
  for (const Case& c : cases) EXPECT_EQ(WaitEvent(), c.key) << std::hex << c.bios;
}

TEST_F(KeyboardTest, ReadKeyReducesCharacterKeysAndKeepsTheLastKey) {
  struct Case {
    uint16_t bios;
    uint16_t key;
  };
  // A word with a character in its low byte loses the high byte, so 0x1E61 becomes 0x0061, but
  // with a low byte of zero, as in 0x1E00, the word is kept whole. The special keys are recognised
  // before this reduction, or Enter would come out as 0x000D like Ctrl+M.
  const Case cases[] = {
      {0x1E61, 0x0061},  // a
      {0x320D, 0x000D},  // Ctrl+M, not Enter
      {0x1C0D, keys::Enter}, {0xE00D, keys::Enter}, {0x1E01, 0x0001},    {0x0084, 0x0084},
      {0x1E00, 0x1E00},      {0x4800, keys::Up},    {0x011B, keys::Esc},
  };
  for (const Case& c : cases) backend_.Key(c.bios);
  for (const Case& c : cases) {
    EXPECT_EQ(ReadKey(), c.key) << std::hex << c.bios;
    EXPECT_EQ(Input().lastKey, c.key);
  }
}

TEST_F(KeyboardTest, KeyPressedLooksWithoutTaking) {
  EXPECT_FALSE(KeyPressed());
  backend_.Key(0x1E61);
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
}

// The rest of a paste is dropped up to the first typed key, which comes
// as usual; pasted keys after it come again. Dropped keys are not waiting.
TEST_F(KeyboardTest, TheRestOfAPasteIsDroppedUpToATypedKey) {
  backend_.Paste("ab\ncd");
  DropRestOfPaste();
  EXPECT_FALSE(KeyPressed());
  // Dropping is still in force although the first paste is used up: "ef" goes too, and only the
  // typed x ends it. That is why g arrives afterwards, as a pasted key, and the second call has h
  // left to drop.
  backend_.Paste("ef");
  backend_.Text("x");
  backend_.Paste("gh");
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(ReadKey(), PastedKey('g'));
  DropRestOfPaste();
  backend_.Key(0x3B00);  // F1
  EXPECT_EQ(ReadKey(), keys::F1);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyboardTest, ReadKeyAndKeyPressedGoThroughTheKeySource) {
  // One function serves both questions, told apart by the mode. The two answers differ here so
  // that a mix-up would show: KeyPressed only needs a nonzero value, and the 7 must not reach
  // ReadKey.
  Input().keySource = [](uint8_t mode) -> uint16_t {
    return mode == kKeySourceTest ? 7 : keys::F1;
  };
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), keys::F1);
  EXPECT_EQ(Input().lastKey, keys::F1);
  Input().keySource = [](uint8_t) -> uint16_t { return 0; };
  EXPECT_FALSE(KeyPressed());
  InputInit();
  EXPECT_EQ(Input().keySource, &DefaultKeySource);
}

TEST_F(KeyboardTest, HeldLeftButtonRepeatsAfterAPauseThenEveryTwoTicks) {
  backend_.Mouse(kLeft, 5, 3);
  backend_.Wait(30);
  backend_.Mouse(0, 5, 3);
  backend_.Key(0x011B);
  std::vector<std::pair<uint16_t, uint32_t>> expected = {{keys::MouseLeftPress, 0}};
  // The first repeat comes 10 ticks after the press, then one every 2 ticks up to 28. The release
  // at 30 is seen before the repeat due at that tick, so Esc comes next.
  for (uint32_t tick = 10; tick < 30; tick += 2) expected.emplace_back(keys::MouseLeftHeld, tick);
  expected.emplace_back(keys::Esc, 30);
  EXPECT_EQ(EventsUntil(keys::Esc), expected);
  // Positions hold the row in the high byte and the column in the low one: column 5, row 3 is
  // 0x0305.
  EXPECT_EQ(MouseClickPos(kScrAbsolute), 0x0305);
  EXPECT_FALSE(Input().mouseShown);
}

// The clock wakes the wait only while a repeat can fall due; before the
// press and after the release the program sleeps until the next input.
TEST_F(KeyboardTest, OnlyAHeldButtonWakesTheWaitAtTicks) {
  backend_.Wait(4000);
  backend_.Mouse(kLeft, 5, 3);
  backend_.Wait(12);
  backend_.Mouse(0, 5, 3);
  backend_.Wait(4000);
  backend_.Key(0x011B);
  // The press at 4000 gives its one repeat at 4010; the release at 4012 forestalls the next. Esc
  // follows 4000 ticks later.
  const std::vector<std::pair<uint16_t, uint32_t>> expected = {
      {keys::MouseLeftPress, 4000}, {keys::MouseLeftHeld, 4010}, {keys::Esc, 8012}};
  EXPECT_EQ(EventsUntil(keys::Esc), expected);
  // Presents stands for the number of wake-ups: waking at each tick of the two idle stretches
  // would add thousands, so the bound can be loose.
  EXPECT_LT(backend_.Presents(), 30) << "the idle waits before the press or after the release "
                                        "woke at every tick";
}

TEST_F(KeyboardTest, HeldRightButtonRepeatsTheSameWay) {
  backend_.Wait(4);
  backend_.Mouse(kRight, 70, 20);
  backend_.Wait(16);
  backend_.Mouse(0, 70, 20);
  backend_.Key(0x1E61);
  // Counted from the press at tick 4, not from the start: 4 + 10 = 14, then 16 and 18, with the
  // release at 20.
  const std::vector<std::pair<uint16_t, uint32_t>> expected = {{keys::MouseRightPress, 4},
                                                               {keys::MouseRightHeld, 14},
                                                               {keys::MouseRightHeld, 16},
                                                               {keys::MouseRightHeld, 18},
                                                               {0x1E61, 20}};
  EXPECT_EQ(EventsUntil(0x1E61), expected);
  EXPECT_EQ(MouseClickPos(kScrAbsolute), 20 * 256 + 70);
}

TEST_F(KeyboardTest, BothButtonsTogetherGiveTheLeftPress) {
  backend_.Mouse(kLeft | kRight, 1, 1);
  backend_.Wait(1);
  backend_.Mouse(0, 1, 1);
  backend_.Key(0x011B);
  // One state change with both bits new yields a single event; no right press follows later.
  const std::vector<std::pair<uint16_t, uint32_t>> expected = {{keys::MouseLeftPress, 0},
                                                               {keys::Esc, 1}};
  EXPECT_EQ(EventsUntil(keys::Esc), expected);
}

TEST_F(KeyboardTest, AnotherButtonGoingDownWhileOneIsHeldIsAPress) {
  backend_.Mouse(kLeft, 1, 1);
  backend_.Wait(4);
  backend_.Mouse(kLeft | kRight, 2, 2);  // right while left is held
  backend_.Wait(2);
  backend_.Mouse(kRight, 3, 3);
  backend_.Wait(2);
  backend_.Mouse(kRight | kLeft, 4, 4);  // left again while right is held
  backend_.Wait(2);
  backend_.Mouse(0, 4, 4);
  backend_.Key(0x3B00);
  // Letting go of left at tick 6 gives no event since right stays down, but it makes left count as
  // new at tick 8. No repeat falls between the presses, as none of the gaps reaches 10 ticks.
  const std::vector<std::pair<uint16_t, uint32_t>> expected = {{keys::MouseLeftPress, 0},
                                                               {keys::MouseRightPress, 4},
                                                               {keys::MouseLeftPress, 8},
                                                               {keys::F1, 10}};
  EXPECT_EQ(EventsUntil(keys::F1), expected);
  EXPECT_EQ(MouseClickPos(kScrAbsolute), 0x0404);
}

TEST_F(KeyboardTest, AKeyEndsTheRepeat) {
  backend_.Mouse(kLeft, 1, 1);
  backend_.Wait(5);
  backend_.Key(0x1E61);
  // The button is still down when the key arrives at tick 5, so a key gets through without a
  // release.
  const std::vector<std::pair<uint16_t, uint32_t>> expected = {{keys::MouseLeftPress, 0},
                                                               {0x1E61, 5}};
  EXPECT_EQ(EventsUntil(0x1E61), expected);
}

// Wheel notches come in their order among keys and buttons, at the pointer
// where each was turned; one turned while a button is held neither waits
// for the release nor keeps the release from ending the repeat.
TEST_F(KeyboardTest, WheelNotchesKeepTheirPlace) {
  backend_.Key(0x1E61);
  backend_.Wheel(1, 10, 4);
  backend_.Key(0x3062);
  backend_.Wheel(-1, 11, 5);
  backend_.Wheel(-1, 12, 6);
  backend_.Mouse(kLeft, 1, 1);
  backend_.Wait(3);
  backend_.Wheel(1, 2, 2);
  backend_.Wait(2);
  backend_.Mouse(0, 2, 2);
  backend_.Key(0x011B);
  // A positive notch count is MouseWheelDown, a negative one MouseWheelUp. The notch at tick 3
  // falls inside the hold; Esc at 5 shows that the release after it was still noticed.
  const std::vector<std::pair<uint16_t, uint32_t>> expected = {
      {0x1E61, 0},
      {keys::MouseWheelDown, 0},
      {0x3062, 0},
      {keys::MouseWheelUp, 0},
      {keys::MouseWheelUp, 0},
      {keys::MouseLeftPress, 0},
      {keys::MouseWheelDown, 3},
      {keys::Esc, 5},
  };
  EXPECT_EQ(EventsUntil(keys::Esc), expected);

  backend_.Wheel(-1, 30, 7);
  EXPECT_EQ(ReadKey(), keys::MouseWheelUp);
  // A notch sets the click position as a press does: row 7, column 30 (0x1E).
  EXPECT_EQ(MouseClickPos(kScrAbsolute), 0x071E);
}

TEST_F(KeyboardTest, ReleaseAndPressAgainIsANewPress) {
  backend_.Mouse(kLeft, 1, 1);
  backend_.Wait(3);
  backend_.Mouse(0, 1, 1);
  backend_.Wait(3);
  backend_.Mouse(kLeft, 9, 9);
  backend_.Wait(20);
  backend_.Mouse(0, 9, 9);
  EXPECT_EQ(WaitEvent(), keys::MouseLeftPress);
  EXPECT_EQ(WaitEvent(), keys::MouseLeftPress);
  EXPECT_EQ(host::BiosTicks(), 6u);
  EXPECT_EQ(WaitEvent(), keys::MouseLeftHeld);
  // The pause starts afresh with the second press: 6 + 10 = 16. Counted from the first press, the
  // repeat would come at 10.
  EXPECT_EQ(host::BiosTicks(), 16u);
}

TEST_F(KeyboardTest, MouseShowKeepsTheCursorStateAcrossWaits) {
  MouseShow(true);
  EXPECT_TRUE(Input().mouseShown);
  backend_.Key(0x1E61);
  WaitEvent();
  EXPECT_TRUE(Input().mouseShown);
  MouseShow(false);
  EXPECT_FALSE(Input().mouseShown);
}

TEST_F(KeyboardTest, MousePositionIsInCells) {
  EXPECT_TRUE(Input().mousePresent);
  backend_.Mouse(kLeft, 79, 24);
  // No event is fetched in this test, so the idle wait is what lets the scripted mouse state
  // arrive before it is read.
  host::IdleWait();
  EXPECT_EQ(MouseButtons(), kLeft);
  EXPECT_EQ(MousePosition(), 0x184F);
}

TEST_F(KeyboardTest, ClickPositionIsRelativeToTheCurrentWindow) {
  Screen().originColumn = 10;
  Screen().originRow = 5;
  struct Case {
    uint8_t column, row;
    uint16_t relative;
  };
  // The window's origin is subtracted from the click as one 16-bit number. Column 5, row 7 gives
  // 0x0705 - 0x050A = 0x01FB: the column borrows from the row, which reads 1 instead of 2. Column
  // 15, row 2 gives 0x020F - 0x050A = 0xFD05.
  const Case cases[] = {
      {15, 7, 0x0205},
      {10, 5, 0x0000},
      {5, 7, 0x01FB},  // left of the window: the combined value wraps
      {15, 2, 0xFD05},
  };
  for (const Case& c : cases) {
    backend_.Wait(1);
    backend_.Mouse(kLeft, c.column, c.row);
    backend_.Wait(1);
    backend_.Mouse(0, c.column, c.row);
    EXPECT_EQ(WaitEvent(), keys::MouseLeftPress);
    EXPECT_EQ(MouseClickPos(kScrCut), c.relative);
    EXPECT_EQ(MouseClickPos(kScrRelative), c.relative);
    EXPECT_EQ(MouseClickPos(kScrAbsolute), c.row * 256 + c.column);
  }
}

class NoMouseTest : public KeyboardTest {
 protected:
  // SetUp still asserts that MouseInit succeeds, so a missing mouse is no failure; mousePresent
  // tells the difference.
  NoMouseTest() : KeyboardTest({.mouse = false}) {}
};

TEST_F(NoMouseTest, MouseFunctionsDoNothingAndOnlyKeysArrive) {
  EXPECT_FALSE(Input().mousePresent);
  MouseShow(true);
  EXPECT_FALSE(Input().mouseShown);
  backend_.Mouse(kLeft, 5, 5);
  backend_.Wait(20);
  backend_.Key(0x011B);
  EXPECT_EQ(WaitEvent(), keys::Esc);
  // Tick 20 shows that the press at tick 0 did not end the wait.
  EXPECT_EQ(host::BiosTicks(), 20u);
  EXPECT_EQ(MouseButtons(), 0);
  EXPECT_EQ(MousePosition(), 0);
  EXPECT_EQ(MouseClickPos(kScrAbsolute), 0);
}

}  // namespace
}  // namespace ui
