#pragma once
// The six number fields (classes 4, 5, 6 and 10, 11, 12): a value of 8, 16
// or 32 bits, signed or not, edited as decimal text by the TextField editor
// with the digits (and for the signed types "-") as the allowed characters.
// Their node is a FieldNode; the hit test is TextFieldHitTest.
//
// The slot is written only when the text was changed. The digits are taken
// in 32-bit arithmetic and the bits that fit the slot are kept: no range
// check, an empty text stores 0.
namespace ui {

// Puts the six classes into the control class table.
void RegisterNumberFieldClasses();

}  // namespace ui
