#include "editor/editor_view.h"

#include <algorithm>
#include <cstring>

#include "editor/bracket_match.h"
#include "editor/editor_state.h"
#include "editor/status_notice.h"
#include "editor/tex_colours.h"
#include "editor/tex_line_states.h"
#include "lang/edition.h"
#include "ui/char_convert.h"
#include "ui/insert_mode.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace editor {
namespace {

constexpr uint8_t kNulGlyph = '@';

// The status line: labels with the first column and the room they get (a
// longer text is cut to it), and the numbers and marks written per key.
struct StatusLabel {
  uint8_t column;
  uint8_t width;
  const char* lang::EditionTexts::*text;
  bool (*shown)();
};

bool Always() {
  return true;
}
bool InsertOn() {
  return ui::InsertMode().on;
}
bool AutoIndentOn() {
  return (Editor().modeFlags & kModeAutoIndent) != 0;
}
bool FixedTabOn() {
  return (Editor().modeFlags & kModeFixedTab) != 0;
}
bool UnindentOn() {
  return (Editor().modeFlags & kModeUnindent) != 0;
}
bool WrapOn() {
  return Editor().wrapColumn != 0;
}

using lang::EditionTexts;
constexpr StatusLabel kStatusLabels[] = {
    {1, 5, &EditionTexts::statusLine, Always},
    {13, 6, &EditionTexts::statusColumn, Always},
    {26, 8, &EditionTexts::statusInsert, InsertOn},
    {35, 8, &EditionTexts::statusIndent, AutoIndentOn},
    {44, 3, &EditionTexts::statusTab, FixedTabOn},
    {48, 8, &EditionTexts::statusUnindent, UnindentOn},
    {57, 3, &EditionTexts::statusWrap, WrapOn},
};

constexpr uint8_t kLineNumberColumn = 7;
constexpr uint8_t kColumnNumberColumn = 20;
constexpr uint8_t kNumberWidth = 5;
constexpr uint8_t kModifiedColumn = 61;
constexpr uint8_t kDriveColumn = 64;
constexpr uint8_t kDriveWidth = 2;
constexpr uint8_t kBaseNameColumn = 66;
constexpr uint8_t kBaseNameWidth = 12;
constexpr int kNarrowestRow = 80;
// A notice takes the labels' and numbers' room; the text's name stays.
constexpr uint8_t kNoticeWidth = kModifiedColumn - 2;

const ui::ColourScheme& Scheme() {
  return ui::Screen().scheme;
}

void WriteStatus(const char* text, uint8_t column, uint8_t width, uint8_t attribute) {
  ui::ScrWriteText(text, column, 0, width, attribute, ui::kScrCut);
}

void WriteNumber(uint32_t value, uint8_t column) {
  char digits[12];
  ui::ScrFillChar(' ', column, 0, kNumberWidth, Scheme().highlight, ui::kScrCut);
  WriteStatus(ui::UnsignedToText(value, digits, 10), column, kNumberWidth,
              Scheme().highlightAccent);
}

// The name after its last '\' or ':'.
const char* BaseName(const char* name) {
  const char* base = name;
  for (const char* p = name; *p != '\0'; ++p) {
    if (*p == '\\' || *p == ':') base = p + 1;
  }
  return base;
}

// One row of text being drawn: where the next character goes and how much
// room is left, so that the block's begin and end can split the run.
struct RowPen {
  const TextChar* text;  // the line's character at the text column being drawn
  uint8_t row;
  uint8_t cell;  // window column
  int remaining;
  // A TeX source's classes from the column being drawn on, or null; and the
  // bracket marks of its line.
  const TexClass* classes = nullptr;
  TextPosition column{};
  const BracketMarks* marks = nullptr;

  // Characters outside the block take their class's colour, and a marked
  // bracket its mark's.
  void Characters(int count, uint8_t attribute) {
    if (classes == nullptr || attribute != Scheme().normal) {
      Plain(count, attribute);
      return;
    }
    while (count > 0) {
      const uint8_t first = ColourAt(0);
      int run = 1;
      while (run < count && ColourAt(run) == first) ++run;
      Plain(run, first);
      count -= run;
    }
  }
  uint8_t ColourAt(int offset) const {
    const TextPosition at{static_cast<uint16_t>(column.column + offset), column.line};
    if (marks != nullptr) {
      if (at == marks->at) {
        return marks->match.matched ? kMatchedBracketAttribute : kUnmatchedBracketAttribute;
      }
      if (marks->match.matched && at == marks->match.partner) return kMatchedBracketAttribute;
    }
    return kTexAttributes[static_cast<int>(classes[offset])];
  }

  // Draws `count` characters; a NUL shows as the at sign in the accent
  // attribute, so the plain runs between NULs go out in one write each.
  void Plain(int count, uint8_t attribute) {
    while (count > 0) {
      const uint16_t written =
          ui::ScrWriteChars(text, cell, row, static_cast<uint16_t>(count), attribute, ui::kScrCut);
      Advance(written);
      count -= written;
      if (count > 0) {
        ui::ScrFillChar(kNulGlyph, cell, row, 1, Scheme().accent, ui::kScrCut);
        Advance(1);
        --count;
      }
    }
  }
  void Advance(int count) {
    text += count;
    if (classes != nullptr) classes += count;
    column.column = static_cast<uint16_t>(column.column + count);
    cell = static_cast<uint8_t>(cell + count);
    remaining -= count;
  }
};

}  // namespace

void EnsureCursorVisible(EditWindow& window) {
  const TextPosition cursor = window.cursor();
  const uint16_t before[] = {window.firstColumn, window.topLine};
  if (cursor.column < window.firstColumn) {
    window.firstColumn = cursor.column;
  } else if (cursor.column >= window.firstColumn + window.width) {
    window.firstColumn = static_cast<uint16_t>(cursor.column - window.width + 1);
  }
  if (cursor.line < window.topLine) {
    window.topLine = cursor.line;
  } else if (cursor.line >= window.topLine + window.height) {
    window.topLine = static_cast<uint16_t>(cursor.line - window.height + 1);
  }
  if (before[0] != window.firstColumn || before[1] != window.topLine) window.flags |= kRedrawFlag;
}

void FollowTextWidth(EditWindow& window, uint16_t width) {
  const bool grown = width > window.width;
  window.width = width;
  if (grown && window.firstColumn > 0 && window.cursor().column < width) {
    window.firstColumn = 0;
    window.flags |= kRedrawFlag;
  }
}

void DrawLine(EditWindow& window, uint16_t line, uint16_t column, bool rest) {
  // Only rows and columns inside the text area are drawn; a caller may ask
  // for a place the view has moved away from.
  if (line < window.topLine || line >= window.topLine + window.height) return;
  column = std::max(column, window.firstColumn);
  if (column >= window.firstColumn + window.width) return;
  const auto row = static_cast<uint8_t>(line - window.topLine + 1);
  const auto start = static_cast<uint8_t>(column - window.firstColumn);
  const int room = window.width - start;

  const bool block = BlockValid(&window);
  uint8_t attribute =
      block && PositionInBlock(&window, {column, line}) ? Scheme().highlight : Scheme().normal;
  // The end of a line (column 0 of an empty one too) is drawn like any
  // other column: the block's begin or end on it still switches the
  // attribute of the blanks that fill the row.
  if (line >= window.lineCount || column > window.lines[line].length) {
    ui::ScrFillChar(' ', start, row, static_cast<uint16_t>(room), attribute, ui::kScrCut);
    return;
  }
  const LineRecord& text = window.lines[line];
  const uint16_t length = text.length;
  RowPen pen{column < length ? text.text + column : nullptr, row, start, room};
  if (const SourceKind kind = ColouredKind(window); kind != SourceKind::kNone && column < length) {
    pen.classes = TexClassesOf(window, line, kind) + column;
    pen.column = {column, line};
    const BracketMarks& marks = ShownBracketMarks();
    if (marks.window == &window && marks.match.onBracket) pen.marks = &marks;
  }
  if (!rest && column < length) {
    pen.Characters(1, attribute);
    return;
  }
  int count = std::min<int>(length - column, room);
  const TextPosition begin = window.blockBegin();
  const TextPosition end = window.blockEnd();
  if (block && begin.line == line && column < begin.column) {
    const int before = std::min<int>(begin.column - column, count);
    pen.Characters(before, Scheme().normal);
    column = static_cast<uint16_t>(column + before);
    count -= before;
    attribute = Scheme().highlight;
  }
  if (block && end.line == line && column < end.column) {
    const int inside = std::min<int>(end.column - column, count);
    pen.Characters(inside, Scheme().highlight);
    count -= inside;
    attribute = Scheme().normal;
  }
  pen.Characters(count, attribute);
  if (pen.remaining > 0) {
    ui::ScrFillChar(' ', pen.cell, row, static_cast<uint16_t>(pen.remaining), attribute,
                    ui::kScrCut);
  }
}

void RedrawText(EditWindow& window, bool interruptible) {
  window.flags &= static_cast<uint8_t>(~kRedrawFlag);
  const uint16_t cursorLine = window.cursor().line;
  DrawLine(window, cursorLine, window.firstColumn, true);
  const int bottom = window.topLine + window.height - 1;
  int above = cursorLine - 1;
  int below = cursorLine + 1;
  while (above >= window.topLine || below <= bottom) {
    if (above >= window.topLine)
      DrawLine(window, static_cast<uint16_t>(above--), window.firstColumn, true);
    if (below <= bottom) DrawLine(window, static_cast<uint16_t>(below++), window.firstColumn, true);
    if (interruptible && ui::KeyPressed()) {
      if (above >= window.topLine || below <= bottom) window.flags |= kRedrawFlag;
      return;
    }
  }
}

void DrawStatusLabels(const EditWindow& window) {
  ui::ScrFillChar(' ', 0, 0, static_cast<uint16_t>(window.width + 1), Scheme().highlight,
                  ui::kScrCut);
  const char* notice = StatusNotice();
  if (notice != nullptr) WriteStatus(notice, 1, kNoticeWidth, Scheme().highlight);
  for (const StatusLabel& label : kStatusLabels) {
    if (notice == nullptr && label.shown()) {
      WriteStatus(lang::Texts().*label.text, label.column, label.width, Scheme().highlight);
    }
  }
  const char* name = window.fileName;
  if (name == nullptr) return;
  if (name[0] != '\0' && name[1] == ':') {
    WriteStatus(name, kDriveColumn, kDriveWidth, Scheme().highlight);
  }
  // The narrowest screen keeps the name's twelve columns; a wider one gives
  // it the rest of the row, so that long names are seen whole.
  const int row = window.width + 1;
  const int room = row > kNarrowestRow ? row - kBaseNameColumn : kBaseNameWidth;
  WriteStatus(BaseName(name), kBaseNameColumn, static_cast<uint8_t>(std::min(room, 255)),
              Scheme().highlight);
}

void DrawStatusNumbers(const EditWindow& window) {
  const TextPosition cursor = window.positions[kCursor];
  if (StatusNotice() == nullptr) {
    WriteNumber(cursor.line + 1u, kLineNumberColumn);
    WriteNumber(cursor.column + 1u, kColumnNumberColumn);
  }
  WriteStatus((window.flags & kModifiedFlag) != 0 ? "*" : " ", kModifiedColumn, 1,
              Scheme().highlight);
}

}  // namespace editor
