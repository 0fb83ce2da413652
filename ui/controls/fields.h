#pragma once
// The family of input fields: StaticText, CharRow, FrameBox, TextField, the
// six number fields and DateField (classes 0 to 6 and 10 to 13).
namespace ui {

void RegisterFieldClasses();

}  // namespace ui
