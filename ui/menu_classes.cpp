#include "ui/control_class.h"
#include "ui/menus.h"

namespace ui {
namespace {

// A MenuList item keeps its selected index in its one data byte; without
// a data slot it starts at the first entry each time.
void MenuListItemDraw(void* node, uint8_t* data) {
  MenuListDraw(node, data != nullptr ? *data : 0);
}

uint16_t MenuListItemRun(void* node, uint8_t* data, uint8_t* changed) {
  uint8_t selected = 0;
  return MenuListRun(node, data != nullptr ? data : &selected, changed);
}

}  // namespace

void RegisterMenuClasses() {
  RegisterControlClass(kMenuBar, {MenuBarDraw, MenuBarRun, MenuBarAddKeys, MenuBarHitTest});
  RegisterControlClass(kMenuList, {MenuListItemDraw, MenuListItemRun, nullptr, nullptr});
}

}  // namespace ui
