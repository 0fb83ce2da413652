/*
 * Edits integers of six types as decimal text through the text field's functions. Prepare turns
 * the slot into text in a local buffer, the text field draws or edits that buffer, and a changed
 * text is converted back into the slot. One table row per type supplies the limits and the slot
 * access, and its index is a template argument, so each class gets plain functions of its own.
 */
#include "ui/controls/number_field.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "ui/char_convert.h"
#include "ui/control_class.h"
#include "ui/controls/text_field.h"
#include "ui/key_sets.h"

namespace ui {
namespace {

// Room for "-2147483648" and the terminator.
constexpr std::size_t kNumberTextBytes = 12;

// An int64_t holds the values of all six types, so one signature serves the whole table.
template <typename T>
int64_t LoadSlot(const uint8_t* slot) {
  T value;
  std::memcpy(&value, slot, sizeof value);
  return value;
}
// Keeps the low bits only: 300 stored in an 8-bit slot becomes 44.
template <typename T>
void StoreSlot(uint8_t* slot, uint32_t bits) {
  const auto value = static_cast<T>(bits);
  std::memcpy(slot, &value, sizeof value);
}

struct NumberType {
  uint8_t classNumber;
  uint8_t maxLength;  // the longest text of the type
  bool isSigned;
  int64_t (*load)(const uint8_t* slot);
  void (*store)(uint8_t* slot, uint32_t bits);
};

constexpr NumberType kNumberTypes[] = {
    {kUInt32Field, 10, false, LoadSlot<uint32_t>, StoreSlot<uint32_t>},
    {kUInt16Field, 5, false, LoadSlot<uint16_t>, StoreSlot<uint16_t>},
    {kUInt8Field, 3, false, LoadSlot<uint8_t>, StoreSlot<uint8_t>},
    {kInt32Field, 11, true, LoadSlot<int32_t>, StoreSlot<int32_t>},
    {kInt16Field, 6, true, LoadSlot<int16_t>, StoreSlot<int16_t>},
    {kInt8Field, 4, true, LoadSlot<int8_t>, StoreSlot<int8_t>},
};

// The node's maximum length, capped at the type's longest text, and the
// value as text.
void Prepare(const NumberType& type, void* node, const uint8_t* slot, char* text) {
  auto& field = *static_cast<FieldNode*>(node);
  // Changes the node itself. A length of 0 stands for the type's own limit.
  if (field.maxLength == 0 || field.maxLength > type.maxLength) field.maxLength = type.maxLength;
  const int64_t value = type.load(slot);
  if (type.isSigned) {
    SignedToText(static_cast<int32_t>(value), text, 10);
  } else {
    UnsignedToText(static_cast<uint32_t>(value), text, 10);
  }
}

template <int kType>
void NumberFieldDraw(void* node, uint8_t* data) {
  char text[kNumberTextBytes];
  Prepare(kNumberTypes[kType], node, data, text);
  TextFieldDraw(node, reinterpret_cast<uint8_t*>(text));
}

template <int kType>
uint16_t NumberFieldRun(void* node, uint8_t* data, uint8_t* changed) {
  const NumberType& type = kNumberTypes[kType];
  char text[kNumberTextBytes];
  Prepare(type, node, data, text);

  KeySetState& sets = KeySets();
  KeySet* allowed = sets.allowedChars;
  sets.allowedChars = sets.digits;
  // The minus sign goes into the shared digit set, so it has to come out again after the run, or
  // unsigned fields would accept it too.
  if (type.isSigned) KeySetAdd(*sets.digits, '-');
  const uint16_t key = TextFieldRun(node, reinterpret_cast<uint8_t*>(text), changed);
  if (type.isSigned) KeySetRemove(*sets.digits, '-');
  sets.allowedChars = allowed;

  if (*changed != 0) {
    // Negative numbers survive the unsigned detour: -1 becomes 0xFFFFFFFF, whose low 8 or 16 bits
    // are again -1.
    type.store(data, type.isSigned ? static_cast<uint32_t>(TextToSigned(text, 10))
                                   : TextToUnsigned(text, 10));
  }
  return key;
}

template <int... kTypes>
void RegisterAll(std::integer_sequence<int, kTypes...>) {
  (RegisterControlClass(
       kNumberTypes[kTypes].classNumber,
       {NumberFieldDraw<kTypes>, NumberFieldRun<kTypes>, nullptr, TextFieldHitTest}),
   ...);
}

}  // namespace

void RegisterNumberFieldClasses() {
  RegisterAll(std::make_integer_sequence<int, std::size(kNumberTypes)>());
}

}  // namespace ui
