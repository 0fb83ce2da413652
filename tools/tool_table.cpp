/*
 * Fills a ToolTable with the menu entries that apply without a configuration. SetBuiltInToolTable
 * clears the whole table and copies the constant rows in order, so a row's place here is its place
 * in the menu. Names that depend on the language are fetched from the edition's texts at each
 * call, and all text is cut to the size of its field.
 */
#include "tools/tool_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "lang/edition.h"
#include "ui/key_names.h"

namespace tools {
namespace {

struct BuiltInTool {
  // A pointer to member, because the text is looked up only when the table is filled; when it is
  // set, `name` is ignored.
  const char* lang::EditionTexts::*editionName;  // null: `name` is the same in every edition
  const char* name;
  const char* program;
  const char* options;
  uint16_t hotKey;
  uint16_t flags;
};

// In the names, Alt is written as the character 0xF8 (octal 370) of code page 437.
constexpr BuiltInTool kBuiltInTools[] = {
    {&lang::EditionTexts::texMenuLabel, "", "", "", 0, kToolSeparator},
    {nullptr, " - ~TeX         F7 ", "TEX.EXE", "&lplaing", ui::keys::F7, kToolTeX | kToolAutoSave},
    {nullptr, " - ~BigTeX     \370F7 ", "BTEX.EXE", "&lplaing", ui::keys::AltF7,
     kToolTeX | kToolAutoSave},
    {&lang::EditionTexts::texMenuView, "", "DVIDRV.EXE",
     "dviscr @lj.cnf /o3 /pt /h11.5 /ocr=1 /fl=-1 /fb", ui::keys::F8,
     kToolPreviewer | kToolCloseOnExit},
    {&lang::EditionTexts::texMenuPrint, "", "DVIDRV.EXE", "dvihplj @lj.cnf /h12 /om512 /po=prn /fb",
     ui::keys::F9, kToolDviDriver | kToolCloseOnExit},
    {nullptr, " ---------------- ", "", "", 0, kToolSeparator},
    {nullptr, " B~ibTeX       \370F8 ", "BIBTEX.EXE", "", ui::keys::AltF8,
     kToolTeX | kToolAutoSave},
    {nullptr, " ~MakeIndex    \370F9 ", "MAKEIDX.EXE", "", ui::keys::AltF9,
     kToolTeX | kToolAutoSave},
    {nullptr, " ---------------- ", "", "", 0, kToolSeparator},
    {nullptr, " MF-~Job      \370F10 ", "MFJOB.EXE", "x", ui::keys::AltF10, kToolMfJob},
};
// The loop in SetBuiltInToolTable appends without a bounds check and relies on this.
static_assert(std::size(kBuiltInTools) <= kMaxToolEntries);

// `room` includes the terminator: a name field of 21 keeps at most 20 characters, the '~' among
// them.
void CopyText(char* field, int room, const char* text) {
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(room - 1));
  std::memcpy(field, text, length);
  field[length] = '\0';
}

}  // namespace

void SetBuiltInToolTable(ToolTable& table) {
  // Also sets count to 0, which the loop needs because it uses count as the next free index.
  std::memset(&table, 0, sizeof table);
  for (const BuiltInTool& tool : kBuiltInTools) {
    ToolEntry& entry = table.entries[table.count++];
    const char* name = tool.editionName != nullptr ? lang::Texts().*tool.editionName : tool.name;
    CopyText(entry.name, kToolNameSize, name);
    CopyText(entry.program, kToolProgramSize, tool.program);
    CopyText(entry.options, kToolOptionsSize, tool.options);
    entry.hotKey = tool.hotKey;
    entry.flags = tool.flags;
  }
}

}  // namespace tools
