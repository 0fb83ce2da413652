#pragma once
// The PC's text video memory and the BIOS cursor, as the host presents them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// One cell is a 16-bit word as on the PC: character byte low, attribute byte
// high (background × 16 + foreground; bit 7 is bright background).
inline constexpr uint16_t MakeCell(uint8_t character, uint8_t attribute) {
  return static_cast<uint16_t>(attribute << 8 | character);
}
inline constexpr uint8_t CellChar(uint16_t cell) { return cell & 0xFF; }
inline constexpr uint8_t CellAttr(uint16_t cell) { return cell >> 8; }

// BIOS cursor shape: start scan line × 256 + end scan line. Bit 5 of the
// start line (or a start below the end) hides the cursor.
enum class CursorStyle : uint8_t { Hidden, Underline, Block };
CursorStyle CursorStyleOf(uint16_t shape);

struct VideoState {
  uint8_t mode = 3;  // 3 colour text, 7 monochrome text
  int rows = 25;
  int columns = 80;
  std::vector<uint16_t> cells;  // rows × columns, row-major
  // Beside each cell: a character of a text that the code page lacks
  // (host/code_points.h) × 65536 + the cell it was drawn as, its stand-in.
  // Code that knows only code page bytes writes cells alone; an entry
  // whose cell has been written over since is stale and means nothing.
  std::vector<uint32_t> extended;
  uint8_t cursorRow = 0;
  uint8_t cursorColumn = 0;
  uint16_t cursorShape = 0x0607;

  void Resize(int newRows, int newColumns) {
    rows = newRows;
    columns = newColumns;
    cells.assign(static_cast<size_t>(rows) * columns, MakeCell(' ', 0x07));
    extended.assign(cells.size(), 0);
  }
  uint16_t At(int row, int column) const {
    return cells[static_cast<size_t>(row) * columns + column];
  }
  // The extended character cell `index` shows, or 0 for its code page one.
  char16_t ExtendedAt(size_t index) const {
    const uint32_t entry = extended[index];
    return (entry & 0xFFFF) == cells[index] ? static_cast<char16_t>(entry >> 16) : 0;
  }
};

}  // namespace host
