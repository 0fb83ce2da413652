#pragma once
// A terminal for tests to replay output into: libvterm, read back cell by
// cell in the terms the renderer sets (glyph, colour index, bold, blink,
// underline, reverse), plus the cursor and whether anything scrolled off.
#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace host {

struct TerminalCell {
  char32_t glyph = U' ';
  int foreground = -1;  // colour index 0..15, -1 default
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
};

// How a PC cell of video memory shows on the terminal with the colour
// scheme: bright colours as the bright eight, or on the Linux console as
// bold and blink.
TerminalCell ColourCellOf(uint16_t cell, bool linuxConsole = false);
bool SameCell(const TerminalCell& a, const TerminalCell& b);
std::string Describe(const TerminalCell& cell);

class ReferenceTerminal {
 public:
  // libvterm erases (EL, ECH, ED, ICH, DCH, scrolling) in the current
  // background colour; with `backColourErase` false the reference makes it
  // erase in the default colours, as a terminal without bce does.
  ReferenceTerminal(int rows, int columns, bool backColourErase = true);
  ~ReferenceTerminal();
  ReferenceTerminal(const ReferenceTerminal&) = delete;
  ReferenceTerminal& operator=(const ReferenceTerminal&) = delete;

  void Feed(std::string_view bytes);
  TerminalCell At(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return events_.cursorVisible; }
  int CursorShape() const { return events_.cursorShape; }  // VTERM_PROP_CURSORSHAPE_*
  int LinesScrolledOff() const { return events_.linesScrolledOff; }

  // What libvterm reports through its callbacks.
  struct Events {
    bool cursorVisible = true;
    int cursorShape = 0;
    int linesScrolledOff = 0;
  };

 private:
  void Write(std::string_view bytes);

  VTerm* vterm_;
  VTermScreen* screen_;
  Events events_;
  bool backColourErase_;
  // Without bce: the escape sequence being read, and the SGR sequences
  // since the last reset, which restore the pen after an erase.
  std::string sequence_;
  std::string pen_;
};

}  // namespace host
