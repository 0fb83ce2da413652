/*
 * Shows the modal dialog that fits a tool kind and turns its answer into extra command-line
 * options. A packed record on the stack carries the initial values in and the user's answer out,
 * and its fields then go to the function that fills `extra` for that kind.
 */
#include "tools/option_dialogs.h"

#include <cstring>

#include "tools/tool_command_line.h"
#include "tools/tool_run.h"
#include "tools/tool_table.h"
#include "ui/key_names.h"
#include "ui/modal_dialog.h"

namespace tools {
namespace {

// Runs the dialog once over `record`; true for Ok.
bool RunOptionsDialog(uint16_t resource, uint8_t* record, const uint8_t& button) {
  // `button` refers into the record, so it must be read after the dialog has run. Esc needs its
  // own test because the button starts out as Ok.
  return ui::RunModalDialog(resource, record) != ui::keys::Esc && button == kOptionsButtonOk;
}

}  // namespace

bool AskExtraOptions(uint16_t kind, char* extra) {
  // Set first, so a cancelled dialog leaves an empty string.
  extra[0] = '\0';
  switch (kind) {
    case kToolPreviewer: {
      PreviewerOptionsRecord record{0, 0, 0, kOptionsButtonOk};
      if (!RunOptionsDialog(kPreviewerOptionsResource, reinterpret_cast<uint8_t*>(&record),
                            record.button)) {
        return false;
      }
      PreviewerExtraOptions(record.firstPage, record.lastPage, record.orientation, extra);
      return true;
    }
    case kToolDviDriver: {
      PrinterOptionsRecord record{1, 0, 0, 0, kOptionsButtonOk};
      if (!RunOptionsDialog(kPrinterOptionsResource, reinterpret_cast<uint8_t*>(&record),
                            record.button)) {
        return false;
      }
      PrinterExtraOptions(record.copies, record.firstPage, record.lastPage, record.orientation,
                          extra);
      return true;
    }
    case kToolMfJob: {
      MfJobOptionsRecord record{};
      std::strcpy(record.sizes, "s0");
      std::strcpy(record.printer, "lj");
      record.button = kOptionsButtonOk;
      if (!RunOptionsDialog(kMfJobOptionsResource, reinterpret_cast<uint8_t*>(&record),
                            record.button)) {
        return false;
      }
      MfJobExtraOptions(record.font, record.sizes, record.printer, extra);
      return true;
    }
    default:
      // A kind without a dialog counts as answered, with no extra options.
      return true;
  }
}

}  // namespace tools
