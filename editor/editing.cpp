#include "editor/editing.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/tabs.h"
#include "host/code_points.h"
#include "ui/insert_mode.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/pasted_key.h"
#include "ui/screen.h"

namespace editor {
namespace {

// Typed as itself although it is a control character: code page 437 shows
// 0x15 as the section sign, which TeX texts need. A UTF-8 text gets the
// section sign itself instead, since 0x15 is a control character there.
constexpr uint8_t kSectionSign = 0x15;
constexpr char32_t kUnicodeSectionSign = U'\u00A7';

LineRecord& CursorLine(EditWindow& window) {
  return window.lines[window.cursor().line];
}

// Column of the first non-blank character; the length when there is none.
uint16_t FirstNonBlank(const LineRecord& line) {
  uint16_t column = 0;
  while (column < line.length && line.text[column] == ' ') ++column;
  return column;
}

// The character `key` types into the text, or false when it is refused: a
// character the code page lacks goes only into a UTF-8 text.
bool CharacterOf(const EditWindow& window, uint16_t key, TextChar* character) {
  if (const char16_t extended = host::ExtendedCharOfKey(key); extended != 0) {
    *character = extended;
    return window.format.utf8;
  }
  auto ch = static_cast<uint8_t>(key & 0xFF);
  if (ch == kSectionSign && window.format.utf8) {
    *character = host::ExtendedCharOf(kUnicodeSectionSign);
    return *character != 0;
  }
  if (ch < 0x20 && ch != kSectionSign) {
    if ((Editor().optionFlags & kOptionControlChars) == 0) return false;
    // An extended key (F1 ...) has no character: its scan code is typed.
    if (ch == 0) ch = static_cast<uint8_t>(key >> 8);
  }
  *character = ch;
  return true;
}

// Overwriting the last character with a blank would leave the line ending
// in a blank, which no stored line may; the character goes instead, and
// with it the blanks in front of it.
bool OverwriteAt(EditWindow& window, uint16_t column, TextChar character) {
  LineRecord& line = CursorLine(window);
  if (character == ' ' && column + 1 == line.length) {
    return DeleteText(&window, window.cursor().line, column, 1);
  }
  LineChanging(&window, window.cursor().line);
  line.text[column] = character;
  return true;
}

// How many characters Backspace removes in front of column c of line r.
// Within the indentation (only blanks before the cursor) it goes back to the
// indentation of the nearest line above that is indented less. An empty
// line has no indentation to go back to and is passed over.
uint16_t BackspaceWidth(EditWindow& window, uint16_t c, uint16_t r) {
  if ((Editor().modeFlags & kModeUnindent) == 0 || r == 0) return 1;
  const LineRecord& line = window.lines[r];
  if (line.length != 0 && FirstNonBlank(line) != c) return 1;
  for (uint16_t above = r; above-- > 0;) {
    const LineRecord& candidate = window.lines[above];
    const uint16_t indent = FirstNonBlank(candidate);
    if (indent < candidate.length && indent < c) return static_cast<uint16_t>(c - indent);
  }
  return c;
}

void JoinWithLineAbove(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  const uint16_t above = static_cast<uint16_t>(cursor.line - 1);
  const uint16_t join = window.lines[above].length;
  if (!InsertText(&window, above, join, &window.lines[cursor.line])) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  DeleteLines(&window, cursor.line, 1);
  cursor = TextPosition{join, above};
  window.flags |= kModifiedFlag | kRedrawFlag;
}

// Splits line r at column c into lines r and `tailLine` below it, which
// must exist empty. False, with the lines as they were, when memory is
// short.
bool SplitInto(EditWindow& window, uint16_t r, uint16_t c, uint16_t tailLine) {
  LineRecord* tail = ExtractText(&window, r, c, kMaxLineLength);
  LineRecord* head = ExtractText(&window, r, 0, c);
  const bool split = tail != nullptr && head != nullptr && ReplaceLine(&window, tailLine, tail) &&
                     ReplaceLine(&window, r, head);
  FreeLineRecord(tail);
  FreeLineRecord(head);
  return split;
}

void ToggleMode(EditWindow& window, uint8_t flag) {
  Editor().modeFlags ^= flag;
  DrawStatusLabels(window);
}

}  // namespace

namespace {

// Puts `character` at the cursor: over the character there when
// `overwrite`, else in front of it. False when nothing changed (the message
// or beep has been given).
bool PutChar(EditWindow& window, TextChar character, bool overwrite) {
  TextPosition& cursor = window.cursor();
  if (cursor.column >= kMaxLineLength) {
    ui::Beep();
    return false;
  }
  const uint16_t column = cursor.column;
  if (overwrite && column < CursorLine(window).length) {
    if (!OverwriteAt(window, column, character)) {
      ui::ReportError(ui::kErrorNoMemory);
      return false;
    }
    ++cursor.column;
    // A line that lost its end is drawn to the edge, else the one cell.
    const bool shortened = column >= CursorLine(window).length;
    DrawLine(window, cursor.line, column, shortened);
    window.flags |= kModifiedFlag;
    return true;
  }
  const LineRecord typed{1, &character};
  if (!InsertText(&window, cursor.line, column, &typed)) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  ++cursor.column;
  DrawLine(window, cursor.line, column, true);
  window.flags |= kModifiedFlag;
  return true;
}

// Splits the line at the cursor, with `between` empty lines between its two
// parts; the cursor goes to the start of the first line below the cursor's.
// False, with the text as it was, when memory is short or the text full.
bool SplitLine(EditWindow& window, uint16_t between) {
  TextPosition& cursor = window.cursor();
  const uint16_t r = cursor.line;
  const auto lines = static_cast<uint16_t>(between + 1);
  if (!InsertLines(&window, r + 1, lines)) return false;
  if (!SplitInto(window, r, cursor.column, static_cast<uint16_t>(r + lines))) {
    DeleteLines(&window, r + 1, lines);
    return false;
  }
  cursor = TextPosition{0, static_cast<uint16_t>(r + 1)};
  window.flags |= kModifiedFlag | kRedrawFlag;
  return true;
}

bool SplitAtCursor(EditWindow& window) {
  if (SplitLine(window, 0)) return true;
  ui::ReportError(ui::kErrorNoMemory);
  return false;
}

// A paste the text cannot take goes no further: the text is shown as it is
// now behind the one message, and the rest of the paste, up to the key that
// answers the message, is dropped rather than tried line by line.
void RefusePaste(EditWindow& window) {
  EnsureCursorVisible(window);
  RedrawText(window, false);
  DrawStatusNumbers(window);
  ui::DropRestOfPaste();
  ui::ReportError(ui::kErrorNoMemory);
}

// Pasted text that does not fit the cursor's line goes on in a line of its
// own, split off once: in front of the line when the cursor is at its
// start, behind it at its end, else between the part in front of the
// cursor and the rest, so that the rest never fills up again.
bool OpenLineForPaste(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  const uint16_t r = cursor.line;
  const bool atStart = cursor.column == 0;
  const bool inside = !atStart && cursor.column < CursorLine(window).length;
  if (!SplitLine(window, inside ? 1 : 0)) return false;
  if (atStart) cursor = TextPosition{0, r};
  return true;
}

// Inserts the pasted character at the cursor, which the line has room for.
bool InsertPasted(EditWindow& window, TextChar character) {
  TextPosition& cursor = window.cursor();
  const LineRecord pasted{1, &character};
  if (!InsertText(&window, cursor.line, cursor.column, &pasted)) return false;
  DrawLine(window, cursor.line, cursor.column, true);
  ++cursor.column;
  window.flags |= kModifiedFlag;
  return true;
}

}  // namespace

void TypeChar(EditWindow& window, uint16_t key) {
  TextChar character;
  if (!CharacterOf(window, key, &character)) {
    ui::Beep();
    return;
  }
  const bool overwrite = !ui::InsertMode().on;
  // Only a character that made the line longer can carry it past the wrap
  // column.
  const bool overwrites = overwrite && window.cursor().column < CursorLine(window).length;
  if (!PutChar(window, character, overwrite) || overwrites) return;
  const uint16_t wrapColumn = Editor().wrapColumn;
  if (wrapColumn != 0 && window.cursor().column > wrapColumn) WordWrap(window);
}

void PasteChar(EditWindow& window, uint16_t key) {
  const uint8_t pasted = ui::PastedCharacter(key);
  if (pasted == ui::kPastedLineEnd) {
    if (!SplitLine(window, 0)) RefusePaste(window);
    return;
  }
  TextChar character = pasted;
  if (pasted != ui::kPastedTab && !CharacterOf(window, pasted, &character)) {
    ui::Beep();
    return;
  }
  // A pasted line longer than a line may be goes on in a line of its own,
  // as a long line of a file does when it is loaded: nothing is dropped.
  const uint16_t column = window.cursor().column;
  const bool fits = std::max(CursorLine(window).length, column) < kMaxLineLength;
  if ((!fits && !OpenLineForPaste(window)) || !InsertPasted(window, character)) {
    RefusePaste(window);
  }
}

void EnterKey(EditWindow& window) {
  if (SplitAtCursor(window) && (Editor().modeFlags & kModeAutoIndent) != 0) AutoIndent(window);
}

void BackspaceKey(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  if (cursor.column == 0) {
    if (cursor.line == 0) {
      ui::Beep();
    } else {
      JoinWithLineAbove(window);
    }
    return;
  }
  const uint16_t width = BackspaceWidth(window, cursor.column, cursor.line);
  const auto column = static_cast<uint16_t>(cursor.column - width);
  if (!DeleteText(&window, cursor.line, column, width)) {
    ui::Beep();
    return;
  }
  cursor.column = column;
  if (column >= window.firstColumn) DrawLine(window, cursor.line, column, true);
  window.flags |= kModifiedFlag;
}

void DeleteKey(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  if (!DeleteText(&window, cursor.line, cursor.column, 1)) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  DrawLine(window, cursor.line, cursor.column, true);
  window.flags |= kModifiedFlag;
}

void ToggleInsertMode(EditWindow& window) {
  bool& on = ui::InsertMode().on;
  on = !on;
  const ui::ColourScheme& scheme = ui::Screen().scheme;
  ui::ScrSetCursorShape(on ? scheme.insertCursor : scheme.overwriteCursor);
  DrawStatusLabels(window);
}

void ToggleAutoIndent(EditWindow& window) {
  ToggleMode(window, kModeAutoIndent);
}
void ToggleUnindent(EditWindow& window) {
  ToggleMode(window, kModeUnindent);
}
void ToggleFixedTabulator(EditWindow& window) {
  ToggleMode(window, kModeFixedTab);
}

}  // namespace editor
