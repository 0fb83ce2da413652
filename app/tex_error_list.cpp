/*
 * Shows the messages collected in loop.texErrors as one list and goes to the one chosen. Errors
 * and warnings are kept in separate arrays but share one index here, errors first, so the same
 * number picks the line shown and the entry behind it. The list's `next` position is shared with
 * the error key.
 */
#include "app/tex_error_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/list_lines.h"
#include "app/main_file.h"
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

// With 3 errors, index 2 is the last error and index 3 is warnings[0]. The index must be below the
// sum of both counts.
const TexErrorEntry& EntryAt(const TexErrorList& found, int index) {
  return index < found.count ? found.entries[index] : found.warnings[index - found.count];
}

// False (reported) when memory is short.
bool BuildLines(const TexErrorList& found, ui::ListHeader& header, ListLines& lines) {
  std::vector<std::string> shown;
  char line[kLineSize];
  for (int i = 0; i < found.count + found.warningCount; ++i) {
    TexEntryLine(EntryAt(found, i), line, sizeof line);
    shown.emplace_back(line);
  }
  return BuildListLines(shown, header, lines);
}

}  // namespace

void TexEntryLine(const TexErrorEntry& entry, char* out, std::size_t room) {
  // With no room even for the closing zero, `room - 1` below would wrap around to a huge size.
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
  // A list that was read and came out empty counts as read, so the logs are not searched again.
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
    // Reached both when the buttons did not load and when the box could not be shown.
    if (answer == ui::kNoMessageBox) ui::Beep();
    return;
  }
  ui::ListHeader header = kHeader;
  ListLines lines;
  if (!BuildLines(found, header, lines)) return;
  // The record points into `lines`, which must therefore outlive the dialog.
  ListChoice record{lines.list, 0, kGoTo};
  const uint16_t key =
      ui::RunModalDialog(kTexMessagesResource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button != kGoTo || record.selected >= lines.count) return;
  // The error key goes on after the error chosen.
  if (record.selected < found.count) found.next = static_cast<uint8_t>(record.selected + 1);
  // An entry without a file name leaves the current text and cursor as they are.
  GoToTexEntry(EntryAt(found, record.selected), loop.ring, loop.settings->editor.maxRows);
}

}  // namespace app
