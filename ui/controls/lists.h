#pragma once
// The family of lists: ListBox (class 9) and ScrollBar (class 14).
namespace ui {

void RegisterListClasses();

}  // namespace ui
