#include "ui/windows.h"

#include <algorithm>
#include <cstring>

#include "host/memory.h"
#include "host/pc.h"
#include "ui/screen.h"

namespace ui {
namespace {

WindowManager g_windows;

constexpr uint8_t kClearAttribute = 0x0F;  // what a cleared rebuild paints first
constexpr uint8_t kWholeSize = 0xFF;       // WinPlace: as large as possible
constexpr uint8_t kCentred = 0xFF;         // WinPlace: centred

// An empty stack also gives 0, the handle of the bottom window.
uint8_t CurrentHandle() {
  return g_windows.current == nullptr ? 0 : g_windows.current->handle;
}

uint8_t Fail(uint8_t code) {
  g_windows.error = code;
  return CurrentHandle();
}

ScreenWindow* Find(uint8_t handle) {
  // A bit is set only while its window is in the list, so the search below needs no test for the
  // end.
  if (!g_windows.used.test(handle)) return nullptr;
  ScreenWindow* w = g_windows.bottom;
  while (w->handle != handle) w = w->next;
  return w;
}

// Takes the window out of the list and returns the one that was below it
// (null for the bottom window).
ScreenWindow* Unlink(ScreenWindow* w) {
  ScreenWindow* below = nullptr;
  if (g_windows.bottom == w) {
    g_windows.bottom = w->next;
  } else {
    below = g_windows.bottom;
    while (below->next != w) below = below->next;
    below->next = w->next;
  }
  // The window may become the new top, which must end the list. g_windows.current is not adjusted
  // here; that is left to the caller.
  w->next = nullptr;
  return below;
}

// Keeps the interior and the cursor of the current window before it is
// covered or repainted from its copy.
bool SaveCurrent() {
  ScreenWindow& w = *g_windows.current;
  // The size of an open window does not change, so the copy is allocated once and then reused.
  if (w.contents == nullptr) {
    w.contents = static_cast<uint16_t*>(host::MemAlloc(ScrRectBytes(w.width, w.height)));
    if (w.contents == nullptr) return false;
  }
  // Read relative to the screen layer's origin, which must still be this window's; save before
  // MakeDrawingArea runs for another.
  const uint16_t cursor = ScrGetCursor(kScrRelative);
  w.cursorColumn = static_cast<uint8_t>(cursor & 0xFF);
  w.cursorRow = static_cast<uint8_t>(cursor >> 8);
  ScrSaveRect(w.contents, w.column, w.row, w.width, w.height);
  return true;
}

// A text longer than the window is cut to its width rather than spilling
// over the corners.
void WriteCentred(const char* text, const ScreenWindow& w, int row) {
  if (text == nullptr || text[0] == '\0') return;
  // A text of 7 bytes in a width of 20 starts (20 - 7) / 2 = 6 cells in; a cut one starts at 0.
  const int shown = std::min<int>(static_cast<int>(std::strlen(text)), w.width);
  ScrWriteText(text, static_cast<uint8_t>(w.column + (w.width - shown) / 2),
               static_cast<uint8_t>(row), static_cast<uint16_t>(shown), w.titleAttribute,
               kScrAbsolute);
}

void DrawFrame(const ScreenWindow& w, bool active) {
  ScrBox(active ? kBorderDouble : kBorderSingle, w.column, w.row, w.width, w.height, 0,
         w.frameAttribute, kScrAbsolute);
  // For an interior on row 0 this is -1, which becomes 255 and which ScrWriteText drops as off the
  // screen.
  WriteCentred(w.title, w, w.row - 1);
  WriteCentred(w.footer, w, w.row + w.height);
}

void MakeDrawingArea(const ScreenWindow& w) {
  ScreenState& s = Screen();
  s.originColumn = w.column;
  s.originRow = w.row;
  s.limitColumn = static_cast<uint8_t>(w.column + w.width - 1);
  s.limitRow = static_cast<uint8_t>(w.row + w.height - 1);
}

void Show(const ScreenWindow& w, bool active) {
  if (w.contents != nullptr) {
    ScrRestoreRect(w.contents, w.column, w.row, w.width, w.height);
  } else {
    ScrFillRect(w.column, w.row, w.width, w.height, ' ', Screen().scheme.normal, kScrAbsolute);
  }
  if (w.framed) DrawFrame(w, active);
  if (active) {
    MakeDrawingArea(w);
    // The saved cursor is relative, so the origin has to be set first.
    ScrSetCursor(w.cursorColumn, w.cursorRow, kScrRelative);
  }
}

// Repaints `first` and every window above it, composed off-screen when a
// buffer can be had so the screen changes in one copy. Without `clear` the
// windows below `first` stay as the screen shows them.
void Rebuild(const ScreenWindow* first, bool clear) {
  uint16_t* buffer = static_cast<uint16_t*>(host::MemAlloc(ScrScreenBytes()));
  uint16_t* screen = nullptr;
  if (buffer != nullptr) {
    // The buffer starts as a copy of the screen, so whatever is not repainted survives the copy
    // back.
    if (!clear) ScrSaveScreen(buffer);
    screen = ScrSetTarget(buffer);
  }
  if (clear) {
    ScrFillRect(0, 0, Screen().columns, Screen().rows, ' ', kClearAttribute, kScrAbsolute);
  }
  // Upper windows paint over lower ones. Only the last is shown as active, which also sets the
  // drawing area and the cursor.
  for (const ScreenWindow* w = first; w != nullptr; w = w->next) Show(*w, w->next == nullptr);
  if (buffer != nullptr) {
    // The old target goes back first because ScrRestoreScreen writes to the target in force;
    // otherwise the buffer would be copied onto itself and freed while still drawn to.
    ScrSetTarget(screen);
    ScrRestoreScreen(buffer);
    host::MemFree(buffer);
  }
}

void ReleaseWindows() {
  for (ScreenWindow* w = g_windows.bottom; w != nullptr;) {
    ScreenWindow* above = w->next;
    host::MemFree(w->contents);
    host::MemFree(w);
    w = above;
  }
  g_windows.bottom = nullptr;
  g_windows.current = nullptr;
  g_windows.used.reset();
}

ScreenWindow* NewWindow(uint8_t handle, uint8_t column, uint8_t row, uint8_t width,
                        uint8_t height) {
  auto* w = static_cast<ScreenWindow*>(host::MemAlloc(sizeof(ScreenWindow)));
  if (w == nullptr) return nullptr;
  *w = ScreenWindow{};
  w->handle = handle;
  w->column = column;
  w->row = row;
  w->width = width;
  w->height = height;
  return w;
}

void PlaceAlong(uint8_t& position, uint8_t& size, uint8_t last, bool framed) {
  // With last 79 and both values 0xFF, a framed window gets position 1 and size 78, its border in
  // 0 and 79; an unframed one gets 0 and 80.
  if (size == kWholeSize) {
    if (position == kCentred) position = framed ? 1 : 0;
    // A framed window leaves the last column or row to its border.
    size = static_cast<uint8_t>(framed ? last - position : last + 1 - position);
  } else if (position == kCentred) {
    // Last 79 and size 40 give 39 / 2 + 1 = 20, so the window takes 20 to 59.
    position = static_cast<uint8_t>((static_cast<int>(last) - static_cast<int>(size)) / 2 + 1);
  }
}

// A window's rectangle with its frame, screen-absolute.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};
Box OuterBox(const ScreenWindow& w) {
  const int frame = w.framed ? 1 : 0;
  return {w.column - frame, w.row - frame, w.column + w.width - 1 + frame,
          w.row + w.height - 1 + frame};
}

bool InsideInterior(const ScreenWindow& inner, const ScreenWindow& outer) {
  const Box b = OuterBox(inner);
  return b.left >= outer.column && b.top >= outer.row && b.right < outer.column + outer.width &&
         b.bottom < outer.row + outer.height;
}

bool PartOfParent(const ScreenWindow& w) {
  return w.parent != nullptr && InsideInterior(w, *w.parent);
}

// Before `w` comes to the front: the windows opened inside it that stand
// above it go into its copy as the screen shows them, so that they stay in
// view while it is current.
void KeepInnerPictures(ScreenWindow& w) {
  if (w.contents == nullptr) return;
  for (const ScreenWindow* inner = w.next; inner != nullptr; inner = inner->next) {
    if (inner->parent != &w || !InsideInterior(*inner, w)) continue;
    const Box b = OuterBox(*inner);
    const auto width = static_cast<uint8_t>(b.right - b.left + 1);
    for (int y = b.top; y <= b.bottom; ++y) {
      uint16_t* row =
          w.contents + static_cast<std::size_t>(y - w.row) * w.width + (b.left - w.column);
      ScrSaveRect(row, static_cast<uint8_t>(b.left), static_cast<uint8_t>(y), width, 1);
    }
  }
}

struct Move {
  int columns;
  int rows;
};

// How far the span [first, last] moves back, after `shift`, to end by
// `limit`. A span longer than the screen stays where it is, to be cut.
int FitShift(int first, int last, int shift, int limit) {
  const int over = last + shift - limit;
  if (over <= 0 || last - first > limit) return shift;
  return shift - over;
}

// How far `w` moves to lie on the screen: a window inside its parent moves
// with the parent first.
Move FitMove(const ScreenWindow& w) {
  const Move along = PartOfParent(w) ? FitMove(*w.parent) : Move{0, 0};
  const Box b = OuterBox(w);
  return {FitShift(b.left, b.right, along.columns, g_windows.lastColumn),
          FitShift(b.top, b.bottom, along.rows, g_windows.lastRow)};
}

// The saved interior of a window cut to `width` × `height`: its first rows
// and columns, moved together in place.
void CutContents(ScreenWindow& w, uint8_t width, uint8_t height) {
  if (w.contents != nullptr && width != w.width) {
    for (int y = 1; y < height; ++y) {
      std::memmove(w.contents + static_cast<std::size_t>(y) * width,
                   w.contents + static_cast<std::size_t>(y) * w.width, width * sizeof(uint16_t));
    }
  }
  w.width = width;
  w.height = height;
  w.cursorColumn = std::min<uint8_t>(w.cursorColumn, static_cast<uint8_t>(width - 1));
  w.cursorRow = std::min<uint8_t>(w.cursorRow, static_cast<uint8_t>(height - 1));
}

void MoveIntoView(ScreenWindow& w, Move move) {
  const int frame = w.framed ? 1 : 0;
  w.column = static_cast<uint8_t>(w.column + move.columns);
  w.row = static_cast<uint8_t>(w.row + move.rows);
  const int width = std::min<int>(w.width, g_windows.lastColumn + 1 - frame - w.column);
  const int height = std::min<int>(w.height, g_windows.lastRow + 1 - frame - w.row);
  CutContents(w, static_cast<uint8_t>(width), static_cast<uint8_t>(height));
}

}  // namespace

WindowManager& Windows() {
  return g_windows;
}

bool WinInit() {
  // A run that went before (a test, say) may have left windows behind.
  ReleaseWindows();
  const uint16_t maxPos = ScrMaxPos();
  g_windows.lastColumn = static_cast<uint8_t>(maxPos & 0xFF);
  g_windows.lastRow = static_cast<uint8_t>(maxPos >> 8);
  ScreenWindow* w = NewWindow(0, 0, 0, static_cast<uint8_t>(g_windows.lastColumn + 1),
                              static_cast<uint8_t>(g_windows.lastRow + 1));
  // The earlier windows are already freed, so a failure leaves the stack empty.
  if (w == nullptr) {
    g_windows.error = kWinNoMemory;
    return false;
  }
  g_windows.bottom = w;
  g_windows.current = w;
  g_windows.used.set(0);
  g_windows.error = kWinOk;
  return true;
}

uint8_t WinOpen(uint8_t column, uint8_t row, uint8_t width, uint8_t height, uint8_t attribute) {
  if (column + width > g_windows.lastColumn + 1 || column > g_windows.lastColumn ||
      row > g_windows.lastRow || row + height > g_windows.lastRow + 1) {
    return Fail(kWinDoesNotFit);
  }
  int handle = 0;
  while (handle < 256 && g_windows.used.test(handle)) ++handle;
  if (handle == 256) return Fail(kWinNoHandle);

  ScreenWindow* below = g_windows.current;
  if (below != nullptr) {
    if (!SaveCurrent()) return Fail(kWinNoMemory);
    if (below->framed) DrawFrame(*below, false);
  }
  ScreenWindow* w = NewWindow(static_cast<uint8_t>(handle), column, row, width, height);
  if (w == nullptr) return Fail(kWinNoMemory);
  // No window is part of window 0, the screen as the program found it.
  w->parent = below != nullptr && below->handle != 0 ? below : nullptr;
  if (below != nullptr) {
    below->next = w;
  } else {
    g_windows.bottom = w;
  }
  g_windows.current = w;
  g_windows.used.set(handle);

  MakeDrawingArea(*w);
  ScrSetCursor(0, 0, kScrRelative);
  ScrFillRect(0, 0, width, height, ' ', attribute, kScrRelative);
  g_windows.error = kWinOk;
  return w->handle;
}

void WinPlace(uint8_t& column, uint8_t& row, uint8_t& width, uint8_t& height, bool framed) {
  PlaceAlong(column, width, g_windows.lastColumn, framed);
  PlaceAlong(row, height, g_windows.lastRow, framed);
}

uint8_t WinSelect(uint8_t handle) {
  ScreenWindow* w = Find(handle);
  if (w == nullptr) return Fail(kWinUnknownHandle);
  if (w != g_windows.current) {
    if (!SaveCurrent()) return Fail(kWinNoMemory);
    ScreenWindow* top = g_windows.current;
    if (top->framed) DrawFrame(*top, false);
    KeepInnerPictures(*w);
    Unlink(w);
    top->next = w;
    g_windows.current = w;
    Show(*w, true);
  }
  g_windows.error = kWinOk;
  return handle;
}

uint8_t WinClose(uint8_t handle) {
  ScreenWindow* w = Find(handle);
  if (w == nullptr) return Fail(kWinUnknownHandle);
  if (g_windows.bottom->next == nullptr) {
    host::MemFree(w->contents);
    w->contents = nullptr;
    return Fail(kWinLastWindow);
  }
  const bool top = w == g_windows.current;
  // Saved before anything is unlinked, so a failure leaves every window open.
  if (!top && !SaveCurrent()) return Fail(kWinNoMemory);
  ScreenWindow* below = Unlink(w);
  if (top) g_windows.current = below;
  for (ScreenWindow* other = g_windows.bottom; other != nullptr; other = other->next) {
    if (other->parent == w) other->parent = nullptr;
  }
  host::MemFree(w->contents);
  host::MemFree(w);
  g_windows.used.reset(handle);
  Rebuild(g_windows.bottom, true);
  g_windows.error = kWinOk;
  return CurrentHandle();
}

uint8_t WinCloseAll() {
  // Window 0 must be shown while its copy exists, as WinInit frees every copy and draws nothing.
  // This also sets the origin, limit and cursor for the whole screen.
  WinSelect(0);
  // A failure stays in Windows().error, as for every window operation.
  static_cast<void>(WinInit());
  return 0;
}

void WinSetFrame(uint8_t handle, uint8_t frameAttribute, uint8_t titleAttribute, const char* title,
                 const char* footer) {
  ScreenWindow* w = Find(handle);
  if (w == nullptr) {
    Fail(kWinUnknownHandle);
    return;
  }
  w->framed = true;
  w->frameAttribute = frameAttribute;
  w->titleAttribute = titleAttribute;
  // Only the pointers are kept and later redraws read them again, so both texts must stay valid
  // while the window uses them.
  w->title = title;
  w->footer = footer;
  if (w == g_windows.current) {
    DrawFrame(*w, true);
  } else {
    // Rebuild paints the top window from its copy, so without a fresh one anything written since
    // the last save would be lost.
    if (!SaveCurrent()) {
      Fail(kWinNoMemory);
      return;
    }
    // Starting at w is enough: the windows above it are painted over its new frame, and those
    // below are kept from the screen.
    Rebuild(w, false);
  }
  g_windows.error = kWinOk;
}

uint8_t WinCurrent() {
  g_windows.error = kWinOk;
  return CurrentHandle();
}

bool WinFitScreen() {
  if (g_windows.current == nullptr || !SaveCurrent()) return false;
  host::BiosTakeScreenSize();
  ScrFollowVideoSize();
  const uint16_t maxPos = ScrMaxPos();
  g_windows.lastColumn = static_cast<uint8_t>(maxPos & 0xFF);
  g_windows.lastRow = static_cast<uint8_t>(maxPos >> 8);
  // Every move is taken from the places as they were, before any changes.
  Move moves[256];
  for (const ScreenWindow* w = g_windows.bottom; w != nullptr; w = w->next) {
    moves[w->handle] = FitMove(*w);
  }
  for (ScreenWindow* w = g_windows.bottom; w != nullptr; w = w->next) {
    MoveIntoView(*w, moves[w->handle]);
  }
  Rebuild(g_windows.bottom, true);
  return true;
}

}  // namespace ui
