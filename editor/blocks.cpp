#include "editor/blocks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

#include "editor/editor_state.h"
#include "host/memory.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace editor {
namespace {

// The blanks of the widest shift (^K^O 1); InsertText only reads them.
constexpr TextChar kBlanks[] = u"           ";
static_assert(sizeof(kBlanks) / sizeof(TextChar) - 1 == 11);

using Positions = std::array<TextPosition, kPositionCount>;

Positions SavePositions(const EditWindow& window) {
  Positions saved;
  std::copy_n(window.positions, kPositionCount, saved.begin());
  return saved;
}

// Block begin, block end and the markers, each taken from where it stood in
// `before` to where `map` says its text stands now.
template <typename Map>
void MovePositions(EditWindow& window, const Positions& before, Map map) {
  for (int i = kBlockBegin; i < kPositionCount; ++i) window.positions[i] = map(before[i]);
}

uint16_t ClampColumn(uint32_t column) {
  return static_cast<uint16_t>(std::min<uint32_t>(column, kMaxLineLength));
}

// Where the text at `p` stands once [b, e) has gone.
TextPosition AfterRemoval(TextPosition p, TextPosition b, TextPosition e) {
  if (p < b) return p;
  if (p < e) return b;
  if (p.line == e.line) return {static_cast<uint16_t>(p.column - e.column + b.column), b.line};
  return {p.column, static_cast<uint16_t>(p.line - (e.line - b.line))};
}

// Where the text at `p` stands once text has been inserted at `at` that
// ends `lines` lines further down, at the column `join` where the old rest
// of line at.line now continues. A position at `at` itself stays in front.
TextPosition AfterInsertion(TextPosition p, TextPosition at, uint16_t lines, uint16_t join) {
  if (p <= at) return p;
  const auto line = static_cast<uint16_t>(p.line + lines);
  if (p.line == at.line) return {ClampColumn(uint32_t{p.column} - at.column + join), line};
  return {p.column, line};
}

// Where the text at `p` stands once the block [b, e) has moved to
// [begin, end): inside the block it went along, elsewhere the block left
// and came in again.
TextPosition AfterMove(TextPosition p, TextPosition b, TextPosition e, TextPosition begin,
                       TextPosition end) {
  if (b <= p && p < e) {
    if (p.line == b.line)
      return {ClampColumn(uint32_t{begin.column} + p.column - b.column), begin.line};
    return {p.column, static_cast<uint16_t>(begin.line + p.line - b.line)};
  }
  const auto lines = static_cast<uint16_t>(end.line - begin.line);
  return AfterInsertion(AfterRemoval(p, b, e), begin, lines, end.column);
}

// Columns `from` up to `to` of a line, as far as the line has them. The
// record points into the line and owns nothing.
LineRecord Slice(const LineRecord& line, uint32_t from, uint32_t to = kMaxLineLength) {
  from = std::min<uint32_t>(from, line.length);
  to = std::clamp<uint32_t>(to, from, line.length);
  return LineRecord{static_cast<uint16_t>(to - from),
                    line.length == 0 ? nullptr : line.text + from};
}

// A piece of a line being built: the characters of a record, or blanks that
// fill the line built so far up to a column.
struct Part {
  Part(const LineRecord& characters) : text(characters.text), length(characters.length) {}

  const TextChar* text;
  uint32_t length;
  bool fill = false;
};

Part FillTo(uint32_t column) {
  Part part(LineRecord{});
  part.length = column;
  part.fill = true;
  return part;
}

// A line's new text, allocated before the text is changed so that storing
// it cannot fail.
struct NewLine {
  TextChar* text = nullptr;
  uint16_t length = 0;
};

// The parts joined, without the trailing blanks no line may keep. False,
// with nothing allocated, when the line would be too long or memory is
// short.
template <size_t N>
bool BuildLine(const Part (&parts)[N], NewLine* out) {
  uint32_t counts[N];
  uint32_t length = 0;
  for (size_t i = 0; i < N; ++i) {
    counts[i] = parts[i].length;
    if (parts[i].fill) counts[i] = parts[i].length > length ? parts[i].length - length : 0;
    length += counts[i];
  }
  size_t used = N;
  while (used > 0) {
    const Part& part = parts[used - 1];
    uint32_t& count = counts[used - 1];
    if (!part.fill) {
      while (count > 0 && part.text[count - 1] == ' ') --count;
      if (count > 0) break;
    }
    --used;
  }
  length = 0;
  for (size_t i = 0; i < used; ++i) length += counts[i];
  if (length > kMaxLineLength) return false;
  TextChar* text = nullptr;
  if (length > 0) {
    text = static_cast<TextChar*>(host::MemAlloc(length * sizeof(TextChar)));
    if (text == nullptr) return false;
  }
  TextChar* at = text;
  for (size_t i = 0; i < used; ++i) {
    at =
        parts[i].fill ? std::fill_n(at, counts[i], ' ') : std::copy_n(parts[i].text, counts[i], at);
  }
  *out = NewLine{text, static_cast<uint16_t>(length)};
  return true;
}

void Store(EditWindow& window, uint16_t index, const NewLine& built) {
  LineChanging(&window, index);
  LineRecord& line = window.lines[index];
  host::MemFree(line.text);
  line = LineRecord{built.length, built.text};
}

void Release(NewLine& built) {
  host::MemFree(built.text);
  built = NewLine{};
}

void MarkChanged(EditWindow& window) {
  window.flags |= kModifiedFlag | kRedrawFlag;
}

// Where the block's begin stands once a block over several lines has gone.
// As for a deletion within one line (DeleteText), a deletion that leaves
// nothing behind it on the joined line takes the blanks in front of it as
// well, and the begin moves back over them; with text behind, that text
// continues at the begin column.
TextPosition BeginAfterRemoval(const EditWindow& window, TextPosition b, TextPosition e) {
  const LineRecord& first = window.lines[b.line];
  if (e.column < window.lines[e.line].length || b.column >= first.length) return b;
  while (b.column > 0 && first.text[b.column - 1] == ' ') --b.column;
  return b;
}

// The block over several lines goes; line b.line continues at column
// b.column (padded up to it) with what followed the block. Positions from
// the new begin up to the block's end go to the new begin.
bool RemoveLines(EditWindow& window, TextPosition b, TextPosition e) {
  const TextPosition begin = BeginAfterRemoval(window, b, e);
  NewLine joined;
  const LineRecord& first = window.lines[b.line];
  if (!BuildLine(
          {Slice(first, 0, b.column), FillTo(b.column), Slice(window.lines[e.line], e.column)},
          &joined)) {
    return false;
  }
  const Positions before = SavePositions(window);
  Store(window, b.line, joined);
  DeleteLines(&window, static_cast<uint16_t>(b.line + 1), static_cast<uint16_t>(e.line - b.line));
  MovePositions(window, before, [&](TextPosition p) {
    return begin <= p && p < e ? begin : AfterRemoval(p, b, e);
  });
  return true;
}

// A block within one line moves to the cursor `c`, on its line or another.
// `begin` receives where the moved block begins.
bool MoveWithinLine(EditWindow& window, TextPosition b, TextPosition e, TextPosition c,
                    TextPosition* begin) {
  const LineRecord& from = window.lines[b.line];
  const LineRecord block = Slice(from, b.column, e.column);
  if (c.line != b.line) {
    const LineRecord& to = window.lines[c.line];
    NewLine left;
    NewLine target;
    if (!BuildLine({Slice(from, 0, b.column), Slice(from, e.column)}, &left) ||
        !BuildLine({Slice(to, 0, c.column), FillTo(c.column), block, Slice(to, c.column)},
                   &target)) {
      Release(left);
      return false;
    }
    Store(window, b.line, left);
    Store(window, c.line, target);
    *begin = c;
    return true;
  }
  NewLine line;
  TextPosition moved = c;
  bool built;
  if (c.column < b.column) {
    built = BuildLine({Slice(from, 0, c.column), FillTo(c.column), block,
                       Slice(from, c.column, b.column), Slice(from, e.column)},
                      &line);
  } else {
    // The cursor stands behind the block: taking the block out in front of
    // it moves it left by the block's width.
    moved.column = static_cast<uint16_t>(c.column - (e.column - b.column));
    built = BuildLine({Slice(from, 0, b.column), Slice(from, e.column, c.column),
                       FillTo(moved.column), block, Slice(from, c.column)},
                      &line);
  }
  if (!built) return false;
  Store(window, b.line, line);
  *begin = moved;
  return true;
}

// Cursor on the first line of a block over several lines, in front of it:
// the text between cursor and block goes behind the block instead.
bool MoveBehindBlock(EditWindow& window, TextPosition b, TextPosition e, TextPosition c,
                     TextPosition* begin) {
  const LineRecord& first = window.lines[b.line];
  const LineRecord& last = window.lines[e.line];
  NewLine head;
  NewLine tail;
  if (!BuildLine({Slice(first, 0, c.column), Slice(first, b.column)}, &head) ||
      !BuildLine({Slice(last, 0, e.column), FillTo(e.column), Slice(first, c.column, b.column),
                  Slice(last, e.column)},
                 &tail)) {
    Release(head);
    return false;
  }
  Store(window, b.line, head);
  Store(window, e.line, tail);
  *begin = c;
  return true;
}

// Cursor on the last line of a block over several lines, behind it: the
// text between block and cursor goes in front of the block.
bool MoveInFrontOfBlock(EditWindow& window, TextPosition b, TextPosition e, TextPosition c,
                        TextPosition* begin) {
  const LineRecord& first = window.lines[b.line];
  const LineRecord& last = window.lines[e.line];
  const LineRecord between = Slice(last, e.column, c.column);
  NewLine head;
  NewLine tail;
  if (!BuildLine({Slice(first, 0, b.column), FillTo(b.column), between, Slice(first, b.column)},
                 &head) ||
      !BuildLine({Slice(last, 0, e.column), Slice(last, c.column)}, &tail)) {
    Release(head);
    return false;
  }
  *begin = TextPosition{ClampColumn(uint32_t{b.column} + between.length), b.line};
  Store(window, b.line, head);
  Store(window, e.line, tail);
  return true;
}

// Cursor on a line above or below a block over several lines. The three
// lines that change are built first; the inner lines then move as table
// entries, so the move needs no room in the table and no copies.
bool MoveLines(EditWindow& window, TextPosition b, TextPosition e, TextPosition c,
               TextPosition* begin) {
  LineRecord* lines = window.lines;
  const LineRecord& target = lines[c.line];
  NewLine placed;  // the cursor line up to the cursor, then the block's first line
  NewLine closed;  // the block's last line, then the rest of the cursor line
  NewLine joined;  // the block's old place closed
  if (!BuildLine({Slice(target, 0, c.column), FillTo(c.column), Slice(lines[b.line], b.column)},
                 &placed) ||
      !BuildLine({Slice(lines[e.line], 0, e.column), FillTo(e.column), Slice(target, c.column)},
                 &closed) ||
      !BuildLine(
          {Slice(lines[b.line], 0, b.column), FillTo(b.column), Slice(lines[e.line], e.column)},
          &joined)) {
    Release(placed);
    Release(closed);
    return false;
  }
  Store(window, c.line, placed);
  Store(window, e.line, closed);
  Store(window, b.line, joined);
  // Above: lines c+1 .. b (now ending with the joined line) and the inner
  // lines with the closed line change places. Below: the inner lines with
  // the closed line and lines e+1 .. c (ending with the placed line) do.
  if (c.line < b.line) {
    RotateLines(&window, static_cast<uint16_t>(c.line + 1), static_cast<uint16_t>(b.line + 1),
                static_cast<uint16_t>(e.line + 1));
    *begin = c;
  } else {
    RotateLines(&window, static_cast<uint16_t>(b.line + 1), static_cast<uint16_t>(e.line + 1),
                static_cast<uint16_t>(c.line + 1));
    *begin = TextPosition{c.column, static_cast<uint16_t>(c.line - (e.line - b.line))};
  }
  return true;
}

bool MoveText(EditWindow& window, TextPosition b, TextPosition e, TextPosition c,
              TextPosition* begin) {
  if (b.line == e.line) return MoveWithinLine(window, b, e, c, begin);
  if (c.line == b.line) return MoveBehindBlock(window, b, e, c, begin);
  if (c.line == e.line) return MoveInFrontOfBlock(window, b, e, c, begin);
  return MoveLines(window, b, e, c, begin);
}

// Shifts the block's lines by n columns. A failure stops at the line it
// happens on; the lines before it stay shifted.
void ShiftBlock(EditWindow& window, uint16_t n, bool right) {
  if (n == 0) {
    ui::Beep();
    return;
  }
  const TextPosition b = window.blockBegin();
  const TextPosition e = window.blockEnd();
  // A block that ends at column 0 of a line does not reach into it.
  const auto last = static_cast<uint16_t>(e.column > 0 ? e.line : e.line - 1);
  const LineRecord blanks{n, const_cast<TextChar*>(kBlanks)};
  for (uint16_t line = b.line; line <= last; ++line) {
    const bool shifted =
        right ? InsertText(&window, line, 0, &blanks) : DeleteText(&window, line, 0, n);
    if (!shifted) {
      if (line > b.line) MarkChanged(window);
      ui::ReportError(ui::kErrorNoMemory);
      return;
    }
  }
  window.cursor() = window.blockBegin();
  MarkChanged(window);
}

// The n of the key that follows ^K^O or ^K^Z: 2 to 9 for those digits, 10
// for 0, 11 for 1, and 0 for any other key.
uint16_t ShiftWidthKey() {
  const uint16_t key = ui::ReadKey();
  if (key < '0' || key > '9') return 0;
  return key < '2' ? static_cast<uint16_t>(key - '0' + 10) : static_cast<uint16_t>(key - '0');
}

bool RequireBlock(const EditWindow& window) {
  if (BlockValid(&window)) return true;
  ui::Beep();
  return false;
}

}  // namespace

bool InsertBlockText(EditWindow& window, TextPosition at, const LineRecord& first,
                     const LineRecord* inner, uint16_t innerCount, const LineRecord& last,
                     uint16_t lastColumn) {
  const auto added = static_cast<uint16_t>(innerCount + 1);
  // The table grows first, while `inner` can still be told as an index into
  // it when it is some of this text's lines.
  const bool innerInText = std::less_equal<const LineRecord*>()(window.lines, inner) &&
                           std::less<const LineRecord*>()(inner, window.lines + window.lineCount);
  const std::ptrdiff_t innerIndex = innerInText ? inner - window.lines : 0;
  if (!ReserveLines(&window, window.lineCount + uint32_t{added})) return false;
  if (innerInText) inner = window.lines + innerIndex;
  const LineRecord& line = window.lines[at.line];
  NewLine head;
  NewLine tail;
  if (!BuildLine({Slice(line, 0, at.column), FillTo(at.column), first}, &head) ||
      !BuildLine({last, FillTo(lastColumn), Slice(line, at.column)}, &tail)) {
    Release(head);
    return false;
  }
  // Lines of this text behind `at` move down with the new lines, and
  // `inner` with them when it is some of them.
  const auto below = static_cast<uint16_t>(at.line + 1);
  const LineRecord* source = inner;
  if (std::less_equal<const LineRecord*>()(window.lines + below, inner) &&
      std::less<const LineRecord*>()(inner, window.lines + window.lineCount)) {
    source += added;
  }
  const Positions before = SavePositions(window);
  // The room is reserved, so this cannot fail.
  static_cast<void>(InsertLines(&window, below, added));
  for (uint16_t i = 0; i < innerCount; ++i) {
    NewLine copy;
    if (!BuildLine({source[i]}, &copy)) {
      // Taking the new lines out again releases the copies made so far and
      // moves every position back.
      DeleteLines(&window, below, added);
      Release(head);
      Release(tail);
      return false;
    }
    Store(window, static_cast<uint16_t>(at.line + 1 + i), copy);
  }
  Store(window, at.line, head);
  Store(window, static_cast<uint16_t>(at.line + added), tail);
  MovePositions(window, before,
                [&](TextPosition p) { return AfterInsertion(p, at, added, lastColumn); });
  return true;
}

void SetBlockBegin(EditWindow& window) {
  window.blockBegin() = window.cursor();
  window.flags |= kRedrawFlag;
}

void SetBlockEnd(EditWindow& window) {
  window.blockEnd() = window.cursor();
  window.flags |= kRedrawFlag;
}

void GoToBlockBegin(EditWindow& window) {
  window.cursor() = window.blockBegin();
}

void GoToBlockEnd(EditWindow& window) {
  window.cursor() = window.blockEnd();
}

void DeleteBlock(EditWindow& window) {
  if (!RequireBlock(window)) return;
  const TextPosition b = window.blockBegin();
  const TextPosition e = window.blockEnd();
  const bool deleted = b.line == e.line ? DeleteText(&window, b.line, b.column,
                                                     static_cast<uint16_t>(e.column - b.column))
                                        : RemoveLines(window, b, e);
  if (!deleted) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  window.blockEnd() = window.blockBegin();
  window.cursor() = window.blockBegin();
  MarkChanged(window);
}

void CopyBlock(EditWindow& window) {
  if (!RequireBlock(window)) return;
  const TextPosition b = window.blockBegin();
  const TextPosition e = window.blockEnd();
  TextPosition at = window.cursor();
  if (PositionInBlock(&window, at)) {
    if (at != b) {
      ui::Beep();
      return;
    }
    at = e;
  }
  TextPosition end;
  if (b.line == e.line) {
    const auto width = static_cast<uint16_t>(e.column - b.column);
    LineRecord* copy = ExtractText(&window, b.line, b.column, width);
    const bool inserted = copy != nullptr && InsertText(&window, at.line, at.column, copy);
    FreeLineRecord(copy);
    if (!inserted) {
      ui::ReportError(ui::kErrorNoMemory);
      return;
    }
    end = TextPosition{ClampColumn(uint32_t{at.column} + width), at.line};
  } else {
    const auto d = static_cast<uint16_t>(e.line - b.line);
    const LineRecord* lines = window.lines;
    if (!InsertBlockText(window, at, Slice(lines[b.line], b.column), lines + b.line + 1,
                         static_cast<uint16_t>(d - 1), Slice(lines[e.line], 0, e.column),
                         e.column)) {
      ui::ReportError(ui::kErrorNoMemory);
      return;
    }
    end = TextPosition{e.column, static_cast<uint16_t>(at.line + d)};
  }
  window.blockBegin() = at;
  window.blockEnd() = end;
  window.cursor() = at;
  MarkChanged(window);
}

void MoveBlock(EditWindow& window) {
  if (!RequireBlock(window)) return;
  const TextPosition c = window.cursor();
  if (PositionInBlock(&window, c)) {
    ui::Beep();
    return;
  }
  const TextPosition b = window.blockBegin();
  const TextPosition e = window.blockEnd();
  const Positions before = SavePositions(window);
  TextPosition begin;
  if (!MoveText(window, b, e, c, &begin)) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  const TextPosition end =
      b.line == e.line
          ? TextPosition{ClampColumn(uint32_t{begin.column} + e.column - b.column), begin.line}
          : TextPosition{e.column, static_cast<uint16_t>(begin.line + e.line - b.line)};
  MovePositions(window, before, [&](TextPosition p) { return AfterMove(p, b, e, begin, end); });
  window.blockBegin() = begin;
  window.blockEnd() = end;
  window.cursor() = begin;
  MarkChanged(window);
}

void IndentBlock(EditWindow& window) {
  if (RequireBlock(window)) ShiftBlock(window, 1, true);
}

void IndentBlockBy(EditWindow& window) {
  if (RequireBlock(window)) ShiftBlock(window, ShiftWidthKey(), true);
}

void UnindentBlock(EditWindow& window) {
  if (RequireBlock(window)) ShiftBlock(window, 1, false);
}

void UnindentBlockBy(EditWindow& window) {
  if (RequireBlock(window)) ShiftBlock(window, ShiftWidthKey(), false);
}

}  // namespace editor
