#pragma once
// Turns video memory into the bytes that bring a terminal from the last
// frame it was sent to the next one: only what changed, rows that moved as
// scrolls, colours as SGR, code page 437 as UTF-8 (or line drawing/ASCII).
#include <cstdint>
#include <string>
#include <vector>

#include "host/video_state.h"

namespace host {

struct TerminalCaps {
  bool colour = true;             // false: monochrome, reverse/bold/underline only
  bool linuxConsole = false;      // bright colours as bold (foreground) and blink (background)
  enum class Glyphs : uint8_t { Utf8, LineDrawing, Ascii };
  Glyphs glyphs = Glyphs::Utf8;
  std::string acsChars;           // terminfo acsc, for Glyphs::LineDrawing
  bool synchronizedOutput = false;  // wrap each frame in CSI ? 2026 h/l
  bool cursorStyles = true;       // DECSCUSR for insert/overwrite cursors
};

class ScreenRenderer {
 public:
  explicit ScreenRenderer(TerminalCaps caps = {});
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
  TerminalCaps caps_;
  bool valid_ = false;           // shown_ describes the terminal
  VideoState shown_;             // what the terminal shows now
  int shownRows_ = 0;
  int shownColumns_ = 0;
};

}  // namespace host
