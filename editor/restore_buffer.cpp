// The deletions that remember what they removed (^Y, ^Q^Y, ^T) and ^Q^L,
// which puts it back. The restore buffer is program-wide, so text deleted in
// one window can be restored into another.
#include "editor/editing.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/text_chars.h"
#include "ui/message_box.h"

namespace editor {
namespace {

struct RestoreBufferState {
  LineRecord* record;  // null: nothing to restore
};
RestoreBufferState g_restore;

bool IsWordChar(TextChar ch) {
  return !IsWordSeparator(ch);
}

// Replaces the buffer's record with a copy of `count` characters of the
// cursor line from `column` on. On failure the buffer holds nothing and the
// caller deletes nothing, so no text is lost unremembered.
bool Remember(EditWindow& window, uint16_t column, uint16_t count) {
  FreeLineRecord(g_restore.record);
  g_restore.record = ExtractText(&window, window.cursor().line, column, count);
  if (g_restore.record == nullptr) ui::ReportError(ui::kErrorNoMemory);
  return g_restore.record != nullptr;
}

// The column behind the rest of the word at `column` and the separators
// that follow it, within the line.
uint16_t EndOfWordAndGap(const LineRecord& line, uint16_t column) {
  uint16_t end = column;
  while (end < line.length && IsWordChar(line.text[end])) ++end;
  while (end < line.length && !IsWordChar(line.text[end])) ++end;
  return end;
}

void DeleteRemembered(EditWindow& window, uint16_t column, uint16_t count) {
  if (!DeleteText(&window, window.cursor().line, column, count)) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  window.flags |= kModifiedFlag | kRedrawFlag;
}

}  // namespace

LineRecord* RestoreBufferRecord() {
  return g_restore.record;
}

void RestoreBufferReset() {
  FreeLineRecord(g_restore.record);
  g_restore.record = nullptr;
}

void DeleteLine(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  if (!Remember(window, 0, kMaxLineLength)) return;
  if (cursor.line + 1 < window.lineCount) {
    DeleteLines(&window, cursor.line, 1);
    window.flags |= kRedrawFlag;
  } else {
    // The text keeps its last line; an empty line needs no memory, so the
    // replacement cannot fail.
    const LineRecord empty{};
    static_cast<void>(ReplaceLine(&window, cursor.line, &empty));
    DrawLine(window, cursor.line, window.firstColumn, true);
  }
  cursor.column = 0;
  window.flags |= kModifiedFlag;
}

void DeleteToLineEnd(EditWindow& window) {
  const uint16_t column = window.cursor().column;
  if (!Remember(window, column, kMaxLineLength)) return;
  DeleteRemembered(window, column, kMaxLineLength);
}

void DeleteWord(EditWindow& window) {
  const TextPosition cursor = window.cursor();
  const uint16_t end = EndOfWordAndGap(window.lines[cursor.line], cursor.column);
  const auto count = static_cast<uint16_t>(end > cursor.column ? end - cursor.column : 0);
  if (!Remember(window, cursor.column, count)) return;
  DeleteRemembered(window, cursor.column, count);
}

void RestoreDeleted(EditWindow& window) {
  if (g_restore.record == nullptr) return;
  const TextPosition cursor = window.cursor();
  if (!InsertText(&window, cursor.line, cursor.column, g_restore.record)) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  window.flags |= kModifiedFlag | kRedrawFlag;
}

}  // namespace editor
