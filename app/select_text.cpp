#include "app/select_text.h"

#include <cstdio>
#include <cstring>

#include "app/file_commands.h"
#include "app/result_file.h"
#include "host/dos.h"
#include "host/memory.h"
#include "ui/controls/list_box.h"
#include "ui/controls/path_ops.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr uint16_t kSelectTextResource = 5;
constexpr uint16_t kOkRow = 20;
constexpr uint16_t kKeyWordNotFoundText = 26;

enum Button : uint8_t { kLoad = 0, kView = 1, kCancel = 2 };

#pragma pack(push, 1)
struct SelectRecord {
  void** list;
  uint16_t selected;
  uint8_t button;
};
#pragma pack(pop)

// One header for every use, so that the list keeps its first visible entry
// between runs: names at column 3 from row 1, 15 rows of 56 characters,
// the scroll bar at column 60; a click only selects.
constexpr ui::ListHeader kInitialFoundHeader = {0, {0, 0}, 3, 1, 60, 1, 15, 56, {0, 0}};
ui::ListHeader g_foundHeader = kInitialFoundHeader;

// Owns the array and the names but not the header in slot 0, which is static, so freeing starts at
// 1. `count` covers only names already stored, so a list cut short is freed correctly too.
struct FoundNames {
  void** list = nullptr;  // the header, then `count` names
  int count = 0;
  ~FoundNames() {
    if (list == nullptr) return;
    for (int i = 1; i <= count; ++i) host::MemFree(list[i]);
    host::MemFree(list);
  }
};

// Reads the pieces of the result file into `found`; false (after the
// report) when nothing can be shown. Names that do not fit into memory are
// left out after the report.
bool ReadFoundNames(const char* resultFile, FoundNames& found) {
  const int pieces = CountResultPieces(resultFile);
  if (pieces <= 0) {
    if (ui::MessageBoxRes(kKeyWordNotFoundText, kOkRow) == ui::kNoMessageBox) ui::Beep();
    return false;
  }
  found.list = static_cast<void**>(host::MemAlloc((pieces + 1) * sizeof(void*)));
  if (found.list == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  std::FILE* file = host::DosOpen(resultFile, "rb");
  if (file == nullptr) {
    ui::ReportError(ui::kErrorFileNotFound);
    return false;
  }
  char piece[kResultPieceSize];
  // The bound protects the array, which was sized by the first reading, if the file has grown
  // since.
  while (found.count < pieces && ReadResultPiece(file, piece)) {
    const std::size_t size = std::strlen(piece) + 1;
    auto* name = static_cast<char*>(host::MemAlloc(size));
    if (name == nullptr) {
      ui::ReportError(ui::kErrorNoMemory);
      break;
    }
    std::memcpy(name, piece, size);
    found.list[++found.count] = name;
  }
  std::fclose(file);
  return found.count > 0;
}

// `name` as a full path from the working directory.
void FullPath(const char* name, char (&path)[host::kDosPathSize]) {
  path[0] = '\0';
  std::strncat(path, name, sizeof path - 1);
  ui::ResolvePath(path, ".\\");
}

}  // namespace

void SelectTextInit() {
  g_foundHeader = kInitialFoundHeader;
}

// A text keeps its name as it was given (on the command line, "Mixed.Tex"),
// so each is compared in its full form too.
void OpenFoundText(WindowRing& ring, const char* name, uint16_t capacity) {
  char path[host::kDosPathSize];
  FullPath(name, path);
  RingNode* node = ring.current;
  for (bool first = true; node != nullptr && (first || node != ring.current); first = false) {
    char held[host::kDosPathSize] = {};
    if (node->text->fileName != nullptr) FullPath(node->text->fileName, held);
    if (std::strcmp(held, path) == 0) {
      ring.current = node;
      return;
    }
    node = node->next;
  }
  if (!NewWindow(ring, capacity, false)) return;
  if (!NameText(*CurrentText(ring), path)) {
    ui::ReportError(ui::kErrorNoMemory);
    RemoveCurrent(ring);
    return;
  }
  if (LoadByName(*CurrentText(ring)) == 0) RemoveCurrent(ring);
}

void SelectText(WindowRing& ring, const Settings& settings, uint8_t startupWindow,
                ViewFoundText view) {
  FoundNames found;
  if (!ReadFoundNames(settings.keyWords.resultFile, found)) return;
  // The count is stored high byte first: 300 names give 1 and 44.
  g_foundHeader.count[0] = static_cast<uint8_t>(found.count >> 8);
  g_foundHeader.count[1] = static_cast<uint8_t>(found.count);
  found.list[0] = &g_foundHeader;
  SelectRecord record{found.list, 0, settings.keyWords.showMode};
  const uint16_t key = ui::RunModalDialog(kSelectTextResource, reinterpret_cast<uint8_t*>(&record));
  // `selected` counts the names from 0, without the header, hence the 1 added below.
  if (key == ui::keys::Esc || record.selected >= found.count) return;
  const char* chosen = static_cast<const char*>(found.list[1 + record.selected]);
  if (record.button == kLoad) OpenFoundText(ring, chosen, settings.editor.maxRows);
  if (record.button == kView && view != nullptr) view(settings, chosen, startupWindow);
}

}  // namespace app
