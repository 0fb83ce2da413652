#include "editor/editor_window.h"

#include <algorithm>
#include <cstring>

#include "editor/bracket_match.h"
#include "editor/editor_view.h"
#include "editor/key_table.h"
#include "editor/status_notice.h"
#include "ui/control_class.h"
#include "ui/controls/scroll_bar.h"
#include "ui/insert_mode.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace editor {
namespace {

EditorWindowState g_state;

constexpr int kWheelLines = 3;

EditWindow* WindowOf(const uint8_t* data) {
  EditWindow* window = nullptr;
  if (data != nullptr) std::memcpy(&window, data, sizeof window);
  return window;
}

EditorWindowNode& NodeOf(void* node) {
  return *static_cast<EditorWindowNode*>(node);
}

// Opens the screen window on first use, else brings the text's window to
// the front, and takes the text area's size from it.
void SetUpWindow(EditorWindowNode& node, EditWindow& window) {
  if (node.opened == 0) {
    uint8_t column = node.column;
    uint8_t row = node.row;
    uint8_t width = node.width;
    uint8_t height = node.height;
    const bool framed = node.framed != 0;
    ui::WinPlace(column, row, width, height, framed);
    const uint8_t normal = ui::Screen().scheme.normal;
    window.windowHandle = ui::WinOpen(column, row, width, height, normal);
    if (framed) ui::WinSetFrame(window.windowHandle, normal, normal, node.title, nullptr);
    node.opened = 1;
  } else {
    ui::WinSelect(window.windowHandle);
  }
  const ui::ScreenState& screen = ui::Screen();
  FollowTextWidth(window, static_cast<uint16_t>(screen.limitColumn - screen.originColumn));
  window.height = static_cast<uint16_t>(screen.limitRow - screen.originRow);
  node.handle = ui::WinCurrent();
}

// The bar in the window's last column beside the text rows; its value is
// the cursor line. The bar's values are signed 16-bit numbers and a text
// has up to 65,535 lines, so line n is the value n − 32,768 of a bar that
// starts at −32,768: every line has its own value, in order.
constexpr int kFirstLineValue = -32768;

ui::ScrollBarRecord ScrollBarOf(const EditWindow& window) {
  return ui::MakeScrollBarRecord(ui::kScrollBarOneShot, static_cast<uint8_t>(window.width), 1,
                                 static_cast<uint8_t>(window.height), kFirstLineValue,
                                 window.lineCount);
}

int16_t BarValueOf(uint16_t line) {
  return static_cast<int16_t>(line + kFirstLineValue);
}

uint16_t LineOf(int16_t barValue) {
  return static_cast<uint16_t>(barValue - kFirstLineValue);
}

void DrawScrollBar(EditWindow& window) {
  ui::ScrollBarRecord bar = ScrollBarOf(window);
  int16_t value = BarValueOf(window.cursor().line);
  ui::ScrollBarDraw(&bar, reinterpret_cast<uint8_t*>(&value));
}

// One key of the mouse on the bar: the arrows move the cursor one line, the
// track to the line it stands for.
void RunScrollBar(EditWindow& window) {
  ui::ScrollBarRecord bar = ScrollBarOf(window);
  int16_t value = BarValueOf(window.cursor().line);
  uint8_t changed = 0;
  ui::ScrollBarRun(&bar, reinterpret_cast<uint8_t*>(&value), &changed);
  window.cursor().line = std::min(LineOf(value), static_cast<uint16_t>(window.lineCount - 1));
}

// The mouse relative to the window: row 0 is the status line, rows 1 to
// height the text, column width the scroll bar. Above or left of the window
// the values wrap and so lie outside.
struct MouseCell {
  uint8_t row;
  uint8_t column;
};
MouseCell MouseAt() {
  const uint16_t position = ui::MouseClickPos(ui::kScrCut);
  return {static_cast<uint8_t>(position >> 8), static_cast<uint8_t>(position & 0xFF)};
}

bool Outside(const EditWindow& window, MouseCell mouse) {
  return mouse.row > window.height || mouse.column > window.width;
}

void MoveCursorToMouse(EditWindow& window, MouseCell mouse) {
  const int line = std::min(window.topLine + mouse.row - 1, window.lineCount - 1);
  window.cursor() = {static_cast<uint16_t>(window.firstColumn + mouse.column),
                     static_cast<uint16_t>(line)};
}

void WheelScroll(EditWindow& window, int lines) {
  if (Outside(window, MouseAt()) || window.height == 0) return;
  const int lastTop = std::max(0, window.lineCount - window.height);
  const int top = std::clamp(window.topLine + lines, 0, std::max<int>(lastTop, window.topLine));
  if (top == window.topLine) return;
  window.topLine = static_cast<uint16_t>(top);
  const int lastRowLine = std::min(top + window.height - 1, window.lineCount - 1);
  TextPosition& cursor = window.cursor();
  cursor.line = static_cast<uint16_t>(std::clamp<int>(cursor.line, top, lastRowLine));
  window.flags |= kRedrawFlag;
}

}  // namespace

EditorWindowState& EditorWindowShared() {
  return g_state;
}

void EditorWindowInit() {
  g_state = EditorWindowState{};
}

void EditorWindowDraw(void* node, uint8_t* data) {
  EditWindow* window = WindowOf(data);
  if (window == nullptr) return;
  const uint8_t previous = ui::WinCurrent();
  SetUpWindow(NodeOf(node), *window);
  EnsureCursorVisible(*window);
  DrawStatusLabels(*window);
  RedrawText(*window, false);
  DrawStatusNumbers(*window);
  DrawScrollBar(*window);
  ui::WinSelect(previous);
}

uint16_t EditorWindowRun(void* node, uint8_t* data, uint8_t* changed) {
  EditWindow* window = WindowOf(data);
  if (window == nullptr) {
    *changed = 0;
    return ui::keys::UseLast;
  }
  g_state.dragState = kNoPress;
  const uint8_t previous = ui::WinCurrent();
  const uint16_t shape = ui::ScrGetCursorShape();
  const ui::ColourScheme& scheme = ui::Screen().scheme;
  ui::ScrSetCursorShape(ui::InsertMode().on ? scheme.insertCursor : scheme.overwriteCursor);
  SetUpWindow(NodeOf(node), *window);
  DrawStatusLabels(*window);
  // A click inside the window that gave the editor the focus (the menu bar
  // handed it on) is acted on before any key is read. A click elsewhere is
  // not ours: acting on it again would hand it back for ever.
  bool enteredByClick = ui::Input().lastKey == ui::keys::MouseLeftPress &&
                        EditorWindowHitTest(node, ui::keys::MouseLeftPress, 0);
  uint16_t key;
  do {
    EnsureCursorVisible(*window);
    if ((window->flags & kRedrawFlag) != 0) RedrawText(*window, true);
    FollowBracketMarks(*window);
    const TextPosition cursor = window->cursor();
    ui::ScrSetCursor(static_cast<uint8_t>(cursor.column - window->firstColumn),
                     static_cast<uint8_t>(cursor.line - window->topLine + 1), ui::kScrRelative);
    DrawStatusNumbers(*window);
    DrawScrollBar(*window);
    key = enteredByClick ? ui::keys::MouseLeftPress : ReadEditorKey();
    enteredByClick = false;
    if (StatusNotice() != nullptr) {
      ClearStatusNotice();
      DrawStatusLabels(*window);
      DrawStatusNumbers(*window);
    }
  } while (Dispatch(*window, key));
  ui::ScrSetCursorShape(shape);
  ui::WinSelect(previous);
  *changed = (window->flags & kModifiedFlag) != 0 ? 1 : 0;
  return key;
}

bool EditorWindowHitTest(void* node, uint16_t key, uint16_t) {
  if (key != ui::keys::MouseLeftPress) return false;
  const uint8_t previous = ui::WinCurrent();
  ui::WinSelect(NodeOf(node).handle);
  const ui::ScreenState& screen = ui::Screen();
  const uint16_t position = ui::MouseClickPos(ui::kScrAbsolute);
  const int row = position >> 8;
  const int column = position & 0xFF;
  const bool inside = row >= screen.originRow && row <= screen.limitRow &&
                      column >= screen.originColumn && column <= screen.limitColumn;
  ui::WinSelect(previous);
  return inside;
}

void RegisterEditorWindowClass() {
  ui::RegisterControlClass(ui::kEditorWindow,
                           {EditorWindowDraw, EditorWindowRun, nullptr, EditorWindowHitTest});
}

void MouseLeftPress(EditWindow& window) {
  const MouseCell mouse = MouseAt();
  if (Outside(window, mouse)) return;
  g_state.dragState = kPressed;
  if (mouse.row != 0) {
    if (mouse.column == window.width) {
      RunScrollBar(window);
    } else {
      MoveCursorToMouse(window, mouse);
    }
  }
  ui::Input().lastKey = 0;
}

void MouseWheelUp(EditWindow& window) {
  WheelScroll(window, -kWheelLines);
}

void MouseWheelDown(EditWindow& window) {
  WheelScroll(window, kWheelLines);
}

void MouseLeftHeld(EditWindow& window) {
  const MouseCell mouse = MouseAt();
  if (Outside(window, mouse) || mouse.row == 0) return;
  if (mouse.column == window.width) {
    RunScrollBar(window);
    return;
  }
  if (g_state.dragState == kNoPress) return;
  TextPosition& cursor = window.cursor();
  // On the first and last text row the text scrolls with every repeat; the
  // cursor stays under the mouse there, so only elsewhere does a mouse that
  // has not moved off the cursor leave the block alone.
  const int mouseLine = std::min(window.topLine + mouse.row - 1, window.lineCount - 1);
  const bool scrolls = (mouse.row <= 1 && mouseLine > 0) ||
                       (mouse.row >= window.height && mouseLine < window.lineCount - 1);
  if (!scrolls && window.topLine + mouse.row - 1 == cursor.line &&
      window.firstColumn + mouse.column == cursor.column) {
    return;
  }
  if (g_state.dragState == kPressed) {
    window.blockBegin() = cursor;
    window.blockEnd() = cursor;
    g_state.dragState = kDragging;
  } else if (cursor == window.blockBegin()) {
    window.blockBegin() = window.blockEnd();
  } else {
    window.blockEnd() = window.blockBegin();
  }
  const TextPosition anchor = window.blockBegin();
  MoveCursorToMouse(window, mouse);
  if (mouse.row <= 1 && cursor.line > 0) --cursor.line;
  if (mouse.row >= window.height && cursor.line < window.lineCount - 1) ++cursor.line;
  if (anchor < cursor) {
    window.blockEnd() = cursor;
  } else {
    window.blockBegin() = cursor;
  }
  window.flags |= kRedrawFlag;
}

}  // namespace editor
