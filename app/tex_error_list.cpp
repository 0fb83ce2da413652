#include "app/tex_error_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/main_file.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "ui/controls/list_box.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr uint8_t kGoTo = 0;
constexpr uint16_t kOkRow = 20;
// Names at column 3 from row 1, 15 rows of 70 characters, the scroll bar
// at column 74.
constexpr ui::ListHeader kHeader = {0, {0, 0}, 3, 1, 74, 1, 15, 70, {0, 0}};
constexpr std::size_t kLineSize = 128;

#pragma pack(push, 1)
struct ListRecord {
  void** list;
  uint16_t selected;
  uint8_t button;
};
#pragma pack(pop)

// The list node: the header, then one line for each entry.
struct Lines {
  void** list = nullptr;
  int count = 0;
  ~Lines() {
    if (list == nullptr) return;
    for (int i = 1; i <= count; ++i) host::MemFree(list[i]);
    host::MemFree(list);
  }
};

const TexErrorEntry& EntryAt(const TexErrorList& found, int index) {
  return index < found.count ? found.entries[index] : found.warnings[index - found.count];
}

// False (reported) when memory is short.
bool BuildLines(const TexErrorList& found, ui::ListHeader& header, Lines& lines) {
  const int total = found.count + found.warningCount;
  lines.list = static_cast<void**>(host::MemAlloc((total + 1) * sizeof(void*)));
  if (lines.list == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  lines.list[0] = &header;
  for (int i = 0; i < total; ++i) {
    char line[kLineSize];
    TexEntryLine(EntryAt(found, i), line, sizeof line);
    const std::size_t size = std::strlen(line) + 1;
    auto* copy = static_cast<char*>(host::MemAlloc(size));
    if (copy == nullptr) {
      ui::ReportError(ui::kErrorNoMemory);
      return false;
    }
    std::memcpy(copy, line, size);
    lines.list[++lines.count] = copy;
  }
  header.count[0] = static_cast<uint8_t>(total >> 8);
  header.count[1] = static_cast<uint8_t>(total);
  return true;
}

}  // namespace

void TexEntryLine(const TexErrorEntry& entry, char* out, std::size_t room) {
  if (room == 0) return;
  const char* slash = std::strrchr(entry.file, '\\');
  const char* name = slash != nullptr ? slash + 1 : entry.file;
  std::string line;
  if (entry.file[0] != '\0') {
    line = name;
    if (entry.line != 0) line += ":" + std::to_string(entry.line);
    line += ": ";
  }
  line += entry.message;
  // A line longer than the room is cut, as the list shows it.
  const std::size_t kept = std::min(line.size(), room - 1);
  std::memcpy(out, line.data(), kept);
  out[kept] = '\0';
}

void TexErrorListCommand(CommandLoop& loop) {
  TexErrorList& found = loop.texErrors;
  if (!found.read) {
    char file[host::kDosPathSize];
    ToolFileOf(loop, file);
    ReadTexErrors(found, file);
  }
  if (found.count + found.warningCount == 0) {
    void* buttons = ui::LoadResource(kOkRow);
    const uint8_t answer = buttons != nullptr
                               ? ui::MessageBox(lang::Texts().noErrorsOrWarnings, buttons)
                               : ui::kNoMessageBox;
    ui::FreeResource(buttons);
    if (answer == ui::kNoMessageBox) ui::Beep();
    return;
  }
  ui::ListHeader header = kHeader;
  Lines lines;
  if (!BuildLines(found, header, lines)) return;
  ListRecord record{lines.list, 0, kGoTo};
  const uint16_t key =
      ui::RunModalDialog(kTexMessagesResource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button != kGoTo || record.selected >= lines.count) return;
  // The error key goes on after the error chosen.
  if (record.selected < found.count) found.next = static_cast<uint8_t>(record.selected + 1);
  GoToTexEntry(EntryAt(found, record.selected), loop.ring, loop.settings->editor.maxRows);
}

}  // namespace app
