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
};

// The move of rows within one region that saves the most cells to paint in
// turning `shown` into `target`, counting the rows the move exposes as
// repainted; nullopt unless it saves more than `moveCost` cells.
std::optional<RowMove> FindRowMove(std::span<const uint32_t> shown,
                                   std::span<const uint32_t> target, int rows, int columns,
                                   int moveCost);

// `grid` as the terminal has it after the move: rows shifted within the
// region, the exposed rows filled with `exposed` (unknown by default).
void ApplyRowMove(const RowMove& move, std::span<uint32_t> grid, int columns,
                  uint32_t exposed = kUnknownCell);

}  // namespace host
