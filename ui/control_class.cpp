/*
 * Keeps the one table in which operations are found by class number. InitControlClasses must run
 * before registrations made elsewhere, because it clears every row. A lookup outside the table
 * gets a row of null operations.
 */
#include "ui/control_class.h"

#include "ui/controls/fields.h"
#include "ui/controls/file_list.h"
#include "ui/controls/item_group.h"
#include "ui/controls/lists.h"
#include "ui/controls/switch_field.h"
#include "ui/menus.h"

namespace ui {
namespace {

ControlClassTable g_classes;
constexpr ControlClass kNoOperations{};

}  // namespace

void InitControlClasses() {
  g_classes = ControlClassTable{};
  RegisterFieldClasses();
  RegisterFileListClass();
  RegisterItemGroupClasses();
  RegisterListClasses();
  RegisterMenuClasses();
  RegisterSwitchFieldClasses();
}

void RegisterControlClass(uint8_t number, const ControlClass& operations) {
  if (number < kControlClassCount) g_classes.rows[number] = operations;
}

// The reference points into the table, so a later registration of the same number shows through
// it.
const ControlClass& ControlClassOf(uint8_t number) {
  return number < kControlClassCount ? g_classes.rows[number] : kNoOperations;
}

}  // namespace ui
