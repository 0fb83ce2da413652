#pragma once
// Turns video memory into the bytes that bring a terminal from the last
// frame it was sent to the next one: only what changed, rows that moved as
// scrolls, colours as SGR, code page 437 as UTF-8 (or line drawing/ASCII).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/terminal/glyph_table.h"
#include "host/terminal/row_moves.h"
#include "host/terminal/sgr_attributes.h"
#include "host/terminal/terminal_caps.h"
#include "host/video_state.h"

namespace host {

class ScreenRenderer {
 public:
  explicit ScreenRenderer(TerminalCaps caps = {});
  // Other caps render the same cells differently: the next frame repaints
  // (not for margins alone).
  void SetCaps(const TerminalCaps& caps);
  const TerminalCaps& Caps() const { return caps_; }

  // Appends to `out` the bytes that turn the terminal (of terminalRows ×
  // terminalColumns cells, showing the last frame) into `next`. Cells beyond
  // the terminal are cut. Appends nothing when nothing changed.
  void Render(const VideoState& next, int terminalRows, int terminalColumns, std::string& out);

  // The terminal's contents are unknown (start, resize, after a child
  // program): the next Render paints every cell.
  void Invalidate();

 private:
  // Where the terminal's cursor is. After a character in the last column
  // the terminal holds a pending wrap: only absolute moves and CR are safe.
  struct TerminalCursor {
    int row = -1;  // -1: unknown
    int column = 0;
    bool pendingWrap = false;
  };

  void UseScheme(const VideoState& next);
  void Restart(std::string& out);
  std::optional<RowMove> NextRowMove(std::span<const uint32_t> shown) const;
  void MoveRows(std::string& out);
  void ShiftRow(int row, std::string& out);
  void PaintChanges(std::string& out);
  void PaintRow(int row, std::string& out);
  // The row's changed cells, left to right.
  void PaintRowCells(int row, std::string& out);
  // The pen of the row's first cell that differs from the terminal's.
  std::optional<Pen> FirstChangedPen(int row) const;
  bool EraseBlanks(int row, int column, std::string& out);
  void PaintCell(int row, int column, std::string& out);
  void SetPen(const Pen& pen, std::string& out);
  // The cell an erase leaves with the current pen, as a cell of target_'s
  // kind, or kUnknownCell when no PC cell looks like it.
  uint32_t ErasedCell() const;
  // The PC cell a blank in `pen` is compared as, or kUnknownCell.
  uint32_t BlankIn(const Pen& pen) const;
  // Whether erasing with the pen of target cell `cell` leaves exactly it.
  bool ErasableBlank(uint32_t cell) const;
  uint32_t Canonical(uint32_t cell) const;
  int RowCost(const uint32_t* have, const uint32_t* want) const;
  void MoveTo(int row, int column, std::string& out);
  bool AppendGap(int row, int from, int to, size_t limit, std::string& bytes) const;
  void PlaceCursor(const VideoState& next, std::string& out);
  const Glyph& GlyphOf(uint32_t cell) const;
  const Glyph& ExtendedGlyph(char16_t character) const;
  const AttributeLook& LookOf(uint32_t cell) const { return looks_[(cell >> 8) & 0xFF]; }

  TerminalCaps caps_;
  GlyphTable glyphs_;
  std::optional<PenScheme> scheme_;
  AttributeLooks looks_{};
  // Cells that look the same on the terminal are compared as one: the
  // smallest attribute of the same look, the smallest byte of the same glyph.
  std::array<uint8_t, 256> canonicalAttribute_{};
  std::array<uint8_t, 256> hiddenAttribute_{};  // for cells whose text is hidden
  std::array<uint8_t, 256> canonicalCharacter_{};
  std::array<uint32_t, 256> blankOf_{};  // BlankIn each attribute's pen
  // The glyphs of the extended characters shown so far (host/code_points.h).
  mutable std::unordered_map<char16_t, Glyph> extendedGlyphs_;

  bool valid_ = false;  // shown_ and the state below describe the terminal
  int terminalRows_ = 0;
  int terminalColumns_ = 0;
  int rows_ = 0;  // the painted area: video memory cut to the terminal
  int columns_ = 0;
  std::vector<uint32_t> shown_;   // rows_ × columns_, see row_moves.h
  std::vector<uint32_t> target_;  // the frame being rendered, same layout
  std::optional<Pen> pen_;
  bool alternateCharset_ = false;
  bool marginMode_ = false;  // DECLRMM is on: CSI s sets the left and right margins
  TerminalCursor cursor_;
  // PaintRow's trials of two orders: a row's cells and the bytes of each.
  std::vector<uint32_t> rowBefore_;
  std::vector<uint32_t> rowAfter_;
  std::array<std::string, 2> trialBytes_;
  std::optional<bool> cursorVisible_;
  std::optional<CursorStyle> cursorStyle_;
};

}  // namespace host
