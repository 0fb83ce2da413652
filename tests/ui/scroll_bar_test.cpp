/*
 * Tests the scroll bar control: how a value maps to a thumb cell and back, what is drawn, and how
 * keys and clicks change the value. Input is queued on the backend first and then consumed by one
 * run of the control, which returns the key that ended it. The value belongs to the test and is
 * updated in place, so consecutive runs build on each other. Mouse positions carry the row in the
 * high byte.
 */
#include "ui/controls/scroll_bar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control_test_support.h"
#include "tests/support/key_strokes.h"
#include "ui/dialog.h"

namespace ui::testing {
namespace {

using testsupport::Stroke;

constexpr uint8_t kX = 30;
constexpr uint8_t kY = 2;
constexpr char kUp = 30, kDown = 31, kLeftArrow = 17, kRightArrow = 16;
// The casts are needed because 177 and 178 do not fit a signed char, while the cells are compared
// as char strings.
constexpr char kTrack = static_cast<char>(177), kThumb = static_cast<char>(178);

class ScrollBarTest : public ControlTest {
 protected:
  // The cells of a vertical bar at kX from row kY on.
  static std::string Column(int length) {
    std::string cells;
    for (int row = kY; row < kY + length; ++row) cells += Cells(row, kX, 1);
    return cells;
  }
  // Input must be queued before the call, ending with something that makes the bar return. The
  // default entry key Tab stands for arriving by keyboard and does not change the value.
  uint16_t RunBar(ScrollBarRecord& bar, int16_t& value, uint16_t entry = keys::Tab) {
    return Run(kScrollBar, &bar, &value, entry);
  }
};

TEST_F(ScrollBarTest, ThumbCell) {
  const struct {
    uint8_t length;
    int16_t minimum;
    uint16_t count;
    int16_t value;
    int cell;
  } cases[] = {
      {10, 0, 25, 0, 1},  {10, 0, 25, 12, 4},  // d = 84, q = 3, r = 12: not above 12
      {10, 0, 25, 13, 5},                      // d = 91, q = 3, r = 19
      {10, 0, 25, 24, 8}, {10, -5, 25, -5, 1}, {10, -5, 25, 19, 8},
      {10, 0, 1, 0, 1},   {3, 0, 10, 7, 1},    {4, 0, 3, 2, 2},
  };
  for (const auto& c : cases) {
    const ScrollBarRecord bar = MakeScrollBarRecord(0, kX, kY, c.length, c.minimum, c.count);
    EXPECT_EQ(ScrollBarThumbCell(bar, c.value), c.cell)
        << int{c.length} << " " << c.count << " " << c.value;
  }
}

TEST_F(ScrollBarTest, Draw) {
  ScrollBarRecord vertical = MakeScrollBarRecord(0, kX, kY, 5, 0, 10);
  int16_t value = 9;
  Draw(kScrollBar, &vertical, &value);
  // The largest value puts the thumb on the last track cell: 9 * 2 / 9 = 2, plus 1 for the arrow.
  EXPECT_EQ(Column(5), (std::string{kUp, kTrack, kTrack, kThumb, kDown}));
  EXPECT_EQ(AttributeAt(kY, kX), Screen().scheme.normal);

  // A count of 0 leaves nothing to point at, so the track is drawn without a thumb.
  ScrollBarRecord horizontal = MakeScrollBarRecord(kScrollBarHorizontal, kX, kY, 4, 0, 0);
  Draw(kScrollBar, &horizontal, &value);
  EXPECT_EQ(Cells(kY, kX, 4), (std::string{kLeftArrow, kTrack, kTrack, kRightArrow}));

  // A length of 0 is drawn as the shortest possible bar, two arrows and no track.
  ScrollBarRecord shortest = MakeScrollBarRecord(0, kX, kY + 10, 0, 0, 10);
  Draw(kScrollBar, &shortest, &value);
  EXPECT_EQ(Cells(kY + 10, kX, 1) + Cells(kY + 11, kX, 1), (std::string{kUp, kDown}));
}

TEST_F(ScrollBarTest, Keys) {
  ScrollBarRecord bar = MakeScrollBarRecord(0, kX, kY, 6, 10, 5);  // values 10 .. 14
  int16_t value = 11;
  Draw(kScrollBar, &bar, &value);
  backend_.Key(keys::Down);
  backend_.Key(keys::Down);
  backend_.Key(keys::Right);  // the other pair ends a vertical bar's run
  EXPECT_EQ(RunBar(bar, value), keys::Right);
  EXPECT_EQ(value, 13);
  // Two steps were made in this run, yet the change is counted once.
  EXPECT_EQ(changed_, 1);
  // Value 13 is 3 above the minimum: 3 * 3 / 4 = 2 with remainder 1, which is not above 2, so the
  // thumb is in cell 3.
  EXPECT_EQ(Column(6), (std::string{kUp, kTrack, kTrack, kThumb, kTrack, kDown}));

  backend_.Key(keys::End);
  backend_.Key(keys::Down);  // at the maximum: a beep
  backend_.Key(Stroke(keys::Enter));
  RunBar(bar, value);
  EXPECT_EQ(value, 14);
  EXPECT_EQ(backend_.Bells(), 1);

  backend_.Key(keys::Home);
  backend_.Key(keys::Up);
  backend_.Key(Stroke(keys::Enter));
  RunBar(bar, value);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(backend_.Bells(), 2);
  EXPECT_EQ(Column(6), (std::string{kUp, kThumb, kTrack, kTrack, kTrack, kDown}));
}

TEST_F(ScrollBarTest, HorizontalBarUsesLeftAndRight) {
  ScrollBarRecord bar = MakeScrollBarRecord(kScrollBarHorizontal, kX, kY, 6, 0, 5);
  int16_t value = 2;
  backend_.Key(keys::Right);
  // Up belongs to vertical bars, so it ends the run and goes back to the caller.
  backend_.Key(keys::Up);
  EXPECT_EQ(RunBar(bar, value), keys::Up);
  EXPECT_EQ(value, 3);
}

TEST_F(ScrollBarTest, NothingToScrollPassesTheFocusOn) {
  ScrollBarRecord bar = MakeScrollBarRecord(0, kX, kY, 6, 0, 0);
  int16_t value = 0;
  EXPECT_EQ(RunBar(bar, value), keys::UseLast);
  // Even a press on the bar's own first cell misses when the count is 0.
  EXPECT_FALSE(ScrollBarHitTest(&bar, keys::MouseLeftPress, kY << 8 | kX));
}

TEST_F(ScrollBarTest, ClicksOnArrowsAndTrack) {
  ScrollBarRecord bar = MakeScrollBarRecord(0, kX, kY, 10, 0, 25);  // 7 track cells
  int16_t value = 5;
  const struct {
    int row;
    int16_t value;
  } cases[] = {
      {kY + 9, 6},                 // the last arrow
      {kY, 5},                     // the first arrow
      {kY + 1, 0},  {kY + 4, 10},  // v = 72: 72 div 7 = 10, 2 is not above 3
      {kY + 5, 14},                // v = 96: 13, and 5 is above 3
      {kY + 8, 24},
  };
  for (const auto& c : cases) {
    Click(kX, static_cast<uint8_t>(c.row));
    backend_.Key(Stroke(keys::Enter));
    EXPECT_EQ(RunBar(bar, value), keys::Enter);
    EXPECT_EQ(value, c.value) << c.row;
  }
  // A press beside the bar ends the run and is handed to the caller.
  Click(kX + 1, kY);
  EXPECT_EQ(RunBar(bar, value), keys::MouseLeftPress);
}

TEST_F(ScrollBarTest, MiddleOfABarOfThreeGivesTheMinimum) {
  ScrollBarRecord bar = MakeScrollBarRecord(0, kX, kY, 3, -4, 9);
  int16_t value = 2;
  // The only track cell is first and last at once, so the usual divisor would be 0; the minimum is
  // used instead.
  Click(kX, kY + 1);
  backend_.Key(Stroke(keys::Enter));
  RunBar(bar, value);
  EXPECT_EQ(value, -4);
}

TEST_F(ScrollBarTest, HeldButtonKeepsStepping) {
  ScrollBarRecord bar = MakeScrollBarRecord(0, kX, kY, 10, 0, 25);
  int16_t value = 0;
  backend_.Mouse(kMouseLeftButton, kX, kY + 9);
  backend_.Wait(15);  // the first repeat after 10 ticks, then every 2
  backend_.Mouse(0, kX, kY + 9);
  backend_.Key(Stroke(keys::Enter));
  RunBar(bar, value);
  // The press itself steps once, then the repeats at ticks 10, 12 and 14 fall within the 15 ticks.
  EXPECT_EQ(value, 1 + 3);
}

TEST_F(ScrollBarTest, EnteringClickIsTheFirstKeyAndOneShotReturnsAfterIt) {
  ScrollBarRecord bar = MakeScrollBarRecord(kScrollBarOneShot, kX, kY, 10, 0, 25);
  int16_t value = 3;
  // The click that brings the focus is passed as the entry key, so its position has to be set by
  // hand instead of being queued. It lies on the last arrow and steps from 3 to 4.
  Input().mousePosition = (kY + 9) << 8 | kX;
  EXPECT_EQ(RunBar(bar, value, keys::MouseLeftPress), 0);
  EXPECT_EQ(value, 4);
  backend_.Key(keys::Down);
  EXPECT_EQ(RunBar(bar, value), keys::Down);
  EXPECT_EQ(value, 5);
}

TEST_F(ScrollBarTest, HitTest) {
  ScrollBarRecord vertical = MakeScrollBarRecord(0, kX, kY, 4, 0, 5);
  ScrollBarRecord horizontal = MakeScrollBarRecord(kScrollBarHorizontal, kX, kY, 4, 0, 5);
  const struct {
    ScrollBarRecord* bar;
    uint16_t key;
    int column;
    int row;
    bool hit;
  } cases[] = {
      {&vertical, keys::MouseLeftPress, kX, kY, true},
      {&vertical, keys::MouseLeftPress, kX, kY + 3, true},
      {&vertical, keys::MouseLeftPress, kX, kY + 4, false},
      {&vertical, keys::MouseLeftPress, kX + 1, kY, false},
      {&vertical, keys::MouseLeftHeld, kX, kY, false},
      {&horizontal, keys::MouseLeftPress, kX + 3, kY, true},
      {&horizontal, keys::MouseLeftPress, kX + 4, kY, false},
      {&horizontal, keys::MouseLeftPress, kX, kY + 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrollBarHitTest(c.bar, c.key, static_cast<uint16_t>(c.row << 8 | c.column)), c.hit)
        << c.column << "," << c.row;
  }
}

}  // namespace
}  // namespace ui::testing
