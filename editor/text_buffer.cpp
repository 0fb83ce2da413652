#include "editor/text_buffer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "editor/tex_line_states.h"
#include "editor/undo.h"
#include "host/cp437_utf8.h"
#include "host/memory.h"

namespace editor {
namespace {

// Every line change builds the new text in a fresh block before it touches
// the old one, so a failed allocation leaves the line as it was. A length of
// 0 needs no block and cannot fail.
bool AllocateText(uint32_t length, TextChar** text) {
  *text = nullptr;
  if (length == 0) return true;
  *text = static_cast<TextChar*>(host::MemAlloc(length * sizeof(TextChar)));
  return *text != nullptr;
}

void StoreText(LineRecord& line, TextChar* text, uint32_t length) {
  host::MemFree(line.text);
  line.text = text;
  line.length = static_cast<uint16_t>(length);
}

uint32_t LengthWithoutTrailingBlanks(const LineRecord& record) {
  uint32_t length = record.length;
  while (length > 0 && record.text[length - 1] == ' ') --length;
  return length;
}

}  // namespace

// A new table holds at most kFirstTableSize entries: enough for a small
// file, so that a text costs what it holds rather than what it may hold.
EditWindow* CreateText(uint32_t capacity, uint32_t firstSize) {
  // The bound also keeps the table's size far from overflowing: at most
  // 65535 entries of a few bytes each.
  if (capacity == 0 || capacity > kMaxCapacity) return nullptr;
  void* record = host::MemAlloc(sizeof(EditWindow));
  if (record == nullptr) return nullptr;
  const uint32_t allocated = std::clamp(firstSize, 1u, std::min(capacity, kFirstTableSize));
  void* table = host::MemAlloc(allocated * sizeof(LineRecord));
  if (table == nullptr) {
    host::MemFree(record);
    return nullptr;
  }
  auto* lines = static_cast<LineRecord*>(table);
  std::uninitialized_fill_n(lines, allocated, LineRecord{});
  auto* window = new (record) EditWindow{};
  window->capacity = static_cast<uint16_t>(capacity);
  window->allocated = static_cast<uint16_t>(allocated);
  window->lineCount = 1;
  window->lines = lines;
  window->format = NewTextFormat();
  return window;
}

TextFormat NewTextFormat() {
  return TextFormat{host::LocaleIsUtf8(), true, false};
}

bool ReserveLines(EditWindow* window, uint32_t count) {
  if (count <= window->allocated) return true;
  if (count > window->capacity) return false;
  // Doubling keeps the copies of a growing text to a few per line.
  const uint32_t size =
      std::min<uint32_t>(window->capacity, std::max(count, 2u * window->allocated));
  void* table = host::MemAlloc(size * sizeof(LineRecord));
  if (table == nullptr) return false;
  auto* lines = static_cast<LineRecord*>(table);
  // Every entry moves, not only those in use: a load fills entries before
  // it counts them.
  std::uninitialized_copy_n(window->lines, window->allocated, lines);
  std::uninitialized_fill_n(lines + window->allocated, size - window->allocated, LineRecord{});
  host::MemFree(window->lines);
  window->lines = lines;
  window->allocated = static_cast<uint16_t>(size);
  return true;
}

void ClearText(EditWindow* window, bool destroy) {
  ResetHistory(*window, destroy);
  for (uint32_t i = 0; i < window->lineCount; ++i) {
    host::MemFree(window->lines[i].text);
    window->lines[i] = LineRecord{};
  }
  TexLinesChanged(window, destroy ? LineChange::kDestroyed : LineChange::kCleared, 0);
  if (destroy) {
    host::MemFree(window->lines);
    host::MemFree(window->fileName);
    host::MemFree(window);
    return;
  }
  window->lineCount = 1;
  std::fill_n(window->positions, kPositionCount, TextPosition{});
}

LineRecord* ExtractText(const EditWindow* window, uint16_t line, uint16_t column, uint16_t count) {
  if (line >= window->lineCount) return nullptr;
  const LineRecord& source = window->lines[line];
  uint32_t length = 0;
  if (column < source.length) length = std::min<uint32_t>(count, source.length - column);
  void* record = host::MemAlloc(sizeof(LineRecord));
  if (record == nullptr) return nullptr;
  TextChar* text;
  if (!AllocateText(length, &text)) {
    host::MemFree(record);
    return nullptr;
  }
  if (length > 0) std::copy_n(source.text + column, length, text);
  return new (record) LineRecord{static_cast<uint16_t>(length), text};
}

void FreeLineRecord(LineRecord* record) {
  if (record == nullptr) return;
  host::MemFree(record->text);
  host::MemFree(record);
}

bool InsertText(EditWindow* window, uint16_t line, uint16_t column, const LineRecord* record) {
  if (line >= window->lineCount) return false;
  LineRecord& target = window->lines[line];
  const uint32_t oldLength = target.length;
  uint32_t inserted = record->length;
  uint32_t gap = 0;
  if (column >= oldLength) {
    inserted = LengthWithoutTrailingBlanks(*record);
    gap = column - oldLength;
  }
  if (inserted == 0) return true;
  const uint32_t newLength = oldLength + gap + inserted;
  if (newLength > kMaxLineLength) return false;
  NoteLineChange(window, line);
  TextChar* text;
  if (!AllocateText(newLength, &text)) return false;
  // The record may be this very line, so it is read before the old text goes.
  const uint32_t head = std::min<uint32_t>(column, oldLength);
  TextChar* out = std::copy_n(target.text, head, text);
  out = std::fill_n(out, gap, ' ');
  out = std::copy_n(record->text, inserted, out);
  std::copy_n(target.text + head, oldLength - head, out);
  StoreText(target, text, newLength);
  TexLinesChanged(window, LineChange::kEdited, line);

  for (int i = kBlockBegin; i < kPositionCount; ++i) {
    TextPosition& p = window->positions[i];
    if (p.line == line && p.column > column) {
      // Past the line's end a column may grow beyond the longest line; it
      // stops at the largest column the editor knows.
      p.column = static_cast<uint16_t>(std::min<uint32_t>(p.column + inserted, kMaxLineLength));
    }
  }
  return true;
}

bool DeleteText(EditWindow* window, uint16_t line, uint16_t column, uint16_t count) {
  if (line >= window->lineCount) return false;
  LineRecord& target = window->lines[line];
  const uint32_t oldLength = target.length;
  if (column >= oldLength) return true;
  uint32_t start = column;
  uint32_t removed = count;
  if (start + removed >= oldLength) {
    while (start > 0 && target.text[start - 1] == ' ') --start;
    removed = oldLength - start;
  }
  if (removed == 0) return true;
  NoteLineChange(window, line);
  const uint32_t newLength = oldLength - removed;
  TextChar* text;
  if (!AllocateText(newLength, &text)) return false;
  TextChar* out = std::copy_n(target.text, start, text);
  std::copy_n(target.text + start + removed, oldLength - start - removed, out);
  StoreText(target, text, newLength);
  TexLinesChanged(window, LineChange::kEdited, line);

  for (int i = kBlockBegin; i < kPositionCount; ++i) {
    TextPosition& p = window->positions[i];
    if (p.line == line && p.column > start) {
      p.column = static_cast<uint16_t>(p.column > start + removed ? p.column - removed : start);
    }
  }
  return true;
}

bool ReplaceLine(EditWindow* window, uint16_t line, const LineRecord* record) {
  if (line >= window->lineCount) return false;
  const uint32_t length = LengthWithoutTrailingBlanks(*record);
  if (length > kMaxLineLength) return false;
  NoteLineChange(window, line);
  TextChar* text;
  if (!AllocateText(length, &text)) return false;
  std::copy_n(record->text, length, text);
  StoreText(window->lines[line], text, length);
  TexLinesChanged(window, LineChange::kEdited, line);
  return true;
}

bool InsertLines(EditWindow* window, uint16_t at, uint16_t n) {
  const uint32_t count = window->lineCount;
  if (at > count || !ReserveLines(window, count + n)) return false;
  if (n > 0) NoteLinesInserted(window, at, n);
  LineRecord* lines = window->lines;
  std::copy_backward(lines + at, lines + count, lines + count + n);
  std::fill_n(lines + at, n, LineRecord{});
  window->lineCount = static_cast<uint16_t>(count + n);
  TexLinesChanged(window, LineChange::kInserted, at, n);

  for (int i = kBlockBegin; i < kPositionCount; ++i) {
    TextPosition& p = window->positions[i];
    if (p.line >= at) p.line = static_cast<uint16_t>(p.line + n);
  }
  return true;
}

// Positions on the removed lines go to line `at`, keeping their column: the
// line that followed the removed ones now stands there, so the text after
// them keeps its positions. When the removed lines were the last ones there
// is no line `at` any more; their positions then go to the end of the new
// last line, the place where the removed text began. That keeps them on the
// text, keeps the order of a block's ends (a block inside the removed lines
// shrinks to nothing, one that reached into them now ends with the text),
// and every column they get is one the line has.
bool DeleteLines(EditWindow* window, uint16_t at, uint16_t n) {
  const uint32_t count = window->lineCount;
  if (uint32_t{at} + n > count || n >= count) return false;
  if (n > 0) NoteLinesRemoved(window, at, n);
  LineRecord* lines = window->lines;
  for (uint32_t i = at; i < uint32_t{at} + n; ++i) host::MemFree(lines[i].text);
  std::copy(lines + at + n, lines + count, lines + at);
  std::fill(lines + count - n, lines + count, LineRecord{});
  const auto newCount = static_cast<uint16_t>(count - n);
  window->lineCount = newCount;
  TexLinesChanged(window, LineChange::kDeleted, at, n);

  for (int i = kBlockBegin; i < kPositionCount; ++i) {
    TextPosition& p = window->positions[i];
    if (p.line >= at + n) {
      p.line = static_cast<uint16_t>(p.line - n);
    } else if (p.line >= at) {
      p.line = at;
    }
    if (p.line == newCount) {
      p.line = static_cast<uint16_t>(newCount - 1);
      p.column = lines[newCount - 1].length;
    }
  }
  return true;
}

void RotateLines(EditWindow* window, uint16_t first, uint16_t middle, uint16_t last) {
  if (first == middle || middle == last) return;
  NoteLinesRotated(window, first, middle, last);
  LineRecord* lines = window->lines;
  std::rotate(lines + first, lines + middle, lines + last);
  // Every moved line may now begin in another state.
  for (uint16_t line = first; line < last; ++line) {
    TexLinesChanged(window, LineChange::kEdited, line);
  }
}

void LineChanging(EditWindow* window, uint16_t line) {
  NoteLineChange(window, line);
  TexLinesChanged(window, LineChange::kEdited, line);
}

bool BlockValid(const EditWindow* window) {
  return window->positions[kBlockBegin] < window->positions[kBlockEnd];
}

bool PositionInBlock(const EditWindow* window, TextPosition position) {
  return window->positions[kBlockBegin] <= position && position < window->positions[kBlockEnd];
}

}  // namespace editor
