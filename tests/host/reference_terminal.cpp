#include "tests/host/reference_terminal.h"

#include <vterm.h>

namespace host {
namespace {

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

}  // namespace

ReferenceTerminal::ReferenceTerminal(int rows, int columns) : vterm_(vterm_new(rows, columns)) {
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, &events_);
  vterm_screen_reset(screen_, 1);
}

ReferenceTerminal::~ReferenceTerminal() {
  vterm_free(vterm_);
}

void ReferenceTerminal::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

TerminalCell ReferenceTerminal::At(int row, int column) const {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  TerminalCell result;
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
