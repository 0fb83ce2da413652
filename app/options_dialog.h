#pragma once
// The one loop of the options dialogs: the dialog runs on a copy of the
// options; Defaults puts the defaults into the copy and runs it again; Ok
// takes the copy; Esc and Cancel change nothing.
#include <cstdint>

#include "ui/key_names.h"
#include "ui/modal_dialog.h"

namespace app {

// The button an options dialog leaves in its record's `button`.
enum OptionsButton : uint8_t {
  kOptionsOk = 0,
  kOptionsCancel = 1,
  kOptionsDefaults = 2,
};

// Runs the dialog `resource` on `record` until Ok, Cancel or Esc, calling
// `setDefaults(record)` for each Defaults. True for Ok, `record` holding
// what was accepted; false for Esc and Cancel, and when the dialog cannot
// be opened ("Not enough memory." is reported).
template <typename Record, typename SetDefaults>
bool RunOptionsDialog(uint16_t resource, Record& record, SetDefaults setDefaults) {
  ui::ModalDialog dialog(resource);
  if (!dialog) return false;
  for (;;) {
    record.button = kOptionsOk;
    const uint16_t key = dialog.Run(reinterpret_cast<uint8_t*>(&record));
    if (key == ui::keys::Esc || record.button == kOptionsCancel) return false;
    if (record.button != kOptionsDefaults) return true;
    setDefaults(record);
  }
}

}  // namespace app
