#pragma once
// Finding rows that moved between two frames (the editor scrolled), so a
// terminal can be told to scroll a region instead of being repainted.
#include <cstdint>
#include <optional>
#include <span>

namespace host {

// A frame as the renderer compares it: rows × columns cells, row-major,
// each a PC cell (attribute << 8 | character) or kUnknownCell where the
// terminal's contents are not known.
inline constexpr uint32_t kUnknownCell = 0x10000;

struct RowMove {
  int top = 0;       // first row of the scroll region
  int bottom = 0;    // last row of the scroll region
  int distance = 0;  // > 0: the region's contents move up by that many rows; < 0: down
  int left = 0;      // first column that moves
  int right = -1;    // last column that moves; -1: the last of the row
  int saving = 0;    // cells it saves to paint, as scored
};

// The columns a move may be confined to: left..right of each row.
struct ColumnSpan {
  int left = 0;
  int right = -1;  // -1: the last column
};

// The move of rows within one region that saves the most cells to paint in
// turning `shown` into `target`, counting the rows the move exposes as
// repainted; nullopt unless it saves more than `moveCost` cells, which is
// `lastRowBonus` less for a region that reaches the last row (it scrolls
// without setting a region). Only the columns of `span` move and are
// compared: those beside it stay put, as they do on a terminal with left
// and right margins set.
std::optional<RowMove> FindRowMove(std::span<const uint32_t> shown,
                                   std::span<const uint32_t> target, int rows, int columns,
                                   int moveCost, ColumnSpan span = {}, int lastRowBonus = 0);

// `grid` as the terminal has it after the move: the move's columns of the
// region's rows shifted, those of the exposed rows filled with `exposed`
// (unknown by default).
void ApplyRowMove(const RowMove& move, std::span<uint32_t> grid, int columns,
                  uint32_t exposed = kUnknownCell);

}  // namespace host
