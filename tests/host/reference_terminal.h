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
  //
  // A character written in the last column leaves the line's wrap pending,
  // as everywhere; libvterm, as xterm, ends that wait at any cursor move,
  // but other terminals (tmux, pyte) keep it through a move to another row
  // alone (VPA, LF), erases, inserts and scrolls, and the next character
  // then lands at the start of the next line, scrolling at the bottom. The
  // reference is that strict: only CR, CUP, CHA, HPA, CUU, CUD and setting
  // a scroll region end it.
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
  // Bytes that erase or may scroll, in the default colours without bce.
  void Erasing(std::string_view bytes);
  void Control(char c);
  void Text(std::string_view text);
  void Sequence(std::string_view sequence);

  VTerm* vterm_;
  VTermScreen* screen_;
  Events events_;
  int columns_;
  bool backColourErase_;
  bool wrapPending_ = false;
  bool autowrap_ = true;
  // The escape sequence being read, and the SGR sequences since the last
  // reset, which restore the pen after an erase without bce.
  std::string sequence_;
  std::string pen_;
};

}  // namespace host
