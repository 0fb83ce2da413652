#pragma once
// Screen windows: a stack of overlapping rectangles, bottom (handle 0, the
// screen as the program found it) to top (the current window). Only the top
// window is drawn to; the screen layer's origin and limit always describe
// its interior. A covered window keeps a copy of its interior, from which
// the screen is rebuilt when windows close or change order. A window opened
// wholly inside the current one (a control's own window in a dialog) is
// part of its picture: when the outer window comes to the front, the inner
// one stays in view in it as it was last shown.
#include <bitset>
#include <cstdint>

namespace ui {

struct ScreenWindow {
  uint8_t handle;
  uint8_t column;  // interior, screen-absolute
  uint8_t row;
  uint8_t width;
  uint8_t height;
  uint8_t cursorColumn;  // relative to the interior, saved when covered
  uint8_t cursorRow;
  uint8_t frameAttribute;
  uint8_t titleAttribute;
  bool framed;         // the border lies one cell outside the interior
  const char* title;   // owned by the caller; may be null
  const char* footer;  // owned by the caller; may be null
  uint16_t* contents;  // saved interior; null until first covered
  ScreenWindow* next;  // the window directly above; null for the top
  // The window that was current when this one opened (a dialog, for the
  // window of a control in it); null when that was window 0, and once that
  // one closed.
  ScreenWindow* parent;
};

// Error codes of the last window operation.
enum WinErrorCode : uint8_t {
  kWinOk = 0,
  kWinNoMemory = 1,
  kWinNoHandle = 2,
  kWinDoesNotFit = 3,
  kWinUnknownHandle = 4,
  kWinLastWindow = 5,
};

struct WindowManager {
  uint8_t lastColumn;
  uint8_t lastRow;
  std::bitset<256> used;  // handles in use
  ScreenWindow* bottom;
  ScreenWindow* current;  // always the top of the stack
  uint8_t error;          // WinErrorCode of the last operation
};

WindowManager& Windows();

// Window 0 covers the whole screen; the screen itself is not touched.
// Needs ScrInit first.
[[nodiscard]] bool WinInit();

// Operations that return a handle return the current one when they fail;
// the reason is in Windows().error.
uint8_t WinOpen(uint8_t column, uint8_t row, uint8_t width, uint8_t height, uint8_t attribute);
// Resolves 0xFF: a size as large as the screen allows, a position centred.
void WinPlace(uint8_t& column, uint8_t& row, uint8_t& width, uint8_t& height, bool framed);
uint8_t WinSelect(uint8_t handle);
uint8_t WinClose(uint8_t handle);
// Shows window 0 again and starts afresh with it alone.
uint8_t WinCloseAll();
void WinSetFrame(uint8_t handle, uint8_t frameAttribute, uint8_t titleAttribute, const char* title,
                 const char* footer);
// Clears the error code.
uint8_t WinCurrent();
// The terminal has become smaller than the screen while windows are open:
// the screen takes the terminal's size and every window is brought into
// view, moved up and left as far as it must (a window inside its parent
// moving with it); one larger than the screen stays where it is, cut at
// the screen's edge. False, with everything as it was, when the current
// window's interior cannot be kept.
[[nodiscard]] bool WinFitScreen();

}  // namespace ui
