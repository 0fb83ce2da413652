#include "tools/menu_definition.h"

#include <cstring>
#include <iterator>

#include "host/memory.h"
#include "ui/controls/list_box.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"

namespace tools {
namespace {

// In the entry dialog ^A ends a run: the next key is the hot key.
constexpr uint8_t kCtrlA = static_cast<uint8_t>(ui::keys::CtrlA);
constexpr uint8_t kCheckBoxShift = 4;
constexpr uint16_t kCheckBoxMask = 0x00F0;

// The list box's header: the count is set before every run; the first
// visible entry is the list box's own from run to run.
struct MenuDefinitionState {
  ui::ListHeader header = {0, {0, 0}, 4, 1, 44, 1, 5, 40, {0, 0}};
};
MenuDefinitionState g_definition;

}  // namespace

void MenuDefinitionInit() {
  g_definition = MenuDefinitionState{};
}

namespace {

#pragma pack(push, 1)
// The dialog gets this record as plain bytes, so it is packed: the list pointer follows the button
// at offset 1, with no padding.
struct ListDialogRecord {
  uint8_t button;
  void** list;
  uint16_t selected;
};
#pragma pack(pop)
static_assert(sizeof(ListDialogRecord) == 1 + sizeof(void*) + 2);

// The kind group is item 5 of the entry dialog; its run resets the check
// boxes and start options to the kind's defaults.
uint8_t EntryCallback(void**, uint8_t* data, uint8_t*, uint16_t*, uint8_t) {
  auto& record = *reinterpret_cast<EntryDialogRecord*>(data);
  record.startMode = 0;
  record.windowSize = 0;
  record.checkBoxes = KindDefaultCheckBoxes(record.kind);
  return ui::kRedrawAll;
}

// The command loop matches a hot key against the key as the keyboard
// hands it on, where a key with a character (a letter, ^B) is that
// character alone; captured in full it never matches, and as a character
// it would be the editor's (typed, or one of its ^ commands). A mouse key
// would take every click meant for the menu bar. Only keys without a
// character can be hot keys: function keys, Alt combinations, cursor keys.
bool CanBeHotKey(uint16_t key) {
  return (key & 0xFF) == 0 && key < ui::keys::ScreenResized;
}

// The caller makes sure that there is room for one more. With 5 entries and at = 2, the 3 entries
// from index 2 on move up; at = count moves nothing.
void InsertAt(ToolTable& table, int at, const ToolEntry& entry) {
  std::memmove(&table.entries[at + 1], &table.entries[at],
               sizeof(ToolEntry) * static_cast<size_t>(table.count - at));
  table.entries[at] = entry;
  ++table.count;
}

void RemoveAt(ToolTable& table, int at) {
  // Uses the count before it is lowered: with 5 entries and at = 2, the 5 - 2 - 1 = 2 entries
  // behind it move down.
  std::memmove(&table.entries[at], &table.entries[at + 1],
               sizeof(ToolEntry) * static_cast<size_t>(table.count - at - 1));
  --table.count;
}

// Runs the list once; false when it could not be shown (reported).
bool RunList(ToolTable& table, ListDialogRecord& record) {
  // One more than the entries, because the list box expects its header in the first place. The
  // others point at the names inside the table, which are not copied.
  auto** list = static_cast<void**>(host::MemAlloc(sizeof(void*) * (table.count + 1u)));
  if (list == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  g_definition.header.count[0] = 0;
  g_definition.header.count[1] = table.count;
  list[0] = &g_definition.header;
  for (int i = 0; i < table.count; ++i) list[i + 1] = table.entries[i].name;
  bool shown = false;
  {
    // The inner block ends the dialog's life before the list it uses is freed.
    ui::ModalDialog dialog(kMenuDefinitionListResource);
    if (dialog) {
      shown = true;
      record = {kDefinitionOk, list, 0};
      if (dialog.Run(reinterpret_cast<uint8_t*>(&record)) == ui::keys::Esc) {
        // Esc may come while another button is set in the record, so it is turned into OK, which
        // ends the definition in the caller.
        record.button = kDefinitionOk;
      }
    }
  }
  host::MemFree(list);
  return shown;
}

}  // namespace

uint8_t KindDefaultCheckBoxes(uint16_t kind) {
  constexpr uint8_t kDefaults[] = {
      0x4,  // separator: don't use TeX-Environment
      0x1,  // TeX, etc: autosave
      0x8,  // previewer: close window on exit
      0x8,  // DVI-driver: close window on exit
      0x0,  // MFJob
      0xE,  // editor, etc: with extension, no TeX-Environment, close window
      0x4,  // other: don't use TeX-Environment
  };
  // The kind is the index, and a number beyond the table is treated as kToolOther.
  return kind < std::size(kDefaults) ? kDefaults[kind] : kDefaults[kToolOther];
}

bool EditEntry(ToolEntry& entry) {
  ui::ModalDialog dialog(kMenuDefinitionEntryResource);
  if (!dialog) return false;
  EntryDialogRecord record;
  std::memcpy(record.name, entry.name, sizeof record.name);
  std::memcpy(record.program, entry.program, sizeof record.program);
  std::memcpy(record.options, entry.options, sizeof record.options);
  record.hotKey = entry.hotKey;
  record.kind = ToolKindOf(entry.flags);
  record.checkBoxes = static_cast<uint8_t>((entry.flags & kCheckBoxMask) >> kCheckBoxShift);
  record.startMode =
      static_cast<uint8_t>((entry.flags & kToolStartModeMask) >> kToolStartModeShift);
  record.windowSize =
      static_cast<uint8_t>((entry.flags & kToolWindowSizeMask) >> kToolWindowSizeShift);
  record.button = 0;

  ui::KeySetState& sets = ui::KeySets();
  const bool wasExit = ui::KeySetHas(*sets.exitChars, kCtrlA);
  const bool wasAllowed = ui::KeySetHas(*sets.allowedChars, kCtrlA);
  ui::KeySetAdd(*sets.exitChars, kCtrlA);
  ui::KeySetRemove(*sets.allowedChars, kCtrlA);
  uint16_t key;
  while ((key = dialog.Run(reinterpret_cast<uint8_t*>(&record), EntryCallback)) ==
         ui::keys::CtrlA) {
    const uint16_t captured = ui::WaitEvent();
    if (CanBeHotKey(captured)) {
      record.hotKey = captured;
    } else {
      ui::Beep();
    }
  }
  if (!wasExit) ui::KeySetRemove(*sets.exitChars, kCtrlA);
  if (wasAllowed) ui::KeySetAdd(*sets.allowedChars, kCtrlA);

  if (key == ui::keys::Esc || record.button != 0) return false;
  std::memcpy(entry.name, record.name, sizeof record.name);
  std::memcpy(entry.program, record.program, sizeof record.program);
  std::memcpy(entry.options, record.options, sizeof record.options);
  entry.hotKey = record.hotKey;
  entry.flags = static_cast<uint16_t>((record.kind & kToolKindMask) |
                                      (record.checkBoxes & 0x0F) << kCheckBoxShift |
                                      (record.startMode & 0x03) << kToolStartModeShift |
                                      (record.windowSize & 0x03) << kToolWindowSizeShift);
  return true;
}

void MenuDefinition(ToolTable& table) {
  while (true) {
    // There is no list to show for an empty table, so the form for a first entry comes up at once,
    // and cancelling it ends the definition.
    if (table.count == 0) {
      if (!EditEntry(table.entries[0])) break;
      table.count = 1;
      continue;
    }
    ListDialogRecord record;
    if (!RunList(table, record)) break;
    const int selected = record.selected < table.count ? record.selected : 0;
    ToolEntry fresh{};
    switch (record.button) {
      case kDefinitionInsert:
        // The new entry goes before the selected one, and the table is changed only after the form
        // was confirmed.
        if (table.count < kMaxToolEntries && EditEntry(fresh)) InsertAt(table, selected, fresh);
        break;
      case kDefinitionAppend:
        if (table.count < kMaxToolEntries) {
          // The entry is edited in the free place behind the last one. It counts only when
          // confirmed, so a cancelled one stays outside the table.
          table.entries[table.count] = fresh;
          if (EditEntry(table.entries[table.count])) ++table.count;
        }
        break;
      case kDefinitionChange:
        EditEntry(table.entries[selected]);
        break;
      case kDefinitionDelete:
        RemoveAt(table, selected);
        break;
      case kDefinitionDefaults:
        SetBuiltInToolTable(table);
        break;
      // OK, and Esc with it, ends up here.
      default:
        return;
    }
  }
}

}  // namespace tools
