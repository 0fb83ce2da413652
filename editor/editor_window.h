#pragma once
// The editor window (control class 16): the text with its status line and
// scroll bar as an item of the main screen. Running it is the editing
// itself; it ends with the first key the editor does not use.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

// The item's field node (a resource leaf).
#pragma pack(push, 1)
struct EditorWindowNode {
  uint8_t column;
  uint8_t row;
  uint8_t width;   // 0xFF: up to the screen edge
  uint8_t height;  // 0xFF: likewise
  uint8_t framed;  // non-zero: a frame with `title`
  uint8_t opened;  // 0 in the resource; 1 once the screen window exists
  uint8_t handle;  // the screen window, written at every set-up
  char title[1];   // zero-terminated, as long as it is
};
#pragma pack(pop)
static_assert(sizeof(EditorWindowNode) == 8);

// The mouse as it marks a block: the left button went down in the editor,
// then moved while held.
enum DragState : uint8_t {
  kNoPress = 0,
  kPressed = 1,
  kDragging = 2,
};

struct EditorWindowState {
  uint8_t dragState;
};

EditorWindowState& EditorWindowShared();
void EditorWindowInit();

// The class operations; the data is a pointer to the current EditWindow.
void EditorWindowDraw(void* node, uint8_t* data);
uint16_t EditorWindowRun(void* node, uint8_t* data, uint8_t* changed);
bool EditorWindowHitTest(void* node, uint16_t key, uint16_t mousePosition);

// Puts the class into row 16 of the control class table (after
// InitControlClasses).
void RegisterEditorWindowClass();

// The commands of the mouse keys in the editor key table.
void MouseLeftPress(EditWindow& window);
void MouseLeftHeld(EditWindow& window);
// A wheel notch over the window scrolls the text three lines; the cursor
// stays on its line while that is in view, else it goes to the nearest row.
void MouseWheelUp(EditWindow& window);
void MouseWheelDown(EditWindow& window);

}  // namespace editor
