/*
 * Runs the date field on its own and checks drawing, typing, pasting, cursor movement, clicks and
 * the hit test. Node builds the field's stored form in node_, and RunTyping queues text and an
 * Enter, then runs the control on that node, so Node has to be called first. Results are read from
 * the DateRecord, from changed_, from the bell count and from the row snapshots taken at each key
 * read.
 */
#include "ui/controls/date_field.h"

#include <gtest/gtest.h>

#include <string>

#include "control_test_support.h"
#include "tests/support/key_strokes.h"

namespace ui::testing {
namespace {

using testsupport::Stroke;

constexpr uint8_t kX = 1;
constexpr uint8_t kY = 2;
// Column of the first digit: the label has six characters, so it is 1 + 6 = 7.
constexpr uint8_t kStart = kX + 6;  // behind "Date: "

class DateFieldTest : public ControlTest {
 protected:
  // The node is options, column, row and separator, one byte each, then the label with its final
  // zero. The pointer leads into node_ and is good until the next call.
  void* Node(uint8_t options, char separator = '.') {
    node_ = {static_cast<char>(options), static_cast<char>(kX), static_cast<char>(kY), separator};
    node_ += "Date: ";
    node_ += '\0';
    return node_.data();
  }
  // Keys and clicks a test has queued before this call are read ahead of the typed text.
  uint16_t RunTyping(const std::string& typed, DateRecord& date, uint16_t entry = keys::Tab) {
    backend_.Text(typed);
    backend_.Key(Stroke(keys::Enter));
    return Run(kDateField, node_.data(), &date, entry);
  }

  std::string node_;
};

TEST_F(DateFieldTest, DrawForms) {
  const struct {
    uint8_t options;
    char separator;
    const char* shown;
  } cases[] = {
      {kDateWithYear, '.', "05.03.2024"},
      {0, '.', "05.03.####"},
      {kDateMonthFirst | kDateWithYear, '/', "03/05/2024"},
  };
  for (const auto& c : cases) {
    // The row is filled with # first, so the year cells of a field without a year show that
    // drawing leaves them alone.
    ScrFillChar('#', 0, kY, 80, Screen().scheme.normal, kScrCut);
    DateRecord date{5, 3, 2024};
    Draw(kDateField, Node(c.options, c.separator), &date);
    EXPECT_EQ(Cells(kY, kX, 16), std::string("Date: ") + c.shown);
    EXPECT_EQ(AttributeAt(kY, kX), Screen().scheme.normal);
    EXPECT_EQ(AttributeAt(kY, kStart), Screen().scheme.accent);
  }
}

TEST_F(DateFieldTest, EightDigitsFillAllCellsAndSkipSeparators) {
  Node(kDateWithYear);
  WatchRow(kY);
  DateRecord date{1, 1, 2000};
  Draw(kDateField, node_.data(), &date);
  EXPECT_EQ(RunTyping("24121999", date), keys::Enter);
  EXPECT_EQ(changed_, 1);
  EXPECT_EQ(date.day, 24);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.year, 1999);
  // This snapshot dates from the read of the closing Enter, when all eight digits were in place.
  EXPECT_EQ(AtLastRead().row.substr(kStart, 10), "24.12.1999");
  EXPECT_EQ(AtLastRead().cursorColumn, kStart + 10);
  // The cursor never rested on a separator.
  for (const KeySnapshot& read : g_snapshots.reads) {
    // Offsets 2 and 5 are the two separators in dd.mm.yyyy.
    EXPECT_NE(read.cursorColumn, kStart + 2);
    EXPECT_NE(read.cursorColumn, kStart + 5);
  }
}

// A pasted date fills the digits and passes over its separators; nothing
// pasted ends the field.
TEST_F(DateFieldTest, PastedDigitsFillTheField) {
  Node(kDateWithYear);
  DateRecord date{1, 1, 2000};
  Draw(kDateField, node_.data(), &date);
  backend_.Paste("24.12.1999\n");
  backend_.Key(Stroke(keys::Enter));
  EXPECT_EQ(Run(kDateField, node_.data(), &date), keys::Enter);
  EXPECT_EQ(date.day, 24);
  EXPECT_EQ(date.month, 12);
  EXPECT_EQ(date.year, 1999);
  // Neither the dots nor the line feed counted as a refused key.
  EXPECT_EQ(backend_.Bells(), 0);
}

// The month comes first here. Two Rights reach the day, 09 fills it, and four Lefts go back from
// behind the last digit to the first, where 13 replaces the month. The x is refused with the one
// bell, and the year, which is not shown, keeps its value.
TEST_F(DateFieldTest, MovementAndRefusals) {
  Node(kDateMonthFirst);
  DateRecord date{5, 3, 2024};
  backend_.Key(keys::Right);
  backend_.Key(keys::Right);  // over the separator onto the day
  backend_.Text("09");
  for (int i = 0; i < 4; ++i) backend_.Key(keys::Left);  // back over the separator
  backend_.Text("13x");
  EXPECT_EQ(RunTyping("", date), keys::Enter);
  EXPECT_EQ(date.month, 13);  // no calendar check
  EXPECT_EQ(date.day, 9);
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(backend_.Bells(), 1);
}

TEST_F(DateFieldTest, FullFieldRefusesDigitsAndTheRecordIsAlwaysWritten) {
  Node(0);
  DateRecord date{123, 4, 1990};
  RunTyping("", date);
  // Nothing was typed, so no change is reported, although the day 123 comes back as the 23 its two
  // cells can show.
  EXPECT_EQ(changed_, 0);
  EXPECT_EQ(date.day, 23);  // written back from the two digit cells
  EXPECT_EQ(date.year, 1990);

  // Four digits fill the day and the month; the fifth finds no cell and rings the bell.
  RunTyping("11111", date);
  EXPECT_EQ(date.day, 11);
  EXPECT_EQ(date.month, 11);
  EXPECT_EQ(backend_.Bells(), 1);
}

TEST_F(DateFieldTest, Clicks) {
  Node(kDateWithYear);
  DateRecord date{1, 2, 2003};
  Click(kStart + 2, kY);  // the separator: the cursor moves on to the month
  // The 9 replaces the first digit of the month 02, which makes it 92.
  EXPECT_EQ(RunTyping("9", date), keys::Enter);
  EXPECT_EQ(date.month, 92);

  // The row is in the high byte and the column in the low byte. Entered with a mouse press, the
  // field places its cursor from this position, and the 3 turns the day 01 into 31.
  Input().mousePosition = kY << 8 | kX;  // the label: the first digit
  RunTyping("3", date, keys::MouseLeftPress);
  EXPECT_EQ(date.day, 31);

  Click(0, 0);
  // A click outside the field ends the run with the press, so the queued Enter is not reached.
  EXPECT_EQ(RunTyping("", date), keys::MouseLeftPress);
}

// The label belongs to the clickable area. Behind it lie 5 cells without a year and 10 with one,
// so the last hits are at offsets 4 and 9.
TEST_F(DateFieldTest, HitTest) {
  const struct {
    uint8_t options;
    int column;
    bool hit;
  } cases[] = {{0, kX, true},
               {0, kX - 1, false},
               {0, kStart + 4, true},
               {0, kStart + 5, false},
               {kDateWithYear, kStart + 9, true},
               {kDateWithYear, kStart + 10, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(DateFieldHitTest(Node(c.options), keys::MouseLeftPress,
                               static_cast<uint16_t>(kY << 8 | c.column)),
              c.hit)
        << c.column;
  }
  EXPECT_FALSE(DateFieldHitTest(Node(0), keys::MouseLeftPress, (kY + 1) << 8 | kStart));
}

}  // namespace
}  // namespace ui::testing
