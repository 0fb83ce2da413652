#pragma once
// The text of one editor window: a fixed record with the view, the cursor,
// the block and the markers, and a table of separately allocated lines. The
// editing commands are built from the primitives below, each of which keeps
// these invariants:
//   1. 1 <= lineCount <= capacity.
//   2. A stored line never ends in a blank.
//   3. A line of length 0 has no text block; a longer line owns exactly one
//      block (from host::MemAlloc) of its length.
//   4. No line is longer than kMaxLineLength.
//   5. Block begin, block end and the markers stay on lines below lineCount.
//      The cursor is moved only by the commands, which keep it there too.
//   6. lineCount <= allocated <= capacity: the table grows as lines are
//      added, up to the capacity, which is a limit and not an allocation.
// A primitive that fails (memory, or a limit) leaves the text unchanged.
#include <compare>
#include <cstdint>
#include <type_traits>

#include "host/dos_safe_write.h"

namespace editor {

// The longest line, and the largest column the editor produces. As a count
// it means "up to the end of the line".
inline constexpr uint16_t kMaxLineLength = 65520;
// Line numbers are 16 bits wide, so no table can hold more lines.
inline constexpr uint32_t kMaxCapacity = 0xFFFF;

// A character of a text: a code page 437 byte (0 to 255) as the code page
// has it, or from kFirstExtendedChar on a character of a UTF-8 text that
// the code page lacks (host/code_points.h).
using TextChar = char16_t;

struct LineRecord {
  uint16_t length;
  TextChar* text;  // exactly `length` characters, no terminator; null when length is 0
};

// Ordered by line first, then column, although the column comes first in
// the record.
struct TextPosition {
  uint16_t column;
  uint16_t line;

  friend constexpr bool operator==(TextPosition, TextPosition) = default;
  friend constexpr std::strong_ordering operator<=>(TextPosition a, TextPosition b) {
    if (a.line != b.line) return a.line <=> b.line;
    return a.column <=> b.column;
  }
};
static_assert(sizeof(TextPosition) == 4);

// Indices into EditWindow::positions. The line primitives keep every entry
// from kBlockBegin on in step with the text; the cursor is the commands'.
inline constexpr int kCursor = 0;
inline constexpr int kBlockBegin = 1;
inline constexpr int kBlockEnd = 2;  // first position after the block
inline constexpr int kFirstMarker = 3;
inline constexpr int kMarkerCount = 7;
inline constexpr int kPositionCount = kFirstMarker + kMarkerCount;

// EditWindow::flags
inline constexpr uint8_t kModifiedFlag = 0x01;  // the text differs from its file
inline constexpr uint8_t kRedrawFlag = 0x02;    // the whole text area must be drawn again

// How a text is kept on disk; the load decides, and the save follows it.
struct TextFormat {
  bool utf8;           // characters beyond ASCII are UTF-8 on disk
  bool lfLineEnds;     // lines end in LF rather than CR LF
  bool byteOrderMark;  // the file begins with the UTF-8 byte order mark
};

struct UndoHistory;  // editor/undo.h

struct EditWindow {
  char* fileName;  // a host::MemAlloc block owned by the record, or null
  uint8_t windowHandle;
  uint16_t capacity;   // the most lines the text may have, fixed at creation
  uint16_t allocated;  // entries of `lines`
  uint16_t lineCount;  // entries in use
  uint8_t flags;
  uint16_t width;  // columns and rows of the text area
  uint16_t height;
  uint16_t firstColumn;  // leftmost text column shown
  uint16_t topLine;      // first line shown
  TextPosition positions[kPositionCount];
  LineRecord* lines;  // entries from lineCount on are empty
  TextFormat format;
  // The file under fileName as the last load or save found or left it, and
  // whether that load kept less than the whole file (see text_file.h).
  host::DosFileStamp fileStamp;
  bool partialLoad;
  // The steps that undo and redo its changes (editor/undo.h); null until
  // the first step of a text that keeps a history.
  UndoHistory* history;
  bool keepsHistory;

  TextPosition& cursor() { return positions[kCursor]; }
  TextPosition& blockBegin() { return positions[kBlockBegin]; }
  TextPosition& blockEnd() { return positions[kBlockEnd]; }
  // n = 1 to 7
  TextPosition& marker(int n) { return positions[kFirstMarker + n - 1]; }
};
// Reached only through pointers and never walked as bytes, so the fields keep
// their natural alignment; the ten positions are one array.
static_assert(std::is_standard_layout_v<EditWindow>);

// A text of one empty line with every position at (0, 0), in the format of
// a new text (NewTextFormat), whose table has room for `firstSize` lines
// (at least one, at most kFirstTableSize and the capacity) before it first
// grows. Null when memory is short or the capacity is 0 or above
// kMaxCapacity (the parameter is wider than the field so that such a
// capacity can be refused rather than cut).
inline constexpr uint32_t kFirstTableSize = 64;
[[nodiscard]] EditWindow* CreateText(uint32_t capacity, uint32_t firstSize = kFirstTableSize);

// The format a text without a file gets: UTF-8 when the locale is, and the
// host's own line end, LF.
TextFormat NewTextFormat();

// Makes room in the table for `count` lines (at most the capacity). False,
// changing nothing, when memory is short or `count` exceeds the capacity.
// The table may move: pointers into it are stale afterwards.
[[nodiscard]] bool ReserveLines(EditWindow* window, uint32_t count);

// Releases every line's text and ends the text's history (editor/undo.h).
// With `destroy` the table, the file name and the record go too; otherwise
// the text becomes one empty line with every position at (0, 0), and file
// name, handle, capacity, view and flags stay.
void ClearText(EditWindow* window, bool destroy);

// A new record (the caller's, for FreeLineRecord) with up to `count`
// characters of `line` from `column` on; empty when the column is at or past
// the line's end. Null when the line does not exist or memory is short.
[[nodiscard]] LineRecord* ExtractText(const EditWindow* window, uint16_t line, uint16_t column,
                                      uint16_t count);

// Accepts null.
void FreeLineRecord(LineRecord* record);

// Inserts the record's characters before `column`. At or past the line's end
// the record's trailing blanks are left out and the gap is filled with
// blanks. Positions behind the insertion column move right with the text.
// The record is only read, and may be a line of this very text.
[[nodiscard]] bool InsertText(EditWindow* window, uint16_t line, uint16_t column,
                              const LineRecord* record);

// Removes `count` characters at `column`. A deletion that reaches the line's
// end also takes the blanks in front of it. Positions behind the deletion
// column move left with the text.
[[nodiscard]] bool DeleteText(EditWindow* window, uint16_t line, uint16_t column, uint16_t count);

// The line becomes a copy of the record without its trailing blanks.
// Positions stay.
[[nodiscard]] bool ReplaceLine(EditWindow* window, uint16_t line, const LineRecord* record);

// Inserts `n` empty lines before line `at` (at = lineCount appends).
// Positions on line `at` and below move down with the text. The table may
// move (ReserveLines).
[[nodiscard]] bool InsertLines(EditWindow* window, uint16_t at, uint16_t n);

// Lines first to last - 1 change places so that line `middle` comes first,
// as std::rotate; positions stay (the caller moves them).
void RotateLines(EditWindow* window, uint16_t first, uint16_t middle, uint16_t last);

// Code that writes a line's characters or record itself, past the
// primitives above, calls this first: the undo log keeps the line as it
// was, and the TeX line states recompute it.
void LineChanging(EditWindow* window, uint16_t line);

// Removes lines at to at + n - 1; they must exist and must not be all of the
// text's lines. A position on a removed line goes to line `at`, keeping its
// column; when the removed lines were the last ones it goes to the end of the
// new last line instead. Positions further down move up by n.
bool DeleteLines(EditWindow* window, uint16_t at, uint16_t n);

// Block begin lies before block end.
bool BlockValid(const EditWindow* window);
// block begin <= position < block end
bool PositionInBlock(const EditWindow* window, TextPosition position);

}  // namespace editor
