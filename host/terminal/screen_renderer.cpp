#include "host/terminal/screen_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "host/terminal/row_moves.h"

namespace host {
namespace {

// What setting and resetting a scroll region and re-placing the cursor
// cost, in cells: a move must save more to be worth it.
constexpr int kRowMoveCost = 20;
// Several regions may scroll in one frame (two windows); beyond a few the
// frame is a repaint anyway.
constexpr int kMaxRowMovesPerFrame = 4;
// Unchanged cells worth rewriting instead of jumping over them.
constexpr int kLongestGap = 8;
// Rows a CR plus line feeds may step down before CUP is as cheap.
constexpr int kLongestStepDown = 3;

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

}  // namespace

ScreenRenderer::ScreenRenderer(TerminalCaps caps)
    : caps_(std::move(caps)), glyphs_(GlyphsFor(caps_)) {}

void ScreenRenderer::SetCaps(const TerminalCaps& caps) {
  caps_ = caps;
  glyphs_ = GlyphsFor(caps_);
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
  valid_ = false;
}

const Glyph& ScreenRenderer::GlyphOf(uint32_t cell) const {
  return glyphs_[LookOf(cell).hidesText ? ' ' : cell & 0xFF];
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
    const auto from = next.cells.begin() + static_cast<ptrdiff_t>(row) * next.columns;
    std::copy(from, from + columns_, target_.begin() + static_cast<ptrdiff_t>(row) * columns_);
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
// pen, no scroll region (which also homes the cursor), an empty screen.
void ScreenRenderer::Restart(std::string& out) {
  out += kSelectAscii;
  out += "\x1b[m\x1b[r\x1b[2J";
  pen_ = Pen{};
  alternateCharset_ = false;
  cursor_ = {0, 0, false};
  cursorVisible_.reset();
  cursorStyle_.reset();
  shown_.assign(target_.size(), kUnknownCell);
  valid_ = true;
}

void ScreenRenderer::MoveRows(std::string& out) {
  for (int moves = 0; moves < kMaxRowMovesPerFrame; ++moves) {
    const std::optional<RowMove> found =
        FindRowMove(shown_, target_, rows_, columns_, kRowMoveCost);
    if (!found) return;
    const RowMove& move = *found;
    // Scrolling erases the exposed rows in the current background colour,
    // also the columns beyond video memory that are never painted.
    if (columns_ < terminalColumns_) {
      AppendPenChange(pen_ ? &*pen_ : nullptr, Pen{}, out);
      pen_ = Pen{};
    }
    const bool wholeScreen = move.top == 0 && move.bottom == terminalRows_ - 1;
    if (!wholeScreen) {
      out += "\x1b[" + std::to_string(move.top + 1) + ';' + std::to_string(move.bottom + 1) + 'r';
      cursor_ = {0, 0, false};
    }
    const int distance = std::abs(move.distance);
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
    ApplyRowMove(move, shown_, columns_);
  }
}

void ScreenRenderer::PaintChanges(std::string& out) {
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const size_t index = static_cast<size_t>(row) * columns_ + column;
      if (shown_[index] != target_[index]) PaintCell(row, column, out);
    }
  }
}

void ScreenRenderer::PaintCell(int row, int column, std::string& out) {
  const size_t index = static_cast<size_t>(row) * columns_ + column;
  const uint32_t cell = target_[index];
  const Glyph& glyph = GlyphOf(cell);
  MoveTo(row, column, out);
  const Pen& pen = LookOf(cell).pen;
  AppendPenChange(pen_ ? &*pen_ : nullptr, pen, out);
  pen_ = pen;
  if (glyph.alternate != alternateCharset_) {
    out += glyph.alternate ? kSelectLineDrawing : kSelectAscii;
    alternateCharset_ = glyph.alternate;
  }
  const bool lastColumn = column == terminalColumns_ - 1;
  // The bottom-right cell is written with autowrap off, so that no terminal
  // (with or without the deferred wrap) scrolls the screen for it.
  const bool bottomRight = lastColumn && row == terminalRows_ - 1;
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

void ScreenRenderer::MoveTo(int row, int column, std::string& out) {
  const TerminalCursor from = cursor_;
  cursor_ = {row, column, false};
  if (from.row == row && from.column == column && !from.pendingWrap) return;
  std::string best = CursorPosition(row, column);
  if (from.row == row) {
    if (!from.pendingWrap && column > from.column) {
      KeepShorter(CursorForward(column - from.column), best);
      std::string gap;
      if (AppendGap(row, from.column, column, best.size(), gap)) best = std::move(gap);
    } else if (!from.pendingWrap) {
      KeepShorter(CursorBack(from.column - column), best);
    }
    KeepShorter("\r" + CursorForward(column), best);
  } else if (from.row >= 0 && row > from.row && row - from.row <= kLongestStepDown) {
    KeepShorter("\r" + std::string(row - from.row, '\n') + CursorForward(column), best);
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
