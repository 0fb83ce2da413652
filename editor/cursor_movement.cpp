/*
 * Moves the cursor by character, word, line, page and window. Simple moves set one coordinate and
 * clamp it to the text, while the word commands run on StepForward and StepBack, which cross line
 * ends. The cursor may stand past the end of its line, so code that reads the character under it
 * must check or clamp the column first. Paging also moves the top line and asks for a redraw.
 */
#include "editor/cursor_movement.h"

#include <algorithm>
#include <cstdint>

#include "editor/text_chars.h"

namespace editor {
namespace {

uint16_t LineLength(const EditWindow& window, uint16_t line) {
  return window.lines[line].length;
}

// Needs at least one line in the text; a count of 0 would wrap to 65535.
uint16_t LastLine(const EditWindow& window) {
  return static_cast<uint16_t>(window.lineCount - 1);
}

// Only called where the cursor stands on a character.
TextChar CharAtCursor(EditWindow& window) {
  const TextPosition cursor = window.cursor();
  return window.lines[cursor.line].text[cursor.column];
}

bool IsSeparator(TextChar c) {
  return IsWordSeparator(c);
}

// One page is a window height less the line that stays in view.
int PageLines(const EditWindow& window) {
  // A window of 20 rows pages by 19 lines; the lower bound keeps a height of 0 from giving a
  // negative page.
  return std::max(window.height - 1, 0);
}

}  // namespace

void CursorUp(EditWindow& window) {
  if (window.cursor().line > 0) --window.cursor().line;
}

void CursorDown(EditWindow& window) {
  if (window.cursor().line < LastLine(window)) ++window.cursor().line;
}

void CursorLeft(EditWindow& window) {
  if (window.cursor().column > 0) --window.cursor().column;
}

void CursorRight(EditWindow& window) {
  if (window.cursor().column < kMaxLineLength) ++window.cursor().column;
}

void LineStart(EditWindow& window) {
  window.cursor().column = 0;
}

void LineEnd(EditWindow& window) {
  window.cursor().column = LineLength(window, window.cursor().line);
}

void TextStart(EditWindow& window) {
  window.cursor() = {0, 0};
}

void TextEnd(EditWindow& window) {
  const uint16_t last = LastLine(window);
  // TextPosition takes the column first, then the line.
  window.cursor() = {LineLength(window, last), last};
}

void WindowTop(EditWindow& window) {
  window.cursor().line = window.topLine;
}

void WindowBottom(EditWindow& window) {
  const int bottom = window.topLine + window.height - 1;
  window.cursor().line = static_cast<uint16_t>(std::min<int>(bottom, LastLine(window)));
}

void PageUp(EditWindow& window) {
  const int page = PageLines(window);
  TextPosition& cursor = window.cursor();
  // Less than a page from the start, only the cursor moves; the top line is left to
  // EnsureCursorVisible.
  if (cursor.line < page) {
    cursor.line = 0;
    return;
  }
  cursor.line = static_cast<uint16_t>(cursor.line - page);
  // Cursor and top line move by the same page, so the cursor keeps its row unless the top is
  // stopped at 0.
  window.topLine = static_cast<uint16_t>(std::max(window.topLine - page, 0));
  window.flags |= kRedrawFlag;
}

// The top line may pass the cursor line here; EnsureCursorVisible pulls it
// back, which leaves the last line at the top of the window at the end of
// the text.
void PageDown(EditWindow& window) {
  const int page = PageLines(window);
  TextPosition& cursor = window.cursor();
  cursor.line = static_cast<uint16_t>(std::min<int>(cursor.line + page, LastLine(window)));
  // The sum is formed as an int and capped, since a 16-bit top line would otherwise wrap round to
  // the start of the text.
  window.topLine = static_cast<uint16_t>(std::min(window.topLine + page, 0xFFFF));
  window.flags |= kRedrawFlag;
}

bool StepForward(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  ++cursor.column;
  // An empty line has length 0, so column 0 already fails there and the loop goes on. From the end
  // of "ab", past an empty line, the step lands on the first character of the third line.
  while (cursor.column >= LineLength(window, cursor.line)) {
    if (cursor.line == LastLine(window)) {
      cursor.column = LineLength(window, cursor.line);
      return false;
    }
    cursor = {0, static_cast<uint16_t>(cursor.line + 1)};
  }
  return true;
}

bool StepBack(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  const TextPosition start = cursor;
  while (cursor.column == 0) {
    if (cursor.line == 0) {
      // Empty lines above may have been walked through already, so the starting position is put
      // back.
      cursor = start;
      return false;
    }
    --cursor.line;
    // This is one past the last character, which the decrement after the loop corrects; an empty
    // line gives 0 and keeps the loop going.
    cursor.column = LineLength(window, cursor.line);
  }
  --cursor.column;
  return true;
}

void WordLeft(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  // StepBack lowers the column by just one, so from far past the line's end CharAtCursor would
  // read beyond the text.
  cursor.column = std::min(cursor.column, LineLength(window, cursor.line));
  while (StepBack(window) && IsSeparator(CharAtCursor(window))) {
  }
  const TextChar* text = window.lines[cursor.line].text;
  // The cursor is now on the last character of a word, or at a place where StepBack could go no
  // further; this goes back to the word's first character without leaving the line.
  while (cursor.column > 0 && !IsSeparator(text[cursor.column - 1])) {
    --cursor.column;
  }
}

void WordRight(EditWindow& window) {
  TextPosition& cursor = window.cursor();
  // The length is tested first, so no character is read at or past the line's end. This leaves the
  // current word; the next loop then passes the separators, across lines if need be.
  while (cursor.column < LineLength(window, cursor.line) && !IsSeparator(CharAtCursor(window))) {
    ++cursor.column;
  }
  while (StepForward(window) && IsSeparator(CharAtCursor(window))) {
  }
}

}  // namespace editor
