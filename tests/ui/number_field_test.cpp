/*
 * Runs the numeric entry fields on hand-built control nodes, with scripted keys as input and a
 * small byte buffer as the variable being edited. A node is made by the fixture, handed to Run or
 * Draw together with the slot, and then the slot, the node, the drawn cells or the bells are
 * checked. Drawing writes adjusted lengths back into the node, so a node carries state from one
 * call to the next.
 */
#include "ui/controls/number_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "control_test_support.h"
#include "tests/support/key_strokes.h"
#include "ui/controls/text_field.h"

namespace ui::testing {
namespace {

using testsupport::Stroke;

constexpr uint8_t kY = 1;

class NumberFieldTest : public ControlTest {
 protected:
  // Lays out the node byte by byte: the fixed part ends with the fill character '_', and the
  // zero-terminated label follows. The label takes three columns, so the input starts at column 3.
  // The pointer holds until the next Node call.
  void* Node(uint8_t width, uint8_t maxLength) {
    node_ = {0,  static_cast<char>(kY), static_cast<char>(width), static_cast<char>(maxLength), 0,
             '_'};
    node_ += "N: ";
    node_ += '\0';
    return node_.data();
  }
  // A view onto the same bytes, so that changes a control makes to its node can be read here.
  FieldNode& Field() { return *reinterpret_cast<FieldNode*>(node_.data()); }

  std::string node_;
};

struct TypedCase {
  uint8_t controlClass;
  int64_t initial;
  const char* typed;  // after Ctrl+Backspace
  // 64 bits hold both ends of the table, 4294967295 and INT32_MIN, without a change of sign.
  int64_t expected;
  int bells;
};

// Reads only as many bytes as the class stores and widens them by its sign: the byte 0x80 gives
// 128 for kUInt8Field and -128 for kInt8Field. The copies avoid reading a byte buffer through a
// wider, possibly misaligned pointer.
int64_t Load(const uint8_t* slot, uint8_t controlClass) {
  switch (controlClass) {
    case kUInt8Field:
      return slot[0];
    case kInt8Field:
      return static_cast<int8_t>(slot[0]);
    case kUInt16Field: {
      uint16_t v;
      std::memcpy(&v, slot, 2);
      return v;
    }
    case kInt16Field: {
      int16_t v;
      std::memcpy(&v, slot, 2);
      return v;
    }
    case kUInt32Field: {
      uint32_t v;
      std::memcpy(&v, slot, 4);
      return v;
    }
    default: {
      int32_t v;
      std::memcpy(&v, slot, 4);
      return v;
    }
  }
}

// Length and characters are checked while typing, the range is not. "654321" loses its sixth digit
// with a beep, but "300" is taken whole and stored as its low byte, 44. In "a-4" an unsigned field
// refuses both the letter and the minus, hence two bells.
TEST_F(NumberFieldTest, TypedDigitsPerTypeAndWidth) {
  const TypedCase cases[] = {
      {kUInt8Field, 7, "255", 255, 0},
      {kUInt8Field, 7, "1234", 123, 1},  // three digits at most
      {kUInt8Field, 7, "300", 300 & 0xFF, 0},
      {kUInt8Field, 7, "a-4", 4, 2},
      {kUInt16Field, 7, "654321", 65432, 1},
      {kUInt16Field, 7, "70000", 70000 & 0xFFFF, 0},
      {kUInt32Field, 7, "4294967295", 4294967295, 0},
      {kInt8Field, 7, "-128", -128, 0},
      {kInt8Field, 7, "-1234", -123, 1},
      {kInt16Field, 7, "-5", -5, 0},
      {kInt16Field, 7, "-32768", -32768, 0},
      {kInt32Field, 7, "-2147483648", INT32_MIN, 0},
      {kInt32Field, 7, "x12", 12, 1},
      {kInt16Field, 42, "", 0, 0},  // an empty field stores 0
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string("class ") + std::to_string(c.controlClass) + " typing " + c.typed);
    // Built anew for each case, because the previous run may have left the lengths of another type
    // in the node.
    Node(20, 0);
    uint8_t slot[4];
    const auto initial = static_cast<uint32_t>(c.initial);
    std::memcpy(slot, &initial, sizeof slot);
    const int bells = backend_.Bells();
    backend_.Key(Stroke(keys::CtrlBackspace));
    backend_.Text(c.typed);
    backend_.Key(Stroke(keys::Enter));
    EXPECT_EQ(Run(c.controlClass, node_.data(), slot), keys::Enter);
    EXPECT_EQ(changed_, 1);
    EXPECT_EQ(Load(slot, c.controlClass), c.expected);
    EXPECT_EQ(backend_.Bells() - bells, c.bells);
  }
}

// The caps are the longest decimal text of each type: 10 for 4294967295, 5 for 65535, 3 for 255,
// and one more for the minus sign where the type has one, as in -32768. A node maximum of 0 means
// the cap itself, and the width of 20 shrinks along with it.
TEST_F(NumberFieldTest, MaximumLengthIsCappedPerTypeButASmallerOneStays) {
  const struct {
    uint8_t controlClass;
    uint8_t nodeMax;
    uint8_t capped;
  } cases[] = {{kUInt32Field, 0, 10}, {kUInt16Field, 20, 5}, {kUInt8Field, 0, 3},
               {kInt32Field, 0, 11},  {kInt16Field, 0, 6},   {kInt8Field, 0, 4},
               {kUInt32Field, 2, 2}};
  for (const auto& c : cases) {
    Node(20, c.nodeMax);
    uint8_t slot[4] = {};
    Draw(c.controlClass, node_.data(), slot);
    EXPECT_EQ(Field().maxLength, c.capped);
    EXPECT_EQ(Field().width, c.capped);
  }
}

TEST_F(NumberFieldTest, DrawShowsTheDecimalText) {
  Node(6, 0);
  const int16_t value = -42;
  Draw(kInt16Field, node_.data(), const_cast<int16_t*>(&value));
  EXPECT_EQ(Cells(kY, 0, 9), "N: -42___");
  const uint8_t zero = 0;
  Draw(kUInt8Field, node_.data(), const_cast<uint8_t*>(&zero));
  // The second draw has cut the field to three cells, so the text now ends after six columns,
  // label included.
  EXPECT_EQ(Cells(kY, 0, 6), "N: 0__");
}

TEST_F(NumberFieldTest, LeavingWithoutTypingKeepsTheSlot) {
  // 1000 does not fit three digits: written back it would become 100.
  Node(3, 3);
  uint16_t slot = 1000;
  backend_.Key(keys::Left);
  backend_.Key(Stroke(keys::Enter));
  EXPECT_EQ(Run(kUInt16Field, node_.data(), &slot), keys::Enter);
  EXPECT_EQ(changed_, 0);
  EXPECT_EQ(slot, 1000);
}

TEST_F(NumberFieldTest, DigitSetIsSwappedInOnlyForTheRun) {
  KeySet* allowed = KeySets().allowedChars;
  Node(6, 0);
  int8_t slot = 0;
  backend_.Key(Stroke(keys::Enter));
  Run(kInt8Field, node_.data(), &slot);
  EXPECT_EQ(KeySets().allowedChars, allowed);
  // The minus sign that a signed field accepts must not stay in the shared digit set, or unsigned
  // fields would take it afterwards.
  EXPECT_FALSE(KeySetHas(*KeySets().digits, '-'));
  EXPECT_TRUE(KeySetHas(*KeySets().allowedChars, 'a'));
}

TEST_F(NumberFieldTest, HitTestIsTheTextFields) {
  Node(3, 0);
  // The input covers columns 3 to 5, after the label, so column 5 is the last hit and column 6 the
  // first miss.
  EXPECT_TRUE(ControlClassOf(kUInt8Field).hitTest(node_.data(), keys::MouseLeftPress, kY << 8 | 5));
  EXPECT_FALSE(
      ControlClassOf(kUInt8Field).hitTest(node_.data(), keys::MouseLeftPress, kY << 8 | 6));
}

}  // namespace
}  // namespace ui::testing
