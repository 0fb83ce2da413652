#include "ui/dialog.h"

#include <cstring>
#include <iterator>

#include "host/memory.h"
#include "ui/control_class.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_fit.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

constexpr uint8_t kBorderlessMark = 0xFF;

// High bytes every control returns to the engine during a run: the focus
// keys, the left mouse press and Enter.
constexpr uint8_t kEngineKeys[] = {0x50, 0x48, 0x4D, 0x4B, 0x09, 0x0F, 0xFD, 0x0D};

constexpr uint16_t kForwardKeys[] = {keys::Tab, keys::Right, keys::Down};
constexpr uint16_t kBackwardKeys[] = {keys::ShiftTab, keys::Up, keys::Left};

template <std::size_t n>
bool IsOneOf(uint16_t key, const uint16_t (&keys)[n]) {
  for (uint16_t k : keys) {
    if (k == key) return true;
  }
  return false;
}

const uint8_t* ItemHeader(void* const* root) {
  return static_cast<const uint8_t*>(root[0]);
}

bool NodeFromData(void* const* root, uint8_t index) {
  return (DialogItemAt(root, index).focusFlags & kNodeFromData) != 0;
}

// A null leaf does not count as the mark, so a dialog with no title is still framed.
bool MarksBorderless(const void* leaf) {
  return leaf != nullptr && *static_cast<const uint8_t*>(leaf) == kBorderlessMark;
}

// Steps from `from` (exclusive) in direction `step` until a focusable item
// or `stop` is reached.
uint8_t StepFocus(void* const* root, uint8_t from, int step, uint8_t stop) {
  const int count = DialogItemCount(root);
  int i = from;
  do {
    // Adding count keeps the remainder from going negative: with 4 items, stepping back from 0
    // gives (0 - 1 + 4) % 4 = 3.
    i = (i + step + count) % count;
  } while (FocusMode(DialogItemAt(root, static_cast<uint8_t>(i))) == kFocusNever && i != stop);
  return static_cast<uint8_t>(i);
}

bool Claims(void* const* root, uint8_t* data, uint8_t index, uint16_t key, uint16_t position) {
  const DialogItem item = DialogItemAt(root, index);
  const ControlHitTest hitTest = ControlClassOf(item.controlClass).hitTest;
  if (FocusMode(item) == kFocusNever || hitTest == nullptr) return false;
  return hitTest(LocateItem(root, data, index).node, key, position);
}

// Who takes a key the current item handed back.
enum class Claim : uint8_t { kNobody, kOther, kCurrent };

// The first other focusable item, after `current` and wrapping round, whose
// hit test claims the key becomes current. Failing that, a key of the
// current item's own (an Alt letter of a button in the group that ended its
// run because an outer dialog takes the same key) goes back to it: a
// dialog's own hot letters come before its caller's exit keys. A click is
// never given back: a click the item did not use is on none of its parts.
Claim ClaimKey(void* const* root, uint8_t* data, uint8_t& current, uint16_t key,
               bool currentMayClaim) {
  const int count = DialogItemCount(root);
  const uint16_t position = MouseClickPos(kScrCut);
  for (int n = 1; n < count; ++n) {
    const auto i = static_cast<uint8_t>((current + n) % count);
    if (Claims(root, data, i, key, position)) {
      current = i;
      return Claim::kOther;
    }
  }
  const bool own =
      currentMayClaim && key != keys::MouseLeftPress && Claims(root, data, current, key, position);
  return own ? Claim::kCurrent : Claim::kNobody;
}

void RedrawNothing(void* const*, uint8_t*, uint8_t) {}
void RedrawCurrent(void* const* root, uint8_t* data, uint8_t current) {
  DrawDialogItem(root, data, current);
}
void RedrawStatic(void* const* root, uint8_t* data, uint8_t) {
  for (uint8_t i = 0; i < DialogItemCount(root); ++i) {
    if (FocusMode(DialogItemAt(root, i)) == kFocusNever) DrawDialogItem(root, data, i);
  }
}
void RedrawAll(void* const* root, uint8_t* data, uint8_t) {
  DrawDialogItems(root, data);
}

// Indexed by the redraw part of a callback's action.
using RedrawOperation = void (*)(void* const* root, uint8_t* data, uint8_t current);
// The order must match kRedrawNothing to kRedrawAll, whose values 0 to 3 are the indexes.
constexpr RedrawOperation kRedraws[] = {RedrawNothing, RedrawCurrent, RedrawStatic, RedrawAll};

void Redraw(void* const* root, uint8_t* data, uint8_t current, uint8_t action) {
  const uint8_t redraw = action & kActionRedrawMask;
  // A redraw part above 3 has no table entry and draws nothing. Action 0x82 masks to 2 and redraws
  // the static items.
  if (redraw < std::size(kRedraws)) kRedraws[redraw](root, data, current);
}

}  // namespace

std::size_t ItemDataBytes(uint16_t dataSize) {
  if (dataSize == kDataPointer) return sizeof(void*);
  if (dataSize == kDataPath) return kPathFieldSize;
  return dataSize;
}

uint8_t DialogItemCount(void* const* root) {
  return ItemHeader(root)[0];
}

DialogItem DialogItemAt(void* const* root, uint8_t index) {
  // Entries of 4 bytes follow the count byte, so item 2 starts at byte 9. Size bytes 0x00 0x8C
  // combine to 140.
  const uint8_t* entry = ItemHeader(root) + 1 + 4 * index;
  return {entry[0], entry[1], static_cast<uint16_t>(entry[2] << 8 | entry[3])};
}

uint8_t FocusMode(const DialogItem& item) {
  return item.focusFlags & kFocusModeMask;
}

// Slots vary in size, so the offset is summed over all earlier items. With 8-byte pointers, an
// item 0 that has a node pointer and 2 data bytes puts item 1 at offset 10.
ItemSlot LocateItem(void* const* root, uint8_t* data, uint8_t index) {
  std::size_t offset = 0;
  for (uint8_t i = 0; i < index; ++i) {
    if (NodeFromData(root, i)) offset += sizeof(void*);
    offset += ItemDataBytes(DialogItemAt(root, i).dataSize);
  }
  // Child 0 is the header, hence the + 1. Without a data record the resource's own node is
  // returned, even for an item flagged to take it from the data.
  ItemSlot slot{root[index + 1], nullptr};
  if (data == nullptr) return slot;
  if (NodeFromData(root, index)) {
    // The record is packed, so the pointer may be unaligned and is copied bytewise rather than
    // dereferenced in place.
    std::memcpy(&slot.node, data + offset, sizeof(void*));
    offset += sizeof(void*);
  }
  if (DialogItemAt(root, index).dataSize != 0) slot.data = data + offset;
  return slot;
}

Dialog* DialogOpen(uint16_t resource) {
  auto** root = static_cast<void**>(LoadResource(resource));
  if (root == nullptr) return nullptr;
  // A resource that is not the dialog the code needs counts as missing.
  if (!DialogFits(resource, root)) {
    FreeResource(root);
    return nullptr;
  }
  const uint8_t count = DialogItemCount(root);
  // The header and the N nodes take children 0 to N, which leaves N + 1 to N + 3 for these three.
  const auto* geometry = static_cast<const uint8_t*>(root[count + 1]);
  const auto* title = static_cast<const char*>(root[count + 2]);
  const auto* footer = static_cast<const char*>(root[count + 3]);
  const bool framed = !MarksBorderless(title) && !MarksBorderless(footer);

  auto* dialog = static_cast<Dialog*>(host::MemAlloc(sizeof(Dialog)));
  if (dialog == nullptr) {
    FreeResource(root);
    return nullptr;
  }
  uint8_t column = geometry[0];
  uint8_t row = geometry[1];
  uint8_t width = geometry[2];
  uint8_t height = geometry[3];
  WinPlace(column, row, width, height, framed);
  const ScreenState& screen = Screen();
  const uint8_t window = WinOpen(column, row, width, height, screen.scheme.normal);
  if (Windows().error != kWinOk) {
    host::MemFree(dialog);
    FreeResource(root);
    return nullptr;
  }
  if (framed) WinSetFrame(window, screen.scheme.normal, screen.scheme.accent, title, footer);
  *dialog = Dialog{window, root};
  return dialog;
}

void DialogDraw(Dialog* dialog, uint8_t* data) {
  WinSelect(dialog->window);
  DrawDialogItems(dialog->root, data);
}

uint16_t DialogRun(Dialog* dialog, uint8_t* data, DialogCallback callback) {
  WinSelect(dialog->window);
  return RunItems(dialog->root, data, callback);
}

// The dialog object goes last because the window and root are read from it.
void DialogClose(Dialog* dialog) {
  WinClose(dialog->window);
  FreeResource(dialog->root);
  host::MemFree(dialog);
}

void DrawDialogItem(void* const* root, uint8_t* data, uint8_t index) {
  const ControlDraw draw = ControlClassOf(DialogItemAt(root, index).controlClass).draw;
  // A control class without a draw function is skipped silently.
  if (draw == nullptr) return;
  const ItemSlot slot = LocateItem(root, data, index);
  draw(slot.node, slot.data);
}

void DrawDialogItems(void* const* root, uint8_t* data) {
  for (uint8_t i = 0; i < DialogItemCount(root); ++i) DrawDialogItem(root, data, i);
}

uint16_t RunItems(void** root, uint8_t* data, DialogCallback callback) {
  DrawDialogItems(root, data);
  const uint8_t count = DialogItemCount(root);
  KeySet& exitKeys = *KeySets().exitKeys;
  const KeySet before = exitKeys;
  const DialogResizeScope resize(KeySetHas(before, keys::ScreenResized >> 8));
  for (uint8_t key : kEngineKeys) KeySetAdd(exitKeys, key);
  uint8_t current = count;
  for (uint8_t i = count; i-- > 0;) {
    const DialogItem item = DialogItemAt(root, i);
    if (FocusMode(item) == kFocusNever) continue;
    current = i;
    const ControlAddKeys addKeys = ControlClassOf(item.controlClass).addKeys;
    if (addKeys != nullptr) addKeys(LocateItem(root, data, i).node, exitKeys);
  }
  uint16_t result = keys::Esc;
  // Runs in a row that used no key. A control that hands back a key without
  // reading one does the same when run again on it, and so may the whole
  // round of items: once every item had its turn, the engine waits for the
  // next key itself, so no dialog can spin where it never waits.
  int idleRuns = 0;

  while (current < count) {
    bool usedKey = true;
    if (idleRuns > count) {
      result = ReadKey();
      idleRuns = 0;
    } else {
      const DialogItem item = DialogItemAt(root, current);
      const ItemSlot slot = LocateItem(root, data, current);
      uint8_t changed = 0;
      const uint32_t reads = KeysRead();
      result = ControlClassOf(item.controlClass).run(slot.node, slot.data, &changed);
      usedKey = KeysRead() != reads;
      idleRuns = usedKey ? 0 : idleRuns + 1;
      if (callback != nullptr && FocusMode(item) == kFocusWithCallback) {
        const uint8_t action = callback(root, data, &current, &result, changed);
        if ((action & kActionConsumeKey) != 0) result = 0;
        Redraw(root, data, current, action);
      }
      if (result == keys::UseLast) result = Input().lastKey;
    }
    // The next control learns from the last key why it got the focus.
    Input().lastKey = result;
    if (result == 0) continue;

    const uint8_t previous = current;
    if (IsOneOf(result, kForwardKeys)) {
      current = StepFocus(root, previous, 1, previous);
    } else if (IsOneOf(result, kBackwardKeys)) {
      current = StepFocus(root, previous, -1, previous);
    } else {
      const Claim claim = ClaimKey(root, data, current, result, usedKey);
      if (claim == Claim::kNobody) {
        if (KeySetHas(before, static_cast<uint8_t>(result >> 8)) || IsExitChar(result)) {
          current = count;
        } else if (!usedKey) {
          // Run again on the same key, it would hand it back at once.
          idleRuns = count + 1;
        }
      }
    }
  }

  exitKeys = before;
  return result;
}

}  // namespace ui
