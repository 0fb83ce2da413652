/*
 * Draws a scroll bar from its packed record and runs it, turning keys and mouse clicks into a new
 * 16-bit value. Bar decodes the record and maps between values and cells; BarRun holds the value
 * of one run and applies one key at a time. ScrollBarRun ties them together: it places the cursor,
 * gets a key, lets BarRun handle it, then moves the thumb and stores the value if it has changed.
 * A click that started the run is handled before the first ReadKey.
 */
#include "ui/controls/scroll_bar.h"

#include <algorithm>
#include <cstring>

#include "ui/dialog.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

// Two arrows and no track. Drawing code tests for a longer bar before it shows a thumb, because
// ThumbCell answers 1 here too, and that is the second arrow's cell.
constexpr uint8_t kShortestBar = 2;

// Characters of the scroll bar border set.
constexpr uint8_t kUpArrow = 0;
constexpr uint8_t kLeftArrow = 1;
constexpr uint8_t kDownArrow = 2;
constexpr uint8_t kRightArrow = 3;
constexpr uint8_t kTrack = 4;
constexpr uint8_t kThumb = 5;

uint16_t BigEndian(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}
void PutBigEndian(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value >> 8);
  bytes[1] = static_cast<uint8_t>(value);
}

// The record decoded, with the geometry the draw and the run share.
class Bar {
 public:
  // Keeps a reference, so the record has to outlive the Bar. The minimum is signed: the bytes FF
  // FE give −2.
  explicit Bar(const ScrollBarRecord& record)
      : record_(record),
        length_(std::max(record.length, kShortestBar)),
        minimum_(static_cast<int16_t>(BigEndian(record.minimum))),
        count_(BigEndian(record.count)) {}

  bool Horizontal() const { return (record_.options & kScrollBarHorizontal) != 0; }
  bool OneShot() const { return (record_.options & kScrollBarOneShot) != 0; }
  int Length() const { return length_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return minimum_ + count_ - 1; }
  int Count() const { return count_; }

  int ThumbCell(int value) const {
    // One value, or a track of one cell, leaves the thumb nowhere to go; a count of 1 would also
    // make the divisor below 0.
    if (count_ <= 1 || length_ <= 3) return 1;
    const int span = length_ - 3;
    const int d = (value - minimum_) * span;
    // Scales the offset to the track and rounds to the nearest cell. With length 10, minimum 0 and
    // count 100, value 50 gives d = 350; 350 / 99 is 3, remainder 53, which is above 49, so the
    // cell is 3 + 1 + 1 = 5.
    const int cell = d / (count_ - 1) + 1 + (d % (count_ - 1) > (count_ - 1) / 2 ? 1 : 0);
    // A value outside the range would put the thumb on an arrow or off the bar.
    return std::clamp(cell, 1, length_ - 2);
  }

  // The value a click on track cell `cell` asks for.
  int ValueAt(int cell) const {
    if (length_ <= 3) return minimum_;
    const int span = length_ - 3;
    const int v = (cell - 1) * (count_ - 1);
    // The reverse of ThumbCell with the same rounding. On the bar of 10 cells and 100 values, cell
    // 5 gives v = 396; 396 / 7 is 56, remainder 4, which is above 3, so the value is 57. Many
    // values can share a cell, so a click on the thumb itself may change the value.
    const int index = v / span + (v % span > span / 2 ? 1 : 0);
    return std::min(index, count_ - 1) + minimum_;
  }

  // The cell under a window-relative position, or −1.
  int CellAt(uint16_t position) const {
    // A position packs the row in the high byte and the column in the low byte.
    const int column = position & 0xFF;
    const int row = position >> 8;
    const int along = Horizontal() ? column - record_.x : row - record_.y;
    const bool across = Horizontal() ? row == record_.y : column == record_.x;
    return across && along >= 0 && along < length_ ? along : -1;
  }

  void DrawCell(int cell, uint8_t part) const {
    const uint8_t column = static_cast<uint8_t>(record_.x + (Horizontal() ? cell : 0));
    const uint8_t row = static_cast<uint8_t>(record_.y + (Horizontal() ? 0 : cell));
    const ScreenState& screen = Screen();
    ScrFillChar(screen.borders[kBorderScrollBar][part], column, row, 1, screen.scheme.normal,
                kScrCut);
  }
  void PlaceCursor(int cell) const {
    ScrSetCursor(static_cast<uint8_t>(record_.x + (Horizontal() ? cell : 0)),
                 static_cast<uint8_t>(record_.y + (Horizontal() ? 0 : cell)), kScrRelative);
  }

  void Draw(int value) const {
    DrawCell(0, Horizontal() ? kLeftArrow : kUpArrow);
    for (int cell = 1; cell < length_ - 1; ++cell) DrawCell(cell, kTrack);
    DrawCell(length_ - 1, Horizontal() ? kRightArrow : kDownArrow);
    if (count_ != 0 && length_ > kShortestBar) DrawCell(ThumbCell(value), kThumb);
  }

 private:
  const ScrollBarRecord& record_;
  const uint8_t length_;
  const int minimum_;
  const int count_;
};

int16_t LoadValue(const uint8_t* data) {
  int16_t value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

// One run: the value and what the key in hand does to it.
class BarRun {
 public:
  BarRun(const Bar& bar, int value) : bar_(bar), value_(value) {}

  int Value() const { return value_; }

  // True when the key ends the run; a click on the bar turns it into 0.
  bool Handle(uint16_t& key, bool enteringClick) {
    const uint16_t towardsMinimum = bar_.Horizontal() ? keys::Left : keys::Up;
    const uint16_t towardsMaximum = bar_.Horizontal() ? keys::Right : keys::Down;
    const uint16_t otherBackward = bar_.Horizontal() ? keys::Up : keys::Left;
    const uint16_t otherForward = bar_.Horizontal() ? keys::Down : keys::Right;
    if (key == keys::Home) {
      value_ = bar_.Minimum();
    } else if (key == keys::End) {
      value_ = bar_.Maximum();
    } else if (key == towardsMinimum) {
      Step(-1);
    } else if (key == towardsMaximum) {
      Step(1);
    } else if (key == otherBackward || key == otherForward) {
      // Arrows across the bar's direction do not move the thumb; they can only end the run, as
      // exit keys.
      return IsExitKey(key);
    } else if (key == keys::MouseLeftPress || key == keys::MouseLeftHeld) {
      const int cell = bar_.CellAt(MouseClickPos(kScrCut));
      // Off the bar, a held button does nothing and the click that started the run is ignored. A
      // new press there ends the run if it is an exit key.
      if (cell < 0) return key == keys::MouseLeftPress && !enteringClick && IsExitKey(key);
      Click(cell);
      // The click is used up, so a one-shot run returns 0 instead of the press.
      key = 0;
    } else {
      return IsExitKey(key) || IsExitChar(key);
    }
    return false;
  }

 private:
  void Step(int direction) {
    const int limit = direction < 0 ? bar_.Minimum() : bar_.Maximum();
    if (value_ == limit) {
      Beep();
    } else {
      value_ += direction;
    }
  }

  void Click(int cell) {
    if (cell == 0) {
      Step(-1);
    } else if (cell == bar_.Length() - 1) {
      Step(1);
    } else {
      value_ = bar_.ValueAt(cell);
    }
  }

  const Bar& bar_;
  int value_;
};

}  // namespace

ScrollBarRecord MakeScrollBarRecord(uint8_t options, uint8_t x, uint8_t y, uint8_t length,
                                    int16_t minimum, uint16_t count) {
  ScrollBarRecord record{options, x, y, length, {}, {}, 0};
  PutBigEndian(record.minimum, static_cast<uint16_t>(minimum));
  PutBigEndian(record.count, count);
  return record;
}

int ScrollBarThumbCell(const ScrollBarRecord& bar, int16_t value) {
  return Bar(bar).ThumbCell(value);
}

void ScrollBarDraw(void* node, uint8_t* data) {
  Bar(*static_cast<const ScrollBarRecord*>(node)).Draw(LoadValue(data));
}

uint16_t ScrollBarRun(void* node, uint8_t* data, uint8_t* changed) {
  const Bar bar(*static_cast<const ScrollBarRecord*>(node));
  if (bar.Count() == 0) return keys::UseLast;
  const uint16_t last = Input().lastKey;
  uint16_t pending = last == keys::MouseLeftPress || last == keys::MouseLeftHeld ? last : 0;
  const uint16_t shape = ScrGetCursorShape();
  ScrSetCursorShape(Screen().scheme.overwriteCursor);

  BarRun run(bar, LoadValue(data));
  uint16_t key = 0;
  for (bool done = false; !done;) {
    const int before = run.Value();
    bar.PlaceCursor(bar.Length() > kShortestBar ? bar.ThumbCell(before) : 0);
    const bool enteringClick = pending != 0;
    key = pending != 0 ? pending : ReadKey();
    pending = 0;
    // Handle stands first, so a one-shot bar still acts on its key before the loop ends.
    done = run.Handle(key, enteringClick) || bar.OneShot();
    // The changed flag is set here but not cleared anywhere in the run, so the caller has to start
    // it at 0.
    if (run.Value() != before) {
      if (bar.Length() > kShortestBar) {
        // The old thumb is wiped first: both values can fall on the same cell, and the reverse
        // order would leave a track character there.
        bar.DrawCell(bar.ThumbCell(before), kTrack);
        bar.DrawCell(bar.ThumbCell(run.Value()), kThumb);
      }
      const auto value = static_cast<int16_t>(run.Value());
      std::memcpy(data, &value, sizeof value);
      *changed = 1;
    }
  }
  ScrSetCursorShape(shape);
  return key;
}

bool ScrollBarHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  const Bar bar(*static_cast<const ScrollBarRecord*>(node));
  return key == keys::MouseLeftPress && bar.Count() > 0 && bar.CellAt(mousePosition) >= 0;
}

}  // namespace ui
