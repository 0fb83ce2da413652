#include "app/patterns.h"

#include <algorithm>
#include <cstring>

#include "app/file_commands.h"
#include "editor/text_file.h"
#include "ui/controls/list_box.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr uint16_t kSelectionResource = 2;
constexpr uint16_t kDefinitionResource = 3;
constexpr uint16_t kOkRow = 20;
constexpr uint16_t kNoPatternsText = 22;
constexpr uint16_t kTooManyPatternsText = 23;
constexpr uint16_t kPatternNotFoundText = 24;

enum Button : uint8_t { kOk = 0, kCancel = 1 };

#pragma pack(push, 1)
struct SelectionRecord {
  void** list;
  uint16_t selected;
  uint8_t button;
};
struct DefinitionRecord {
  char name[kPatternNameSize];
  char path[kPatternPathSize];
  uint8_t button;
};
#pragma pack(pop)

// One header for every use: the list keeps its first visible entry in it
// from one selection to the next. A click on a name chooses it; the names
// lie at column 3 from row 2, 10 rows of 20 characters, the scroll bar at
// column 24.
constexpr ui::ListHeader kInitialListHeader = {
    ui::kListClickChooses, {0, 0}, 3, 2, 24, 1, 10, 20, {0, 0}};
ui::ListHeader g_listHeader = kInitialListHeader;

void ShowMessage(uint16_t text) {
  if (ui::MessageBoxRes(text, kOkRow) == ui::kNoMessageBox) ui::Beep();
}

}  // namespace

void PatternsInit() {
  g_listHeader = kInitialListHeader;
}

uint8_t PatternSelect(const PatternTable& table) {
  if (table.count == 0) {
    ShowMessage(kNoPatternsText);
    return kNoPattern;
  }
  // The list's items are the table's name slots themselves.
  void* list[1 + kMaxPatterns];
  g_listHeader.count[0] = 0;
  g_listHeader.count[1] = table.count;
  list[0] = &g_listHeader;
  for (int i = 0; i < table.count; ++i) list[1 + i] = const_cast<char*>(table.names[i]);
  SelectionRecord record{list, 0, kOk};
  const uint16_t key = ui::RunModalDialog(kSelectionResource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button == kCancel || record.selected >= table.count) {
    return kNoPattern;
  }
  return static_cast<uint8_t>(record.selected);
}

bool PatternDefine(PatternTable& table, uint8_t index) {
  DefinitionRecord record{};
  std::memcpy(record.name, table.names[index], kPatternNameSize);
  std::memcpy(record.path, table.paths[index], kPatternPathSize);
  record.button = kOk;
  const uint16_t key = ui::RunModalDialog(kDefinitionResource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button != kOk) return false;
  std::memcpy(table.names[index], record.name, kPatternNameSize);
  std::memcpy(table.paths[index], record.path, kPatternPathSize);
  return true;
}

void DefineNewPattern(PatternTable& table) {
  if (table.count == kMaxPatterns) {
    ShowMessage(kTooManyPatternsText);
    return;
  }
  table.names[table.count][0] = '\0';
  table.paths[table.count][0] = '\0';
  if (PatternDefine(table, table.count)) ++table.count;
}

void ChangePattern(PatternTable& table) {
  const uint8_t index = PatternSelect(table);
  if (index != kNoPattern) PatternDefine(table, index);
}

void DeletePattern(PatternTable& table) {
  const uint8_t index = PatternSelect(table);
  if (index == kNoPattern) return;
  const int later = table.count - index - 1;
  std::memmove(table.names[index], table.names[index + 1], later * sizeof table.names[0]);
  std::memmove(table.paths[index], table.paths[index + 1], later * sizeof table.paths[0]);
  --table.count;
}

namespace {

// The pattern's lines take the place of the text's through the buffer's
// line operations, so that the text's history keeps the change as one step
// (a load would end the history). The new lines go in behind the old ones
// first, so a failure leaves the text as it was.
bool TakeLines(editor::EditWindow& text, const editor::EditWindow& pattern) {
  const uint16_t old = text.lineCount;
  if (!editor::InsertLines(&text, old, pattern.lineCount)) return false;
  for (uint16_t i = 0; i < pattern.lineCount; ++i) {
    if (!editor::ReplaceLine(&text, static_cast<uint16_t>(old + i), &pattern.lines[i])) {
      editor::DeleteLines(&text, old, pattern.lineCount);
      return false;
    }
  }
  editor::DeleteLines(&text, 0, old);
  std::fill_n(text.positions, editor::kPositionCount, editor::TextPosition{});
  text.format = pattern.format;
  text.fileStamp = pattern.fileStamp;
  text.partialLoad = pattern.partialLoad;
  text.flags |= editor::kRedrawFlag;
  return true;
}

}  // namespace

bool InsertPattern(const PatternTable& table, editor::EditWindow& text) {
  const uint8_t index = PatternSelect(table);
  if (index == kNoPattern || AskToSave(text) == 0) return false;
  editor::EditWindow* pattern = editor::CreateText(text.capacity);
  if (pattern == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  // The load reads the file the text is named after: the pattern's.
  pattern->fileName = const_cast<char*>(table.paths[index]);
  const uint8_t result = editor::LoadText(pattern);
  pattern->fileName = nullptr;
  const bool taken = result != ui::kErrorFileNotFound && TakeLines(text, *pattern);
  editor::ClearText(pattern, true);
  if (result == ui::kErrorFileNotFound) {
    ShowMessage(kPatternNotFoundText);
    return false;
  }
  if (!taken || result == ui::kErrorNoMemory) ui::ReportError(ui::kErrorNoMemory);
  if (!taken) return false;
  text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
  return true;
}

void PatternSelectCommand(WindowRing& ring, const PatternTable& table, uint16_t capacity,
                          bool inNewWindow) {
  if (inNewWindow && !NewWindow(ring, capacity, true)) return;
  if (!InsertPattern(table, *CurrentText(ring)) && inNewWindow) CloseCurrent(ring);
}

}  // namespace app
