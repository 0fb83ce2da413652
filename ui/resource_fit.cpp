#include "ui/resource_fit.h"

#include <algorithm>
#include <cstring>

#include "host/backend.h"
#include "lang/edition.h"
#include "ui/control_class.h"
#include "ui/controls/date_field.h"
#include "ui/controls/file_list.h"
#include "ui/controls/item_group.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/static_text.h"
#include "ui/controls/switch_field.h"
#include "ui/controls/text_field.h"
#include "ui/dialog.h"
#include "ui/menus.h"
#include "ui/resource_set.h"

namespace ui {
namespace {

constexpr uint8_t kCentred = 0xFF;    // WinPlace: centred
constexpr uint8_t kWholeSize = 0xFF;  // WinPlace: as large as the screen allows
constexpr uint8_t kBorderlessMark = 0xFF;

NodeShape ShapeOf(const void* node, bool* known) {
  NodeShape shape;
  *known = ResourceNodeShape(node, &shape);
  return shape;
}

bool IsLeaf(const void* node) {
  bool known;
  const NodeShape shape = ShapeOf(node, &known);
  return known && !shape.list;
}

bool IsLeafOfAtLeast(const void* node, std::size_t bytes) {
  bool known;
  const NodeShape shape = ShapeOf(node, &known);
  return known && !shape.list && shape.size >= bytes;
}

// The number of children of a list node; 0 for anything else.
std::size_t ListSize(const void* node) {
  bool known;
  const NodeShape shape = ShapeOf(node, &known);
  return known && shape.list ? shape.size : 0;
}

std::size_t LeafSize(const void* node) {
  bool known;
  const NodeShape shape = ShapeOf(node, &known);
  return known && !shape.list ? shape.size : 0;
}

// A leaf of `prefix` bytes and a label whose hot letter (at `hotIndex`
// in the prefix) lies within the label or on its terminator.
bool LabelledLeafFits(const void* node, std::size_t prefix, std::size_t hotIndexAt) {
  if (!IsLeafOfAtLeast(node, prefix)) return false;
  const auto* bytes = static_cast<const uint8_t*>(node);
  return bytes[hotIndexAt] <= LeafSize(node) - prefix;
}

// A menu list: the header leaf (of `headerBytes`) counting exactly the
// entries that follow it.
bool MenuListNodeFits(const void* node, std::size_t headerBytes) {
  const std::size_t children = ListSize(node);
  if (children == 0) return false;
  void* const* list = static_cast<void* const*>(node);
  if (!IsLeafOfAtLeast(list[0], headerBytes)) return false;
  const auto& header = *static_cast<const MenuListHeader*>(list[0]);
  if (header.count != children - 1) return false;
  for (std::size_t i = 1; i < children; ++i) {
    if (!LabelledLeafFits(list[i], sizeof(MenuEntry), offsetof(MenuEntry, hotIndex))) return false;
  }
  return true;
}

bool DataIs(uint16_t dataSize, std::size_t bytes) {
  return ItemDataBytes(dataSize) == bytes;
}

// Leaf classes: the node holds at least their record.
template <std::size_t kBytes>
bool LeafFits(const void* node, uint16_t) {
  return IsLeafOfAtLeast(node, kBytes);
}

bool FrameBoxFits(const void* node, uint16_t dataSize) {
  return IsLeafOfAtLeast(node, sizeof(FrameBoxNode)) &&
         (dataSize == 0 || ItemDataBytes(dataSize) >= sizeof(FrameBoxNode::border));
}

// A text field writes up to its maximum length and a terminator into its
// slot, two bytes each in a field of 16-bit characters.
bool TextFieldFits(const void* node, uint16_t dataSize) {
  if (!IsLeafOfAtLeast(node, sizeof(FieldNode))) return false;
  const auto& field = *static_cast<const FieldNode*>(node);
  const std::size_t longest = field.maxLength != 0 ? field.maxLength : kDefaultMaxLength;
  const std::size_t width = (field.options & kFieldWideChars) != 0 ? 2 : 1;
  return dataSize == kDataPointer || ItemDataBytes(dataSize) >= (longest + 1) * width;
}

template <std::size_t kBytes>
bool NumberFieldFits(const void* node, uint16_t dataSize) {
  return IsLeafOfAtLeast(node, sizeof(FieldNode)) && DataIs(dataSize, kBytes);
}

bool DateFieldFits(const void* node, uint16_t dataSize) {
  return IsLeafOfAtLeast(node, sizeof(DateFieldNode)) && DataIs(dataSize, sizeof(DateRecord));
}

bool ScrollBarFits(const void* node, uint16_t dataSize) {
  return IsLeafOfAtLeast(node, sizeof(ScrollBarRecord)) && DataIs(dataSize, 2);
}

// Its slot points to the caller's FileSelection.
bool FileListFits(const void* node, uint16_t dataSize) {
  return IsLeafOfAtLeast(node, sizeof(FileListNode)) && dataSize == kDataPointer;
}

bool ListBoxFits(const void* node, uint16_t dataSize) {
  const std::size_t children = ListSize(node);
  if (children == 0 || !DataIs(dataSize, 2)) return false;
  void* const* list = static_cast<void* const*>(node);
  if (!IsLeafOfAtLeast(list[0], sizeof(ListHeader))) return false;
  const auto& header = *static_cast<const ListHeader*>(list[0]);
  const std::size_t count = static_cast<std::size_t>(header.count[0] << 8 | header.count[1]);
  if (count > children - 1) return false;
  for (std::size_t i = 1; i <= count; ++i) {
    if (!IsLeaf(list[i])) return false;
  }
  return true;
}

bool MenuBarFits(const void* node, uint16_t dataSize) {
  const std::size_t children = ListSize(node);
  if (children == 0 || !DataIs(dataSize, 2)) return false;
  void* const* list = static_cast<void* const*>(node);
  if (!MenuListNodeFits(list[0], sizeof(MenuListHeader))) return false;
  if (static_cast<const MenuListHeader*>(static_cast<void* const*>(list[0])[0])->count !=
      children - 1) {
    return false;
  }
  for (std::size_t i = 1; i < children; ++i) {
    if (list[i] != nullptr && !MenuListNodeFits(list[i], sizeof(PullDownHeader))) return false;
  }
  return true;
}

// The selected index, when there is a slot for it.
bool MenuListFits(const void* node, uint16_t dataSize) {
  return MenuListNodeFits(node, sizeof(MenuListHeader)) && (dataSize == 0 || DataIs(dataSize, 1));
}

// The editor window's node: seven bytes of place and state, then its title.
bool EditorWindowFits(const void* node, uint16_t dataSize) {
  return IsLeafOfAtLeast(node, 7) && dataSize == kDataPointer;
}

bool SwitchFieldFits(const void* node, uint16_t dataSize);

using ControlFits = bool (*)(const void* node, uint16_t dataSize);
constexpr ControlFits kFits[kControlClassCount] = {
    LeafFits<sizeof(StaticTextNode)>,  // kStaticText
    LeafFits<sizeof(CharRowNode)>,     // kCharRow
    FrameBoxFits,                      // kFrameBox
    TextFieldFits,                     // kTextField
    NumberFieldFits<4>,                // kUInt32Field
    NumberFieldFits<2>,                // kUInt16Field
    NumberFieldFits<1>,                // kUInt8Field
    ButtonRowFits,                     // kItemGroup
    FileListFits,                      // kFileList
    ListBoxFits,                       // kListBox
    NumberFieldFits<4>,                // kInt32Field
    NumberFieldFits<2>,                // kInt16Field
    NumberFieldFits<1>,                // kInt8Field
    DateFieldFits,                     // kDateField
    ScrollBarFits,                     // kScrollBar
    MenuBarFits,                       // kMenuBar
    EditorWindowFits,                  // kEditorWindow
    SwitchFieldFits,                   // kSwitchField
    MenuListFits,                      // kMenuList
};

// The switch's own byte comes first in the slot, then the wrapped
// control's; a switch never wraps a switch.
bool SwitchFieldFits(const void* node, uint16_t dataSize) {
  if (ListSize(node) != 2 || dataSize == 0 || dataSize >= kDataPath) return false;
  void* const* list = static_cast<void* const*>(node);
  if (!IsLeafOfAtLeast(list[0], sizeof(SwitchLeaf)) ||
      !IsLeafOfAtLeast(list[1], sizeof(SwitchedFieldPlace))) {
    return false;
  }
  const uint8_t wrapped = static_cast<const SwitchLeaf*>(list[0])->wrappedClass;
  const ControlClass& operations = ControlClassOf(wrapped);
  return wrapped < kControlClassCount && wrapped != kSwitchField && operations.draw != nullptr &&
         operations.run != nullptr && kFits[wrapped](list[1], static_cast<uint16_t>(dataSize - 1));
}

bool ItemFits(const DialogItem& item, const void* node, bool nodeFromData) {
  if (item.controlClass >= kControlClassCount) return false;
  // A class that draws but cannot run (the static ones) never takes the
  // focus. A row still empty is one whose module registers it later (the
  // editor window, from above ui/).
  const ControlClass& operations = ControlClassOf(item.controlClass);
  if (FocusMode(item) != kFocusNever && operations.draw != nullptr && operations.run == nullptr) {
    return false;
  }
  // A node from the data record is the caller's, built by the code itself.
  return nodeFromData || kFits[item.controlClass](node, item.dataSize);
}

// The item header of resource `index` of the built-in main set equals
// `header` (of `bytes` bytes).
bool BuiltInItemsAre(uint16_t index, const uint8_t* header, std::size_t bytes) {
  if (!PushMemorySource(lang::MainSet())) return false;
  auto** builtIn = static_cast<void**>(LoadResource(index));
  const bool same = ListSize(builtIn) >= 4 && LeafSize(builtIn[0]) == bytes &&
                    std::memcmp(builtIn[0], header, bytes) == 0;
  FreeResource(builtIn);
  PopSource();
  return same;
}

uint32_t Big32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// Resource `index` of a sound image is the empty leaf (which loads as null).
bool IsEmptyLeafResource(lang::SetImage image, uint32_t index) {
  const uint32_t tree = Big32(image.bytes + 4 * index) + 4;
  return image.bytes[tree] == 0 && image.bytes[tree + 1] == 0 && image.bytes[tree + 2] == 0;
}

// The dialog's own tree: the item header matches the list, the geometry,
// title and footer are leaves, and every item fits its class.
bool DialogTreeFits(void* const* root) {
  const std::size_t children = ListSize(root);
  if (children < 4) return false;
  const std::size_t headerBytes = LeafSize(root[0]);
  if (headerBytes == 0) return false;
  const auto* header = static_cast<const uint8_t*>(root[0]);
  const std::size_t count = header[0];
  if (headerBytes != 1 + 4 * count || children != count + 4) return false;
  if (!IsLeafOfAtLeast(root[count + 1], 4) || !IsLeaf(root[count + 2]) ||
      !IsLeaf(root[count + 3])) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const DialogItem item = DialogItemAt(root, static_cast<uint8_t>(i));
    if (!ItemFits(item, root[i + 1], (item.focusFlags & kNodeFromData) != 0)) return false;
  }
  return true;
}

// Whether a window placed as WinPlace places it opens on the smallest
// screen the program runs on (and so on every screen it runs on): along one
// axis, `last` being the last column or row.
bool PlacedAlongFits(uint8_t position, uint8_t size, uint8_t last, bool framed) {
  if (size == kWholeSize) {
    if (position == kCentred) position = framed ? 1 : 0;
    size = static_cast<uint8_t>(framed ? last - position : last + 1 - position);
  } else if (position == kCentred) {
    position = static_cast<uint8_t>((static_cast<int>(last) - static_cast<int>(size)) / 2 + 1);
  }
  return position <= last && position + size <= last + 1;
}
bool PlacedFits(uint8_t column, uint8_t row, uint8_t width, uint8_t height, bool framed) {
  return PlacedAlongFits(column, width, host::kMinScreenColumns - 1, framed) &&
         PlacedAlongFits(row, height, host::kMinScreenRows - 1, framed);
}

// A message box is sized to its text and its buttons (ui/message_box.h)
// and centred; one that fits with its text alone and one that fits with
// its buttons alone fit with any text and any row that fit so.
bool BoxFits(std::size_t width, std::size_t height) {
  return width < kWholeSize && height < kWholeSize &&
         PlacedFits(kCentred, kCentred, static_cast<uint8_t>(width), static_cast<uint8_t>(height),
                    true);
}
bool MessageBoxTextFits(const void* text) {
  return IsLeaf(text) && (text == nullptr || BoxFits(LeafSize(text) + 4, 1));
}
bool MessageBoxRowFits(void* const* row) {
  if (!ButtonRowFits(row, 1)) return false;
  const auto& header = *static_cast<const ItemGroupHeader*>(row[0]);
  std::size_t width = 0;
  std::size_t height = 0;
  for (std::size_t i = 1; i <= header.count; ++i) {
    const auto& button = *static_cast<const GroupItem*>(row[i]);
    width = std::max(width, LeafSize(row[i]) - sizeof(GroupItem) + button.x + 3);
    height = std::max<std::size_t>(height, button.y + 2u);
  }
  return BoxFits(width, height);
}

// A group whose choices the caller reads as the built-in one's: as many
// items, the same kind of choice.
bool GroupMatches(void* const* group, void* const* model) {
  const auto& header = *static_cast<const ItemGroupHeader*>(group[0]);
  const auto& modelHeader = *static_cast<const ItemGroupHeader*>(model[0]);
  return header.count == modelHeader.count && header.type == modelHeader.type;
}

// The titles of the built-in menu bar, each with a pull-down where the
// built-in has one: a menu built at run time goes into its empty slot.
bool MenuBarMatches(void* const* bar, void* const* model) {
  if (ListSize(bar) != ListSize(model)) return false;
  for (std::size_t i = 1; i < ListSize(model); ++i) {
    if (ListSize(bar[i]) == 0 && ListSize(model[i]) != 0) return false;
    if (ListSize(model[i]) == 0 && bar[i] != nullptr) return false;
  }
  return true;
}

// A dialog in place of the built-in dialog `model`: its tree fits, it has
// the same items and the same choices, and its window opens on every screen.
bool DialogMatches(void* const* root, void* const* model) {
  if (!DialogTreeFits(root) || LeafSize(root[0]) != LeafSize(model[0]) ||
      std::memcmp(root[0], model[0], LeafSize(root[0])) != 0) {
    return false;
  }
  const uint8_t count = DialogItemCount(root);
  for (uint8_t i = 0; i < count; ++i) {
    const DialogItem item = DialogItemAt(root, i);
    if ((item.focusFlags & kNodeFromData) != 0) continue;
    auto* const* node = static_cast<void* const*>(root[i + 1]);
    auto* const* modelNode = static_cast<void* const*>(model[i + 1]);
    if (item.controlClass == kItemGroup && !GroupMatches(node, modelNode)) return false;
    if (item.controlClass == kMenuBar && !MenuBarMatches(node, modelNode)) return false;
  }
  const auto* geometry = static_cast<const uint8_t*>(root[count + 1]);
  const auto* title = static_cast<const uint8_t*>(root[count + 2]);
  const auto* footer = static_cast<const uint8_t*>(root[count + 3]);
  const bool framed = !(title != nullptr && title[0] == kBorderlessMark) &&
                      !(footer != nullptr && footer[0] == kBorderlessMark);
  return PlacedFits(geometry[0], geometry[1], geometry[2], geometry[3], framed);
}

// `root` in the part the built-in `model` plays: a message, a dialog, a
// message box's button row.
bool FitsPartOf(void* root, void* model) {
  bool known;
  const NodeShape shape = ShapeOf(model, &known);
  if (!shape.list) return MessageBoxTextFits(root);
  auto* const* list = static_cast<void* const*>(model);
  if (DialogTreeFits(list)) {
    return ListSize(root) != 0 && DialogMatches(static_cast<void* const*>(root), list);
  }
  if (ButtonRowFits(list, 1)) {
    return MessageBoxRowFits(static_cast<void* const*>(root)) &&
           GroupMatches(static_cast<void* const*>(root), list);
  }
  return ListSize(root) != 0;
}

}  // namespace

bool ButtonRowFits(const void* node, uint16_t dataSize) {
  const std::size_t children = ListSize(node);
  if (children == 0) return false;
  void* const* list = static_cast<void* const*>(node);
  if (!IsLeafOfAtLeast(list[0], sizeof(ItemGroupHeader))) return false;
  const auto& header = *static_cast<const ItemGroupHeader*>(list[0]);
  if (header.count == 0 || header.count != children - 1) return false;
  for (std::size_t i = 1; i < children; ++i) {
    if (!LabelledLeafFits(list[i], sizeof(GroupItem), offsetof(GroupItem, hotIndex))) return false;
  }
  const std::size_t needed = (header.type & kGroupSingleChoice) != 0 ? 1 : (header.count + 7u) / 8u;
  return dataSize != kDataPointer && ItemDataBytes(dataSize) >= needed;
}

bool MessageTextFits(const void* node) {
  return IsLeaf(node);
}

bool DialogFits(uint16_t index, void* const* root) {
  if (!DialogTreeFits(root)) return false;
  const ResourceSource* source = TopSource();
  return source == nullptr || source->fileImage == nullptr ||
         BuiltInItemsAre(index, static_cast<const uint8_t*>(root[0]), LeafSize(root[0]));
}

bool SetFitsMainSet(lang::SetImage builtIn) {
  const uint32_t count = builtIn.size < 4 ? 0 : Big32(builtIn.bytes) / 4;
  for (uint32_t index = 0; index < count; ++index) {
    const auto resource = static_cast<uint16_t>(index);
    void* root = LoadResource(resource);
    if (!PushMemorySource(builtIn)) {
      FreeResource(root);
      return false;
    }
    void* model = LoadResource(resource);
    PopSource();
    // A model that could not be loaded (memory is short) proves nothing.
    const bool fits =
        (model != nullptr || IsEmptyLeafResource(builtIn, index)) && FitsPartOf(root, model);
    FreeResource(model);
    FreeResource(root);
    if (!fits) return false;
  }
  return true;
}

}  // namespace ui
