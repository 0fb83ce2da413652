#pragma once
// The dialog engine: every dialog, and the main screen, is a resource whose
// items name a row of the control class table, a field node and a slot in a
// caller-owned data record. The engine draws the items and passes the focus
// between them until a key ends the dialog.
//
// Dialog resource (a list of N + 4 children): the item header, the field
// nodes of items 0 .. N − 1, the geometry (column, row, width, height of the
// interior; 0xFF centres or maximises), the title and the footer. A title or
// footer leaf beginning with 0xFF makes the window borderless.
//
// Item header (a leaf of 1 + 4 × N bytes): N, then per item its focus flags,
// its control class and its data size (high byte first).
//
// Data record: the items' slots one after the other without gaps, declared
// by each caller as a packed struct. Two kinds of slot hold a native pointer
// and so take sizeof(void*) bytes, not the 4 of the resource format: a slot
// of data size 0xFFFF, and the node pointer that precedes the data of an
// item with focus flag bit 2. ItemDataBytes and LocateItem are the one place
// that steps over them, so every walk of a record agrees.
#include <cstddef>
#include <cstdint>

namespace ui {

// Focus flags of an item header entry.
inline constexpr uint8_t kFocusModeMask = 0x03;
inline constexpr uint8_t kFocusNever = 0;  // drawn only
inline constexpr uint8_t kFocusable = 1;
inline constexpr uint8_t kFocusWithCallback = 2;  // the callback runs after each run
inline constexpr uint8_t kNodeFromData = 0x04;    // field node pointer precedes the data

// Special data sizes.
inline constexpr uint16_t kDataPointer = 0xFFFF;
inline constexpr uint16_t kDataPath = 0xFFFE;
inline constexpr std::size_t kPathFieldSize = 140;  // 139 characters and the terminator

// A control returns keys::UseLast to make the engine use the key it read
// last, keys::Chosen when a chosen button ends the dialog (ui/key_names.h).

struct DialogItem {
  uint8_t focusFlags;
  uint8_t controlClass;
  uint16_t dataSize;
};

// Bytes a slot of `dataSize` takes in a data record.
std::size_t ItemDataBytes(uint16_t dataSize);

uint8_t DialogItemCount(void* const* root);
DialogItem DialogItemAt(void* const* root, uint8_t index);
uint8_t FocusMode(const DialogItem& item);

// Where item `index` finds its field node and its data.
struct ItemSlot {
  void* node;
  uint8_t* data;  // null when the item has no data
};
ItemSlot LocateItem(void* const* root, uint8_t* data, uint8_t index);

// Callback actions: bit 7 consumes the key (the focus stays on the current
// item); the rest says what to redraw.
inline constexpr uint8_t kActionConsumeKey = 0x80;
inline constexpr uint8_t kActionRedrawMask = 0x7F;
inline constexpr uint8_t kRedrawNothing = 0;
inline constexpr uint8_t kRedrawCurrent = 1;
inline constexpr uint8_t kRedrawStatic = 2;
inline constexpr uint8_t kRedrawAll = 3;

// Called after each run of an item of focus mode 2. It may change the data
// record, the current index (keeping it below N) and the result key.
using DialogCallback = uint8_t (*)(void** root, uint8_t* data, uint8_t* current,
                                   uint16_t* resultKey, uint8_t changed);

// A dialog from DialogOpen to DialogClose: its screen window and its loaded
// resource, which the controls may keep state in between runs.
struct Dialog {
  uint8_t window;
  void** root;
};

// Loads resource n from the top source and opens its window (framed unless
// borderless); the items are not drawn. Null when the resource or the object
// cannot be allocated or the window cannot be opened; nothing stays
// allocated then.
[[nodiscard]] Dialog* DialogOpen(uint16_t resource);
void DialogDraw(Dialog* dialog, uint8_t* data);
uint16_t DialogRun(Dialog* dialog, uint8_t* data, DialogCallback callback);
void DialogClose(Dialog* dialog);

void DrawDialogItem(void* const* root, uint8_t* data, uint8_t index);
void DrawDialogItems(void* const* root, uint8_t* data);
// Draws every item, then passes the focus between them until a key ends the
// dialog; returns that key. A key the focused item hands back goes to the
// other items first, then back to that item when it is its own Alt letter,
// and ends the dialog only when none takes it. A dialog without a focusable
// item returns Esc at once: nobody could have answered it.
uint16_t RunItems(void** root, uint8_t* data, DialogCallback callback);

}  // namespace ui
