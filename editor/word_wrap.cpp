// Word wrap: when typing has carried the cursor past the wrap column, the
// words behind the last blank before the cursor move to a new line, indented
// like the line they left. Only the line being typed is wrapped.
#include "editor/editor_state.h"
#include "editor/tabs.h"
#include "ui/message_box.h"

namespace editor {
namespace {

// The column of the blank after which the line is broken, for a cursor at
// c, right after the typed character; false when the line has no blank
// there, since a word longer than the line is not broken.
bool BreakColumn(const LineRecord& line, uint16_t c, uint16_t* column) {
  if (c == 0) return false;
  uint16_t blank = static_cast<uint16_t>(c - 1);
  // Behind the line's end the typed character was a blank that was not
  // stored.
  if (blank >= line.length) {
    *column = blank;
    return true;
  }
  while (line.text[blank] != ' ') {
    if (blank == 0) return false;
    --blank;
  }
  *column = blank;
  return true;
}

uint16_t LeadingBlanks(const LineRecord& line) {
  uint16_t count = 0;
  while (count < line.length && line.text[count] == ' ') ++count;
  return count;
}

// Moves the text of line r from `from` on into a new line r + 1. False, with
// the text as before, when memory is short or the line table is full.
bool MoveTailToNewLine(EditWindow& window, uint16_t r, uint16_t from) {
  LineRecord* tail = ExtractText(&window, r, from, kMaxLineLength);
  if (tail == nullptr) return false;
  const uint16_t next = static_cast<uint16_t>(r + 1);
  bool moved = InsertLines(&window, next, 1);
  if (moved &&
      !(ReplaceLine(&window, next, tail) && DeleteText(&window, r, from, kMaxLineLength))) {
    DeleteLines(&window, next, 1);
    moved = false;
  }
  FreeLineRecord(tail);
  return moved;
}

// Copies the first `indent` characters of line r to the start of line
// r + 1 (into an empty line nothing goes: it stores no blanks). False when
// memory is short.
bool CopyIndentation(EditWindow& window, uint16_t r, uint16_t indent) {
  if (indent == 0) return true;
  LineRecord* blanks = ExtractText(&window, r, 0, indent);
  const bool copied = blanks != nullptr && InsertText(&window, r + 1, 0, blanks);
  FreeLineRecord(blanks);
  return copied;
}

}  // namespace

void WordWrap(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  const uint16_t r = cursor.line;
  uint16_t blank;
  if (!BreakColumn(window.lines[r], cursor.column, &blank)) return;
  const auto from = static_cast<uint16_t>(blank + 1);
  if (!MoveTailToNewLine(window, r, from)) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  // The wrapped text stays where it went even when its indentation cannot
  // follow it; the cursor then stands in it unindented.
  const uint16_t indent = LeadingBlanks(window.lines[r]);
  const bool indented = CopyIndentation(window, r, indent);
  const uint16_t shift = indented ? indent : 0;
  cursor = TextPosition{static_cast<uint16_t>(cursor.column - from + shift),
                        static_cast<uint16_t>(r + 1)};
  window.firstColumn = 0;
  window.flags |= kRedrawFlag;
  if (!indented) ui::ReportError(ui::kErrorNoMemory);
}

}  // namespace editor
