/*
 * Registers the list box and the scroll bar as control classes; neither supplies a function for
 * adding exit keys.
 */
#include "ui/controls/lists.h"

#include "ui/control_class.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"

namespace ui {

void RegisterListClasses() {
  RegisterControlClass(kListBox, {ListBoxDraw, ListBoxRun, nullptr, ListBoxHitTest});
  RegisterControlClass(kScrollBar, {ScrollBarDraw, ScrollBarRun, nullptr, ScrollBarHitTest});
}

}  // namespace ui
