#include "host/terminal/screen_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <tuple>
#include <span>
#include <string_view>
#include <utility>

#include "host/code_points.h"
#include "host/terminal/row_moves.h"
#include "host/utf8.h"

namespace host {
namespace {

// What setting and resetting a scroll region and re-placing the cursor
// cost, in cells: a move must save more to be worth it. A region that
// reaches the last row needs no region set (lines are deleted or inserted
// at its top, or the whole screen scrolls): it costs this much less.
constexpr int kRowMoveCost = 20;
constexpr int kLastRowBonus = 10;
// Several regions may scroll in one frame (two windows); beyond a few the
// frame is a repaint anyway.
constexpr int kMaxRowMovesPerFrame = 4;
// Unchanged cells worth rewriting instead of jumping over them.
constexpr int kLongestGap = 8;
// Rows a CR plus line feeds may step down before CUP is as cheap.
constexpr int kLongestStepDown = 3;
// Cells a row's tail may shift by through inserted or deleted characters.
constexpr int kLongestShift = 8;
// What setting and resetting left and right margins costs (CSI l;r s and
// CSI s), and switching them on once (DECLRMM) before the first.
constexpr int kMarginsCost = 10;
constexpr int kMarginModeCost = 5;
// Blanks of one colour the rows a scroll exposes must have before the pen
// is set to that colour for the scroll.
constexpr int kFewestScrolledBlanks = 8;
// What rewriting the bottom-right cell with autowrap switched off costs
// beyond the cell itself.
constexpr int kAutowrapSwitchCost = 10;

// For each byte, the smallest byte equal to it under `less`, a strict weak
// order: one sort instead of comparing every pair.
template <typename Less>
std::array<uint8_t, 256> SmallestOfEqual(Less less) {
  std::array<uint8_t, 256> order;
  std::iota(order.begin(), order.end(), uint8_t{0});
  std::stable_sort(order.begin(), order.end(), less);
  std::array<uint8_t, 256> smallest;
  for (std::size_t run = 0; run < order.size();) {
    std::size_t end = run + 1;
    while (end < order.size() && !less(order[run], order[end])) ++end;
    for (std::size_t i = run; i < end; ++i) smallest[order[i]] = order[run];
    run = end;
  }
  return smallest;
}

constexpr std::string_view kSelectLineDrawing = "\x1b(0";
constexpr std::string_view kSelectAscii = "\x1b(B";

std::string CursorPosition(int row, int column) {
  if (column == 0) return row == 0 ? "\x1b[H" : "\x1b[" + std::to_string(row + 1) + "H";
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

std::string CountedSequence(int count, char final) {
  std::string sequence = "\x1b[";
  if (count != 1) sequence += std::to_string(count);
  sequence += final;
  return sequence;
}

std::string CursorForward(int count) {
  return count == 0 ? "" : CountedSequence(count, 'C');
}
std::string CursorBack(int count) {
  return count == 1 ? "\b" : CountedSequence(count, 'D');
}

void KeepShorter(std::string candidate, std::string& best) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

bool HasFlags(const Pen& pen) {
  return pen.bold || pen.blink || pen.underline || pen.reverse;
}

// A row as the terminal has it after inserting (ICH) or deleting (DCH)
// `count` characters at column `at`: the cells from there to the right
// margin shift, the cells that come free are `blank`.
void InsertCells(std::span<uint32_t> row, int at, int count, uint32_t blank) {
  std::copy_backward(row.begin() + at, row.end() - count, row.end());
  std::fill(row.begin() + at, row.begin() + at + count, blank);
}
void DeleteCells(std::span<uint32_t> row, int at, int count, uint32_t blank) {
  std::copy(row.begin() + at + count, row.end(), row.begin() + at);
  std::fill(row.end() - count, row.end(), blank);
}

}  // namespace

ScreenRenderer::ScreenRenderer(TerminalCaps caps)
    : caps_(std::move(caps)), glyphs_(GlyphsFor(caps_)) {}

void ScreenRenderer::SetCaps(const TerminalCaps& caps) {
  // Margins change how rows may scroll, not how cells look.
  TerminalCaps withMargins = caps_;
  withMargins.leftRightMargins = caps.leftRightMargins;
  const bool sameLook = valid_ && withMargins == caps;
  caps_ = caps;
  if (sameLook) return;
  glyphs_ = GlyphsFor(caps_);
  extendedGlyphs_.clear();
  scheme_.reset();
  valid_ = false;
}

void ScreenRenderer::Invalidate() {
  valid_ = false;
}

void ScreenRenderer::UseScheme(const VideoState& next) {
  PenScheme scheme = PenScheme::Colour;
  if (!caps_.colour || next.mode == 7) {
    scheme = PenScheme::Monochrome;
  } else if (caps_.linuxConsole) {
    scheme = PenScheme::LinuxConsole;
  }
  if (scheme_ == scheme) return;
  scheme_ = scheme;
  looks_ = LooksOf(scheme);
  const auto lookOrder = [this](uint8_t a, uint8_t b) {
    return std::tie(looks_[a].pen, looks_[a].hidesText) < std::tie(looks_[b].pen, looks_[b].hidesText);
  };
  const auto penOrder = [this](uint8_t a, uint8_t b) { return looks_[a].pen < looks_[b].pen; };
  const auto glyphOrder = [this](uint8_t a, uint8_t b) {
    return std::tie(glyphs_[a].bytes, glyphs_[a].alternate) <
           std::tie(glyphs_[b].bytes, glyphs_[b].alternate);
  };
  canonicalAttribute_ = SmallestOfEqual(lookOrder);
  canonicalCharacter_ = SmallestOfEqual(glyphOrder);
  // Hidden text is a blank, as in the smallest attribute of the same pen
  // that shows text; a pen no such attribute has has no blank.
  const std::array<uint8_t, 256> samePen = SmallestOfEqual(penOrder);
  std::array<int, 256> firstShowing;
  firstShowing.fill(-1);
  for (int attribute = 0; attribute < 256; ++attribute) {
    int& first = firstShowing[samePen[attribute]];
    if (first < 0 && !looks_[attribute].hidesText) first = attribute;
  }
  for (int attribute = 0; attribute < 256; ++attribute) {
    const int showing = firstShowing[samePen[attribute]];
    hiddenAttribute_[attribute] =
        showing < 0 ? canonicalAttribute_[attribute] : static_cast<uint8_t>(showing);
    blankOf_[attribute] =
        showing < 0 ? kUnknownCell : Canonical(static_cast<uint32_t>(showing) << 8 | ' ');
  }
  valid_ = false;
}

uint32_t ScreenRenderer::Canonical(uint32_t cell) const {
  const uint32_t attribute = (cell >> 8) & 0xFF;
  if (looks_[attribute].hidesText) {
    return static_cast<uint32_t>(hiddenAttribute_[attribute]) << 8 | canonicalCharacter_[' '];
  }
  return static_cast<uint32_t>(canonicalAttribute_[attribute]) << 8 |
         canonicalCharacter_[cell & 0xFF];
}

uint32_t ScreenRenderer::BlankIn(const Pen& pen) const {
  for (int attribute = 0; attribute < 256; ++attribute) {
    if (!looks_[attribute].hidesText && looks_[attribute].pen == pen) {
      return Canonical(static_cast<uint32_t>(attribute) << 8 | ' ');
    }
  }
  return kUnknownCell;
}

// Terminals differ in what an erase does to bold, blink, underline and
// reverse; a pen with any of them leaves cells of unknown look. Without
// back colour erase the cells are blanks in the default colours, which is
// what every terminal agrees on only when the pen has those colours.
uint32_t ScreenRenderer::ErasedCell() const {
  if (!pen_ || HasFlags(*pen_)) return kUnknownCell;
  if (!caps_.backColourErase &&
      (pen_->foreground != Pen::kDefault || pen_->background != Pen::kDefault)) {
    return kUnknownCell;
  }
  return BlankIn(*pen_);
}

bool ScreenRenderer::ErasableBlank(uint32_t cell) const {
  if (cell == kUnknownCell) return false;
  const uint32_t attribute = (cell >> 8) & 0xFF;
  const Pen& pen = looks_[attribute].pen;
  if (HasFlags(pen)) return false;
  if (!caps_.backColourErase &&
      (pen.foreground != Pen::kDefault || pen.background != Pen::kDefault)) {
    return false;
  }
  return blankOf_[attribute] == cell;
}

void ScreenRenderer::SetPen(const Pen& pen, std::string& out) {
  AppendPenChange(pen_ ? &*pen_ : nullptr, pen, out);
  pen_ = pen;
}

// A cell of target_ above 0xFFFF (other than kUnknownCell) shows the
// extended character cell >> 16 in its stand-in's place.
const Glyph& ScreenRenderer::GlyphOf(uint32_t cell) const {
  if (LookOf(cell).hidesText) return glyphs_[' '];
  if (cell > kUnknownCell) return ExtendedGlyph(static_cast<char16_t>(cell >> 16));
  return glyphs_[cell & 0xFF];
}

// Its own glyph where the terminal shows UTF-8 and the character takes one
// cell; the stand-in's elsewhere, and for a wide or combining character,
// which would move every cell after it.
const Glyph& ScreenRenderer::ExtendedGlyph(char16_t character) const {
  const auto found = extendedGlyphs_.find(character);
  if (found != extendedGlyphs_.end()) return found->second;
  const char32_t codePoint = CodePointOfExtended(character);
  Glyph glyph = glyphs_[kExtendedStandIn];
  if (caps_.glyphs == TerminalCaps::Glyphs::Utf8 && ShowsInOneCell(codePoint)) {
    glyph = Glyph{};
    AppendUtf8(glyph.bytes, codePoint);
  }
  return extendedGlyphs_.emplace(character, std::move(glyph)).first->second;
}

void ScreenRenderer::Render(const VideoState& next, int terminalRows, int terminalColumns,
                            std::string& out) {
  UseScheme(next);
  const int rows = std::max(0, std::min(next.rows, terminalRows));
  const int columns = std::max(0, std::min(next.columns, terminalColumns));
  if (rows != rows_ || columns != columns_ || terminalRows != terminalRows_ ||
      terminalColumns != terminalColumns_) {
    valid_ = false;
  }
  rows_ = rows;
  columns_ = columns;
  terminalRows_ = terminalRows;
  terminalColumns_ = terminalColumns;
  target_.resize(static_cast<size_t>(rows_) * columns_);
  for (int row = 0; row < rows_; ++row) {
    const size_t from = static_cast<size_t>(row) * next.columns;
    for (int column = 0; column < columns_; ++column) {
      const uint32_t cell = Canonical(next.cells[from + column]);
      const char16_t extended = next.ExtendedAt(from + column);
      target_[static_cast<size_t>(row) * columns_ + column] =
          extended != 0 && !LookOf(cell).hidesText ? uint32_t{extended} << 16 | cell : cell;
    }
  }

  std::string frame;
  if (valid_) {
    MoveRows(frame);
  } else {
    Restart(frame);
  }
  PaintChanges(frame);
  if (alternateCharset_) {
    frame += kSelectAscii;
    alternateCharset_ = false;
  }
  PlaceCursor(next, frame);
  if (frame.empty()) return;
  if (caps_.synchronizedOutput) out += "\x1b[?2026h";
  out += frame;
  if (caps_.synchronizedOutput) out += "\x1b[?2026l";
}

// Whatever a child program or a resize left behind: plain character set and
// pen, no scroll region (which also homes the cursor), an empty screen:
// in the colour of the frame's most common blank when the terminal erases
// in the background colour and video memory covers it.
void ScreenRenderer::Restart(std::string& out) {
  out += kSelectAscii;
  out += "\x1b[r";
  // Margins off, which also frees the columns: a program run meanwhile may
  // have left them set.
  if (caps_.leftRightMargins) out += "\x1b[?69l";
  marginMode_ = false;
  pen_.reset();
  Pen fill;
  if (caps_.backColourErase && rows_ == terminalRows_ && columns_ == terminalColumns_) {
    std::array<int, 256> blanks{};
    for (const uint32_t cell : target_) {
      if (ErasableBlank(cell)) ++blanks[(cell >> 8) & 0xFF];
    }
    const auto most = std::max_element(blanks.begin(), blanks.end());
    if (*most > 0) fill = looks_[most - blanks.begin()].pen;
  }
  SetPen(fill, out);
  out += "\x1b[2J";
  alternateCharset_ = false;
  cursor_ = {0, 0, false};
  cursorVisible_.reset();
  cursorStyle_.reset();
  shown_.assign(target_.size(), ErasedCell());
  valid_ = true;
}

// The best move of whole rows, or, where the terminal has left and right
// margins, of rows without their first or last column when that saves more
// (a scroll bar or a frame beside the text stays in place).
std::optional<RowMove> ScreenRenderer::NextRowMove(std::span<const uint32_t> shown) const {
  const int lastRowBonus = rows_ == terminalRows_ ? kLastRowBonus : 0;
  std::optional<RowMove> best =
      FindRowMove(shown, target_, rows_, columns_, kRowMoveCost, {}, lastRowBonus);
  if (!caps_.leftRightMargins || caps_.linuxConsole || columns_ < 3) return best;
  const int marginCost = kMarginsCost + (marginMode_ ? 0 : kMarginModeCost);
  for (const ColumnSpan span : {ColumnSpan{0, columns_ - 2}, ColumnSpan{1, columns_ - 2}}) {
    const std::optional<RowMove> confined = FindRowMove(
        shown, target_, rows_, columns_, kRowMoveCost + marginCost, span, lastRowBonus);
    if (confined && (!best || confined->saving - marginCost > best->saving)) best = confined;
  }
  return best;
}

void ScreenRenderer::MoveRows(std::string& out) {
  for (int moves = 0; moves < kMaxRowMovesPerFrame; ++moves) {
    const std::optional<RowMove> found = NextRowMove(shown_);
    if (!found) return;
    const RowMove& move = *found;
    const bool confined = move.left > 0 || move.right < columns_ - 1;
    // Scrolling erases the exposed rows in the current background colour,
    // also the columns beyond video memory that are never painted: those
    // stay in the default colours. Otherwise the pen takes the colour of
    // the exposed rows' most common blank, which then needs no painting.
    if (columns_ < terminalColumns_) {
      SetPen(Pen{}, out);
    } else {
      std::array<int, 256> blanks{};
      const int exposedTop = move.distance > 0 ? move.bottom + 1 - move.distance : move.top;
      for (int row = exposedTop; row < exposedTop + std::abs(move.distance); ++row) {
        const auto cells = target_.begin() + static_cast<ptrdiff_t>(row) * columns_;
        std::for_each(cells + move.left, cells + move.right + 1, [&](uint32_t cell) {
          if (ErasableBlank(cell)) ++blanks[(cell >> 8) & 0xFF];
        });
      }
      const auto most = std::max_element(blanks.begin(), blanks.end());
      if (*most >= kFewestScrolledBlanks) {
        const Pen& exposedPen = looks_[most - blanks.begin()].pen;
        // Rows the move leaves alone that start in the pen held are painted
        // before it changes, so that it need not change back for them.
        for (int row = 0; pen_ && !(*pen_ == exposedPen) && row < rows_; ++row) {
          if ((row < move.top || row > move.bottom) && FirstChangedPen(row) == pen_) {
            PaintRow(row, out);
          }
        }
        SetPen(exposedPen, out);
      }
    }
    // Rows the move leaves alone above it that start in the pen now held
    // are painted on the cursor's way down to the region, not after it;
    // unless another move follows, which may carry them.
    std::vector<int> above;
    for (int row = 0; pen_ && row < move.top; ++row) {
      if (FirstChangedPen(row) == pen_) above.push_back(row);
    }
    if (!above.empty() && moves + 1 < kMaxRowMovesPerFrame) {
      std::vector<uint32_t> moved = shown_;
      ApplyRowMove(move, moved, columns_, ErasedCell());
      if (NextRowMove(moved)) above.clear();
    }
    const std::optional<Pen> scrollPen = pen_;
    for (const int row : above) PaintRow(row, out);
    // A row may end in another pen; the exposed rows are erased in this one.
    if (scrollPen && !(pen_ == scrollPen)) SetPen(*scrollPen, out);
    if (confined) {
      // Setting the margins homes the cursor on some terminals.
      if (!marginMode_) out += "\x1b[?69h";
      marginMode_ = true;
      // The left margin defaults to the first column.
      out += "\x1b[";
      if (move.left > 0) out += std::to_string(move.left + 1);
      out += ';' + std::to_string(move.right + 1) + 's';
      cursor_ = {};
    }
    const bool wholeScreen = move.top == 0 && move.bottom == terminalRows_ - 1;
    const int distance = std::abs(move.distance);
    if (!wholeScreen && move.bottom == terminalRows_ - 1 && caps_.insertDeleteLines) {
      // A region that reaches the last row scrolls by deleting or inserting
      // lines at its top, for fewer bytes than setting the region. Within
      // margins the cursor must stand between them.
      MoveTo(move.top, move.left, out);
      out += CountedSequence(distance, move.distance > 0 ? 'M' : 'L');
    } else {
      if (!wholeScreen) {
        // The region's bottom defaults to the last row.
        out += "\x1b[" + std::to_string(move.top + 1);
        if (move.bottom != terminalRows_ - 1) out += ';' + std::to_string(move.bottom + 1);
        out += 'r';
        cursor_ = {0, 0, false};
      }
      if (caps_.linuxConsole) {
        // The Linux console has no SU/SD: index at the region's edge instead.
        MoveTo(move.distance > 0 ? move.bottom : move.top, 0, out);
        for (int step = 0; step < distance; ++step) out += move.distance > 0 ? "\n" : "\x1bM";
      } else {
        out += CountedSequence(distance, move.distance > 0 ? 'S' : 'T');
      }
      if (!wholeScreen) {
        out += "\x1b[r";
        cursor_ = {0, 0, false};
      }
    }
    if (confined) {
      out += "\x1b[s";
      cursor_ = {};
    }
    ApplyRowMove(move, shown_, columns_, ErasedCell());
  }
}

// A row whose tail moved right or left by a few cells (a character typed
// or deleted) gets characters inserted or deleted instead of the tail
// repainted. With the cells beyond the changes unchanged (a frame, a
// scroll bar), a second insert or delete puts those back in place.
void ScreenRenderer::ShiftRow(int row, std::string& out) {
  if (!caps_.insertDeleteCharacters || columns_ != terminalColumns_ || columns_ < 4) return;
  const auto start = static_cast<ptrdiff_t>(row) * columns_;
  const std::span<uint32_t> have(shown_.begin() + start, static_cast<size_t>(columns_));
  const uint32_t* want = &target_[static_cast<size_t>(start)];
  int first = 0;
  while (first < columns_ && have[first] == want[first]) ++first;
  int last = columns_ - 1;
  while (last > first && have[last] == want[last]) --last;
  if (last - first < 2) return;

  struct Shift {
    int count = 0;
    bool insert = false;
    int end = 0;  // the cells from here on keep their place
  };
  const uint32_t blank = ErasedCell();
  const auto apply = [&](const Shift& shift, std::span<uint32_t> cells) {
    if (shift.insert) {
      if (shift.end < columns_) DeleteCells(cells, shift.end - shift.count, shift.count, blank);
      InsertCells(cells, first, shift.count, blank);
    } else {
      DeleteCells(cells, first, shift.count, blank);
      if (shift.end < columns_) InsertCells(cells, shift.end - shift.count, shift.count, blank);
    }
  };
  const auto operationCost = [](int count) { return count == 1 ? 3 : 4; };

  int bestCost = RowCost(have.data(), want);
  std::optional<Shift> best;
  std::vector<uint32_t> trial(static_cast<size_t>(columns_));
  for (int count = 1; count <= std::min(kLongestShift, last - first); ++count) {
    for (const bool insert : {true, false}) {
      // Only a shift that lines up the first changed cell is worth scoring.
      if (insert ? want[first + count] != have[first] : want[first] != have[first + count]) {
        continue;
      }
      for (const int end : {columns_, last + 1}) {
        if (end - first <= count || (end == last + 1 && end == columns_)) continue;
        const Shift shift{count, insert, end};
        std::copy(have.begin(), have.end(), trial.begin());
        apply(shift, trial);
        int cost = RowCost(trial.data(), want) + operationCost(count);
        if (end < columns_) cost += operationCost(count) + 5;
        if (cost < bestCost) {
          bestCost = cost;
          best = shift;
        }
      }
    }
  }
  if (!best) return;
  const Shift& shift = *best;
  const std::string insertion = CountedSequence(shift.count, '@');
  const std::string deletion = CountedSequence(shift.count, 'P');
  if (shift.insert) {
    if (shift.end < columns_) {
      MoveTo(row, shift.end - shift.count, out);
      out += deletion;
      DeleteCells(have, shift.end - shift.count, shift.count, blank);
    }
    MoveTo(row, first, out);
    out += insertion;
    InsertCells(have, first, shift.count, blank);
  } else {
    MoveTo(row, first, out);
    out += deletion;
    DeleteCells(have, first, shift.count, blank);
    if (shift.end < columns_) {
      MoveTo(row, shift.end - shift.count, out);
      out += insertion;
      InsertCells(have, shift.end - shift.count, shift.count, blank);
    }
  }
}

// About what painting the cells of a row where `have` differs from `want`
// costs in bytes: the glyphs, a move to the first, short hops or rewrites
// between them, pen changes.
int ScreenRenderer::RowCost(const uint32_t* have, const uint32_t* want) const {
  int cost = 0;
  int previous = -1;
  for (int column = 0; column < columns_; ++column) {
    if (have[column] == want[column]) continue;
    if (previous < 0) {
      cost += 6;
    } else {
      cost += std::min(column - previous - 1, 5);
      if (!(LookOf(want[previous]).pen == LookOf(want[column]).pen)) cost += 5;
    }
    cost += static_cast<int>(GlyphOf(want[column]).bytes.size());
    previous = column;
  }
  // After the last column only an absolute move or CR is safe.
  if (previous == columns_ - 1) cost += 3;
  return cost;
}

// Rows are painted top to bottom, except that a row which starts in the
// pen the terminal holds goes first: a status line in its own colours then
// costs one pen change in a frame, not two.
void ScreenRenderer::PaintChanges(std::string& out) {
  std::vector<std::optional<Pen>> firstPen(static_cast<size_t>(rows_));
  for (int row = 0; row < rows_; ++row) firstPen[row] = FirstChangedPen(row);
  for (;;) {
    int next = -1;
    for (int row = 0; row < rows_; ++row) {
      if (!firstPen[row]) continue;
      if (next < 0) next = row;
      if (firstPen[row] == pen_) {
        next = row;
        break;
      }
    }
    if (next < 0) return;
    firstPen[next].reset();
    PaintRow(next, out);
  }
}

std::optional<Pen> ScreenRenderer::FirstChangedPen(int row) const {
  const size_t start = static_cast<size_t>(row) * columns_;
  const auto end = shown_.begin() + static_cast<ptrdiff_t>(start + columns_);
  const auto changed = std::mismatch(shown_.begin() + static_cast<ptrdiff_t>(start), end,
                                     target_.begin() + static_cast<ptrdiff_t>(start));
  if (changed.first == end) return std::nullopt;
  return LookOf(*changed.second).pen;
}

// With the cursor above in the row's last column (a scroll bar painted
// downward) that cell may be cheaper to reach first, straight down, than
// after the rest of the row: both orders are tried and the shorter kept.
void ScreenRenderer::PaintRow(int row, std::string& out) {
  const int last = columns_ - 1;
  const size_t start = static_cast<size_t>(row) * columns_;
  // When the cell before it changes too, left to right reaches it anyway.
  const bool lastCellFirstMayPay =
      cursor_.row >= 0 && cursor_.row < row && cursor_.column == last && last > 0 &&
      shown_[start + last] != target_[start + last] &&
      shown_[start + last - 1] == target_[start + last - 1] &&
      !std::equal(shown_.begin() + static_cast<ptrdiff_t>(start),
                  shown_.begin() + static_cast<ptrdiff_t>(start + last),
                  target_.begin() + static_cast<ptrdiff_t>(start));
  if (!lastCellFirstMayPay) {
    ShiftRow(row, out);
    PaintRowCells(row, out);
    return;
  }
  // Each order is painted in turn from the same state: what painting
  // changes is the row's cells, the cursor, the pen and the character set.
  struct Held {
    TerminalCursor cursor;
    std::optional<Pen> pen;
    bool alternateCharset;
  };
  const auto hold = [&](std::vector<uint32_t>& cells) {
    cells.assign(shown_.begin() + static_cast<ptrdiff_t>(start),
                 shown_.begin() + static_cast<ptrdiff_t>(start + columns_));
    return Held{cursor_, pen_, alternateCharset_};
  };
  const auto restore = [&](const Held& held, const std::vector<uint32_t>& cells) {
    cursor_ = held.cursor;
    pen_ = held.pen;
    alternateCharset_ = held.alternateCharset;
    std::ranges::copy(cells, shown_.begin() + static_cast<ptrdiff_t>(start));
  };
  std::string& leftFirst = trialBytes_[0];
  std::string& lastFirst = trialBytes_[1];
  leftFirst.clear();
  lastFirst.clear();
  const Held before = hold(rowBefore_);
  ShiftRow(row, leftFirst);
  PaintRowCells(row, leftFirst);
  const Held afterLeftFirst = hold(rowAfter_);
  restore(before, rowBefore_);
  PaintCell(row, last, lastFirst);
  PaintRowCells(row, lastFirst);
  if (leftFirst.size() <= lastFirst.size()) {
    restore(afterLeftFirst, rowAfter_);
    out += leftFirst;
  } else {
    out += lastFirst;
  }
}

void ScreenRenderer::PaintRowCells(int row, std::string& out) {
  for (int column = 0; column < columns_; ++column) {
    const size_t index = static_cast<size_t>(row) * columns_ + column;
    if (shown_[index] == target_[index]) continue;
    if (!ErasableBlank(target_[index]) || !EraseBlanks(row, column, out)) {
      PaintCell(row, column, out);
    }
  }
}

// Erases the run of blanks starting at the changed cell row,column when
// EL (to the end of the line) or ECH is shorter than writing the blanks.
bool ScreenRenderer::EraseBlanks(int row, int column, std::string& out) {
  const uint32_t* want = &target_[static_cast<size_t>(row) * columns_];
  const uint32_t* have = &shown_[static_cast<size_t>(row) * columns_];
  const uint32_t blank = want[column];
  int end = column;
  int lastChanged = column;
  while (end < columns_ && want[end] == blank) {
    if (have[end] != blank) lastChanged = end;
    ++end;
  }
  bool laterChanges = false;
  for (int other = end; other < columns_ && !laterChanges; ++other) {
    laterChanges = have[other] != want[other];
  }
  int writing = lastChanged + 1 - column;
  if (lastChanged == terminalColumns_ - 1 && row == terminalRows_ - 1 && !caps_.deferredWrap) {
    writing += kAutowrapSwitchCost;
  }
  std::string erase;
  if (end == columns_ && columns_ == terminalColumns_) {
    erase = "\x1b[K";
  } else if (caps_.eraseCharacters) {
    erase = CountedSequence(lastChanged + 1 - column, 'X');
    // The cursor stays: the next change is further away.
    if (laterChanges) writing -= 3;
  } else {
    return false;
  }
  if (static_cast<int>(erase.size()) >= writing) return false;
  MoveTo(row, column, out);
  SetPen(LookOf(blank).pen, out);
  out += erase;
  const int erased = erase == "\x1b[K" ? end : lastChanged + 1;
  std::fill(shown_.begin() + static_cast<ptrdiff_t>(row) * columns_ + column,
            shown_.begin() + static_cast<ptrdiff_t>(row) * columns_ + erased, blank);
  return true;
}

void ScreenRenderer::PaintCell(int row, int column, std::string& out) {
  const size_t index = static_cast<size_t>(row) * columns_ + column;
  const uint32_t cell = target_[index];
  const Glyph& glyph = GlyphOf(cell);
  const bool lastColumn = column == terminalColumns_ - 1;
  // The bottom-right cell must not scroll the terminal: without the
  // deferred wrap it is written one cell to the left and pushed into place
  // by inserting a blank, or written with autowrap off.
  const bool bottomRight = lastColumn && row == terminalRows_ - 1 && !caps_.deferredWrap;
  const bool pushed = bottomRight && caps_.insertDeleteCharacters && column > 0;
  MoveTo(row, pushed ? column - 1 : column, out);
  SetPen(LookOf(cell).pen, out);
  if (glyph.alternate != alternateCharset_) {
    out += glyph.alternate ? kSelectLineDrawing : kSelectAscii;
    alternateCharset_ = glyph.alternate;
  }
  if (pushed) {
    out += glyph.bytes;
    out += "\b\x1b[@";
    shown_[index] = cell;
    shown_[index - 1] = ErasedCell();
    cursor_ = {row, column - 1, false};
    if (shown_[index - 1] != target_[index - 1]) PaintCell(row, column - 1, out);
    return;
  }
  if (bottomRight) out += "\x1b[?7l";
  out += glyph.bytes;
  if (bottomRight) out += "\x1b[?7h";
  shown_[index] = cell;
  cursor_ = {row, lastColumn ? column : column + 1, lastColumn};
}

// Rewrites the unchanged cells row[from, to) into `bytes` if the terminal
// shows them with the current pen and character set and the result stays
// shorter than `limit`.
bool ScreenRenderer::AppendGap(int row, int from, int to, size_t limit, std::string& bytes) const {
  if (!pen_ || to - from > kLongestGap) return false;
  for (int column = from; column < to; ++column) {
    const size_t index = static_cast<size_t>(row) * columns_ + column;
    if (shown_[index] != target_[index]) return false;
    const Glyph& glyph = GlyphOf(target_[index]);
    if (!(LookOf(target_[index]).pen == *pen_) || glyph.alternate != alternateCharset_) {
      return false;
    }
    bytes += glyph.bytes;
    if (bytes.size() >= limit) return false;
  }
  return true;
}

// The shortest of the ways to get there: absolute (CUP, or CHA and VPA when
// only one coordinate changes), relative (CUF, CUB, CUU, CUD, BS), carriage
// return and line feeds, or rewriting the cells in between. With a pending
// wrap only moves that set the column (CUP, CHA, CR) and CUU and CUD are
// safe: some terminals (tmux) keep the wrap through VPA and line feeds, and
// the next character then wraps, at the bottom row scrolling the screen.
void ScreenRenderer::MoveTo(int row, int column, std::string& out) {
  const TerminalCursor from = cursor_;
  cursor_ = {row, column, false};
  if (from.row == row && from.column == column && !from.pendingWrap) return;
  std::string best = CursorPosition(row, column);
  const auto horizontal = [&](int fromColumn) {
    if (column > fromColumn) return CursorForward(column - fromColumn);
    if (column < fromColumn) return CursorBack(fromColumn - column);
    return std::string();
  };
  if (from.row == row) {
    KeepShorter(CountedSequence(column + 1, 'G'), best);
    if (!from.pendingWrap) {
      KeepShorter(horizontal(from.column), best);
      if (column > from.column) {
        std::string gap;
        if (AppendGap(row, from.column, column, best.size(), gap)) best = std::move(gap);
      }
    }
    KeepShorter("\r" + CursorForward(column), best);
  } else if (from.row >= 0) {
    if (from.column == column) {
      KeepShorter(CountedSequence(std::abs(row - from.row), row > from.row ? 'B' : 'A'), best);
      if (!from.pendingWrap) KeepShorter(CountedSequence(row + 1, 'd'), best);
    }
    if (row > from.row && row - from.row <= kLongestStepDown) {
      const std::string feeds(row - from.row, '\n');
      KeepShorter("\r" + feeds + CursorForward(column), best);
      if (!from.pendingWrap) KeepShorter(feeds + horizontal(from.column), best);
    }
  }
  out += best;
}

void ScreenRenderer::PlaceCursor(const VideoState& next, std::string& out) {
  const CursorStyle style = CursorStyleOf(next.cursorShape);
  const bool visible =
      style != CursorStyle::Hidden && next.cursorRow < rows_ && next.cursorColumn < columns_;
  if (!visible) {
    if (cursorVisible_ != false) out += "\x1b[?25l";
    cursorVisible_ = false;
    return;
  }
  MoveTo(next.cursorRow, next.cursorColumn, out);
  if (caps_.cursorStyles && cursorStyle_ != style) {
    out += style == CursorStyle::Block ? "\x1b[2 q" : "\x1b[4 q";
    cursorStyle_ = style;
  }
  if (cursorVisible_ != true) out += "\x1b[?25h";
  cursorVisible_ = true;
}

}  // namespace host
