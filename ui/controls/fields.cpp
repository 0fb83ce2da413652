/*
 * Registers the handler functions of the plain field classes with the control class registry. The
 * three display-only classes give just a draw function, text and date fields add run and hit-test
 * functions, and number fields have their own registration.
 */
#include "ui/controls/fields.h"

#include "ui/control_class.h"
#include "ui/controls/date_field.h"
#include "ui/controls/number_field.h"
#include "ui/controls/static_text.h"
#include "ui/controls/text_field.h"

namespace ui {

void RegisterFieldClasses() {
  RegisterControlClass(kStaticText, {StaticTextDraw, nullptr, nullptr, nullptr});
  RegisterControlClass(kCharRow, {CharRowDraw, nullptr, nullptr, nullptr});
  RegisterControlClass(kFrameBox, {FrameBoxDraw, nullptr, nullptr, nullptr});
  RegisterControlClass(kTextField, {TextFieldDraw, TextFieldRun, nullptr, TextFieldHitTest});
  RegisterNumberFieldClasses();
  RegisterControlClass(kDateField, {DateFieldDraw, DateFieldRun, nullptr, DateFieldHitTest});
}

}  // namespace ui
