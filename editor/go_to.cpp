// The go-to dialog (^Q^G).
#include "editor/go_to.h"

#include "editor/editor_dialog.h"
#include "editor/editor_state.h"
#include "editor/search.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"

namespace editor {
namespace {

constexpr uint16_t kGoToResource = 13;  // in the editor set
constexpr uint8_t kButtonOk = 0;

#pragma pack(push, 1)
struct GoToRecord {
  uint16_t row;     // from 1
  uint16_t column;  // from 1
  uint8_t button;   // 0 Ok, 1 Cancel
};
#pragma pack(pop)
static_assert(sizeof(GoToRecord) == 5);

}  // namespace

void GoToRowAndColumn(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  GoToRecord record{static_cast<uint16_t>(cursor.line + 1),
                    static_cast<uint16_t>(cursor.column + 1), kButtonOk};
  const uint16_t key = RunEditorSetDialog(kGoToResource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button != kButtonOk) return;
  // The limit is the longest line allowed, not the length of the target line, so the column may
  // lie behind the text there.
  if (record.column == 0 || record.column - 1 > kMaxLineLength) {
    ui::ReportError(ui::kErrorInvalidColumn);
  } else {
    cursor.column = static_cast<uint16_t>(record.column - 1);
  }
  if (record.row == 0 || record.row > window.lineCount) {
    ui::ReportError(ui::kErrorInvalidRow);
  } else {
    cursor.line = static_cast<uint16_t>(record.row - 1);
  }
}

}  // namespace editor
