/*
 * Replays output into libvterm and reads the screen back as comparable cells. Feed splits the
 * bytes into text runs, control characters and escape sequences; Text, Control and Sequence track
 * the pending wrap, autowrap and pen, then pass the bytes on through Write or, where they erase or
 * may scroll, Erasing. This makes libvterm act like terminals that wrap more strictly or lack back
 * colour erase. Cursor style and scrolled lines arrive through callbacks into events_.
 */
#include "tests/host/reference_terminal.h"

#include <vterm.h>

#include <algorithm>
#include <array>

#include "host/cp437.h"
#include "host/video_state.h"

namespace host {
namespace {

// The default test comes first because a default colour also carries an indexed or RGB type. An
// RGB colour gives -2, which matches no index from ColourCellOf.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return -1;
  }
  return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
}

int SetProperty(VTermProp property, VTermValue* value, void* events) {
  auto* seen = static_cast<ReferenceTerminal::Events*>(events);
  if (property == VTERM_PROP_CURSORVISIBLE) seen->cursorVisible = value->boolean;
  if (property == VTERM_PROP_CURSORSHAPE) seen->cursorShape = value->number;
  return 1;
}

int PushLine(int, const VTermScreenCell*, void* events) {
  ++static_cast<ReferenceTerminal::Events*>(events)->linesScrolledOff;
  return 1;
}

const VTermScreenCallbacks kCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = &SetProperty,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = &PushLine,
    .sb_popline = nullptr,
};

// The PC has blue in bit 0 and red in bit 2, ANSI the reverse, so those bits swap: 1 becomes 4, 6
// becomes 3.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

// Attribute 0x1E has foreground 6, mapped to 3, plus 8 for the bright bit, so 11, on background 1,
// mapped to 4. On the Linux console the foreground stays 3, with bold set.
TerminalCell ColourCellOf(uint16_t cell, bool linuxConsole) {
  const uint8_t attribute = CellAttr(cell);
  TerminalCell expected;
  expected.glyph = Cp437ToUnicode(CellChar(cell));
  expected.foreground = kAnsiOfPc[attribute & 7];
  expected.background = kAnsiOfPc[(attribute >> 4) & 7];
  const bool brightForeground = (attribute & 0x08) != 0;
  const bool brightBackground = (attribute & 0x80) != 0;
  if (linuxConsole) {
    expected.bold = brightForeground;
    expected.blink = brightBackground;
  } else {
    expected.foreground += brightForeground ? 8 : 0;
    expected.background += brightBackground ? 8 : 0;
  }
  return expected;
}

bool SameCell(const TerminalCell& a, const TerminalCell& b) {
  return a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background &&
         a.bold == b.bold && a.blink == b.blink && a.underline == b.underline &&
         a.reverse == b.reverse;
}

std::string Describe(const TerminalCell& cell) {
  return "U+" + std::to_string(static_cast<uint32_t>(cell.glyph)) + " fg " +
         std::to_string(cell.foreground) + " bg " + std::to_string(cell.background) +
         (cell.bold ? " bold" : "") + (cell.blink ? " blink" : "") +
         (cell.underline ? " underline" : "") + (cell.reverse ? " reverse" : "");
}

ReferenceTerminal::ReferenceTerminal(int rows, int columns, bool backColourErase)
    : vterm_(vterm_new(rows, columns)), columns_(columns), backColourErase_(backColourErase) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // Must precede the reset, so that the cursor properties it announces reach events_. libvterm
  // keeps that address for later calls.
  vterm_screen_set_callbacks(screen_, &kCallbacks, &events_);
  vterm_screen_reset(screen_, 1);
}

ReferenceTerminal::~ReferenceTerminal() {
  vterm_free(vterm_);
}

void ReferenceTerminal::Feed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (sequence_.empty()) {
      if (c == '\x1b') {
        sequence_ = c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        Control(c);
      } else {
        size_t plain = i;
        while (plain < bytes.size() && static_cast<unsigned char>(bytes[plain]) >= 0x20) ++plain;
        Text(bytes.substr(i, plain - i));
        i = plain - 1;
      }
      continue;
    }
    sequence_ += c;
    // The second byte decides the form: ESC [ runs on to a byte from 0x40 to 0x7E, ESC ( takes one
    // more byte, anything else is complete. The [ itself lies in that range, hence the separate
    // test at length 2.
    const bool ended = sequence_.size() == 2 ? c != '[' && c != '('
                                             : sequence_[1] == '(' || (c >= 0x40 && c <= 0x7E);
    if (ended) {
      Sequence(sequence_);
      sequence_.clear();
    }
  }
}

void ReferenceTerminal::Erasing(std::string_view bytes) {
  if (backColourErase_) {
    Write(bytes);
    return;
  }
  Write("\x1b[39;49m");
  Write(bytes);
  // Replaying the SGR sequences brings the colours back. While pen_ is empty no SGR has come, and
  // the defaults are right.
  Write(pen_);
}

void ReferenceTerminal::Control(char c) {
  // A line feed may scroll.
  if (c == '\n') {
    Erasing("\n");
    return;
  }
  if (c == '\r') wrapPending_ = false;
  Write(std::string_view(&c, 1));
}

void ReferenceTerminal::Text(std::string_view text) {
  for (size_t start = 0; start < text.size();) {
    size_t end = start + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    // libvterm may have dropped its own wait at a cursor move, so the wrap is made by hand. If it
    // still waits, the CR ends that and the line advances once.
    if (wrapPending_) Erasing("\r\n");
    // Asked before writing: with 80 columns the cursor stands at 79 after a character in column 78
    // and also after one in 79.
    const bool lastColumn = CursorColumn() == columns_ - 1;
    Write(text.substr(start, end - start));
    wrapPending_ = lastColumn && autowrap_;
    start = end;
  }
}

void ReferenceTerminal::Sequence(std::string_view sequence) {
  const char final = sequence.back();
  const bool csi = sequence.size() > 2 && sequence[1] == '[';
  const bool privateMode = csi && sequence[2] == '?';
  if (csi && !privateMode && std::string_view("HfG`ABr").find(final) != std::string_view::npos) {
    wrapPending_ = false;
  }
  if (privateMode && sequence == "\x1b[?7l") autowrap_ = false;
  if (privateMode && sequence == "\x1b[?7h") autowrap_ = true;
  if (sequence == "\x1bM" ||
      (csi && !privateMode &&
       std::string_view("KXJ@PSTLM").find(final) != std::string_view::npos)) {
    // Erases, or may scroll.
    Erasing(sequence);
    return;
  }
  if (csi && final == 'm') {
    // The sequence is still appended after the clearing, since ESC [0;31m resets and also sets a
    // colour.
    if (sequence == "\x1b[m" || sequence.starts_with("\x1b[0")) pen_.clear();
    pen_ += sequence;
  }
  Write(sequence);
}

void ReferenceTerminal::Write(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

TerminalCell ReferenceTerminal::At(int row, int column) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  TerminalCell result;
  // An erased cell holds no character, yet must compare equal to a written space.
  result.glyph = cell.chars[0] == 0 ? U' ' : cell.chars[0];
  result.foreground = ColourIndex(cell.fg, true);
  result.background = ColourIndex(cell.bg, false);
  result.bold = cell.attrs.bold;
  result.blink = cell.attrs.blink;
  result.underline = cell.attrs.underline != VTERM_UNDERLINE_OFF;
  result.reverse = cell.attrs.reverse;
  return result;
}

int ReferenceTerminal::CursorRow() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row;
}

int ReferenceTerminal::CursorColumn() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col;
}

}  // namespace host
