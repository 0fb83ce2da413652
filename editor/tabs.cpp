// The tab stop routine behind Tab and automatic indentation, and the tab size
// dialog. Tabs stay single characters in the text; these commands move to
// tab positions with blanks instead.
#include "editor/tabs.h"

#include "editor/editor_dialog.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "host/memory.h"
#include "ui/insert_mode.h"
#include "editor/text_chars.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace editor {
namespace {

constexpr uint16_t kTabSizeResource = 9;  // in the editor set
constexpr uint8_t kButtonOk = 0;

#pragma pack(push, 1)
struct TabSizeRecord {
  uint8_t tabSize;
  uint8_t button;  // 0 Ok, 1 Cancel
};
#pragma pack(pop)
static_assert(sizeof(TabSizeRecord) == 2);

bool IsWordChar(TextChar ch) {
  return !IsWordSeparator(ch);
}

// The dialog and the configuration accept a tab size of 0, which would put
// every tab stop at column 0; the tabulator then steps one column.
uint16_t TabStep() {
  return Editor().tabSize == 0 ? 1 : Editor().tabSize;
}

// The nearest line above `r` that reaches past column c, else line 0; null
// when not even line 0 does.
const LineRecord* ReferenceLine(const EditWindow& window, uint16_t r, uint16_t c) {
  uint16_t line = static_cast<uint16_t>(r - 1);
  while (line > 0 && window.lines[line].length <= c) --line;
  return window.lines[line].length > c ? &window.lines[line] : nullptr;
}

// The column below which the next word of `reference` begins, seen from
// column c: past the rest of the word at c, past punctuation glued to it,
// to a character that follows a blank or is a word character; the line's
// end when there is none.
uint16_t NextWordColumn(const LineRecord& reference, uint16_t c) {
  const TextChar* text = reference.text;
  uint16_t column = c;
  while (column < reference.length && IsWordChar(text[column])) ++column;
  for (; column < reference.length; ++column) {
    const TextChar ch = text[column];
    const bool afterBlank = column > 0 && text[column - 1] == ' ';
    if (ch != ' ' && (afterBlank || IsWordChar(ch))) break;
  }
  return column;
}

// The target of the tab stop routine; false when the cursor does not move.
bool TabTarget(const EditWindow& window, bool autoIndent, uint16_t* target) {
  const TextPosition cursor = window.positions[kCursor];
  if ((Editor().modeFlags & kModeFixedTab) != 0 && !autoIndent) {
    const uint16_t step = TabStep();
    const uint32_t stops = cursor.column / step + 1;
    if (stops >= kMaxLineLength / step) {
      ui::Beep();
      return false;
    }
    *target = static_cast<uint16_t>(stops * step);
    return true;
  }
  if (cursor.line == 0) return false;
  const LineRecord* reference = ReferenceLine(window, cursor.line, cursor.column);
  if (reference == nullptr) return false;
  if (autoIndent && reference->text[0] != ' ') return false;
  *target = NextWordColumn(*reference, cursor.column);
  return true;
}

// Inserts `count` blanks at the cursor; false when memory is short.
bool InsertBlanks(EditWindow& window, uint16_t count) {
  const TextPosition cursor = window.cursor();
  // Blanks at or past the line's end are never stored.
  if (count == 0 || cursor.column >= window.lines[cursor.line].length) return true;
  auto* blanks = static_cast<TextChar*>(host::MemAlloc(count * sizeof(TextChar)));
  if (blanks == nullptr) return false;
  for (uint16_t i = 0; i < count; ++i) blanks[i] = ' ';
  const LineRecord record{count, blanks};
  const bool inserted = InsertText(&window, cursor.line, cursor.column, &record);
  host::MemFree(blanks);
  return inserted;
}

void TabStop(EditWindow& window, bool autoIndent) {
  uint16_t target;
  if (!TabTarget(window, autoIndent, &target)) return;
  TextPosition& cursor = window.cursor();
  if (ui::InsertMode().on || autoIndent) {
    if (!InsertBlanks(window, static_cast<uint16_t>(target - cursor.column))) {
      ui::ReportError(ui::kErrorNoMemory);
      return;
    }
    if ((window.flags & kRedrawFlag) == 0) DrawLine(window, cursor.line, cursor.column, true);
    window.flags |= kModifiedFlag;
  }
  cursor.column = target;
}

}  // namespace

void TabKey(EditWindow& window) {
  TabStop(window, false);
}

void AutoIndent(EditWindow& window) {
  TabStop(window, true);
}

void TabSizeDialog(EditWindow&) {
  TabSizeRecord record{Editor().tabSize, kButtonOk};
  const uint16_t key = RunEditorSetDialog(kTabSizeResource, reinterpret_cast<uint8_t*>(&record));
  if (key != ui::keys::Esc && record.button == kButtonOk) Editor().tabSize = record.tabSize;
}

}  // namespace editor
