#pragma once
// Options/TeX options: the list of the TeX menu's entries with Insert,
// Append, Change, Delete and Defaults, and the dialog of one entry. Every
// change goes straight into the table; Save options writes it to disk.
#include <cstdint>

#include "tools/tool_table.h"

namespace tools {

inline constexpr uint16_t kMenuDefinitionListResource = 18;
inline constexpr uint16_t kMenuDefinitionEntryResource = 19;

// The list's buttons.
enum MenuDefinitionButton : uint8_t {
  kDefinitionOk = 0,
  kDefinitionInsert = 1,
  kDefinitionAppend = 2,
  kDefinitionChange = 3,
  kDefinitionDelete = 4,
  kDefinitionDefaults = 5,
};

#pragma pack(push, 1)
// The entry dialog's record: the first five fields as in a ToolEntry, the
// flags holding only the kind while the dialog runs.
struct EntryDialogRecord {
  char name[kToolNameSize];
  char program[kToolProgramSize];
  char options[kToolOptionsSize];
  uint16_t hotKey;
  uint16_t kind;
  uint8_t checkBoxes;  // flags bits 4 to 7
  uint8_t startMode;
  uint8_t windowSize;
  uint8_t button;  // 0 Ok, 1 Cancel
};
#pragma pack(pop)
static_assert(sizeof(EntryDialogRecord) == 21 + 140 + 128 + 2 + 2 + 4);

// The check boxes a kind starts with (flags bits 4 to 7, shifted down).
uint8_t KindDefaultCheckBoxes(uint16_t kind);

// The list box's first visible entry back at the first entry.
void MenuDefinitionInit();

// The list dialog until Ok or Esc.
void MenuDefinition(ToolTable& table);
// The entry dialog on `entry`: true (the entry overwritten) on Ok.
bool EditEntry(ToolEntry& entry);

}  // namespace tools
