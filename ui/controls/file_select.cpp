#include "ui/controls/file_select.h"

#include <cstring>

#include "host/memory.h"
#include "lang/edition.h"
#include "ui/controls/file_list.h"
#include "ui/controls/item_group.h"
#include "ui/controls/path_ops.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

FileSelectState g_fileSelect;

// The item of the mask row in the dialog resource.
constexpr uint8_t kMaskRowItem = 7;
constexpr uint8_t kOkButton = 0;

#pragma pack(push, 1)
struct FileSelectRecord {
  FileSelection* selection;
  uint8_t mask;    // the chosen item of the mask row
  uint8_t button;  // 0 Ok, 1 Cancel
};
#pragma pack(pop)
static_assert(sizeof(FileSelectRecord) == sizeof(void*) + 2);

// After every run of the mask row: the path field takes the chosen mask,
// the name field is emptied, and the lists are read again.
uint8_t MaskRowCallback(void** root, uint8_t* data, uint8_t*, uint16_t*, uint8_t) {
  auto* record = reinterpret_cast<FileSelectRecord*>(data);
  auto** row = static_cast<void**>(root[1 + kMaskRowItem]);
  const auto* header = static_cast<const ItemGroupHeader*>(row[0]);
  const uint8_t chosen = record->mask < header->count ? record->mask : 0;
  const char* mask = static_cast<const char*>(row[1 + chosen]) + sizeof(GroupItem);
  FileSelection& selection = *record->selection;
  SplitPath(selection.path, nullptr);
  JoinPath(selection.path, mask);
  selection.name[0] = '\0';
  return kRedrawAll;
}

// A name the caller can open as a file: not empty, not a directory (ending
// in a separator or a drive's ':'), and without the wildcards of a mask.
bool NamesAFile(const char* name) {
  const size_t length = std::strlen(name);
  if (length == 0) return false;
  const char last = name[length - 1];
  return last != '\\' && last != '/' && last != ':' && std::strpbrk(name, "*?") == nullptr;
}

}  // namespace

FileSelectState& FileSelectModule() {
  return g_fileSelect;
}

void FileSelectInit() {
  g_fileSelect = FileSelectState{};
  SetCurrentMask("*.TEX");
}

void SetCurrentMask(const char* mask) {
  CopyPath(g_fileSelect.currentMask, mask);
}

bool FileSelectDialog(char** name, const char* title) {
  FileSelection selection{};
  bool accepted = false;
  {
    ModalDialog dialog(kFileSelectResource, lang::EditorSet());
    if (!dialog) return false;
    if (title != nullptr) {
      WinSetFrame(dialog.dialog().window, Screen().scheme.normal, Screen().scheme.accent, title,
                  nullptr);
    }
    if (name != nullptr && *name != nullptr) CopyPath(selection.name, *name);
    CopyPath(selection.path, g_fileSelect.currentMask);
    FileSelectRecord record{&selection, 0, kOkButton};
    for (;;) {
      const uint16_t key = dialog.Run(reinterpret_cast<uint8_t*>(&record), MaskRowCallback);
      accepted = key != keys::Esc && record.button == kOkButton;
      // Ok with a directory or a mask in the name field (the mask row empties
      // it) would hand the caller something it cannot load or write: the
      // dialog stays until a file is named or the user cancels.
      if (!accepted || NamesAFile(selection.name)) break;
      Beep();
    }
    FreeFileList(selection.fileList);
    FreeFileList(selection.directoryList);
  }

  bool result = accepted;
  if (accepted) {
    CopyPath(g_fileSelect.currentMask, selection.path);
    if (name != nullptr) {
      host::MemFree(*name);
      *name = static_cast<char*>(host::MemAlloc(std::strlen(selection.name) + 1));
      if (*name != nullptr) {
        std::strcpy(*name, selection.name);
      } else {
        result = false;
      }
    }
  }
  if (accepted && !result) ReportError(kErrorNoMemory);
  return result;
}

}  // namespace ui
