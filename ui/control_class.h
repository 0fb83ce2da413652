#pragma once
// The control class table: one row per class of dialog item, each with the
// four operations the dialog engine calls. An operation may be absent
// (null); every class has a draw, and a focusable item needs a run.
//
// How the table is filled: each family of classes has one function that
// puts its rows in with RegisterControlClass, e.g.
//   void RegisterItemGroupClasses();   // ui/controls/item_group.h
// InitControlClasses clears the table and calls the register function of
// every family in ui/ and ui/controls/; a new family adds its call there
// (one line, with its header). Classes that live above ui/ (the editor
// window, class 16) cannot be reached from here without a library cycle:
// their module calls RegisterControlClass itself after InitControlClasses.
#include <cstdint>

#include "ui/key_sets.h"

namespace ui {

// Field node and data slot of an item, as the engine located them: the node
// is the resource's child (a list as void**, a leaf as its bytes, an empty
// leaf null) or the pointer from the data record; data is null when the
// item has no data.
using ControlDraw = void (*)(void* node, uint8_t* data);
// Returns the key code that ended the run; sets *changed to 1 when the data
// changed (and leaves it alone otherwise: the engine clears it).
using ControlRun = uint16_t (*)(void* node, uint8_t* data, uint8_t* changed);
// Adds the high bytes of the item's hot keys to `exitKeys`.
using ControlAddKeys = void (*)(void* node, KeySet& exitKeys);
// Does the item own `key`? `mousePosition` is row × 256 + column relative
// to the dialog window, meaningful for the mouse pseudo keys.
using ControlHitTest = bool (*)(void* node, uint16_t key, uint16_t mousePosition);

struct ControlClass {
  ControlDraw draw;
  ControlRun run;
  ControlAddKeys addKeys;
  ControlHitTest hitTest;
};

// The rows of the table.
enum ControlClassNumber : uint8_t {
  kStaticText = 0,
  kCharRow = 1,
  kFrameBox = 2,
  kTextField = 3,
  kUInt32Field = 4,
  kUInt16Field = 5,
  kUInt8Field = 6,
  kItemGroup = 7,
  kFileList = 8,
  kListBox = 9,
  kInt32Field = 10,
  kInt16Field = 11,
  kInt8Field = 12,
  kDateField = 13,
  kScrollBar = 14,
  kMenuBar = 15,
  kEditorWindow = 16,
  kSwitchField = 17,
  kMenuList = 18,
};
inline constexpr int kControlClassCount = 19;

struct ControlClassTable {
  ControlClass rows[kControlClassCount];
};

// Empties the table, then registers every class built in ui/.
void InitControlClasses();
// Replaces one row; a number outside the table is ignored.
void RegisterControlClass(uint8_t number, const ControlClass& operations);
// The row of class `number`; a class outside the table has no operations.
const ControlClass& ControlClassOf(uint8_t number);

}  // namespace ui
