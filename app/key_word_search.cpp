/*
 * Runs the two key word dialogs on packed records that are handed to the dialog code as raw bytes.
 * The search fills its record from the settings, builds a command line from the answers and passes
 * it to the runner it was given. The options dialog edits a copy that replaces the settings on Ok.
 */
#include "app/key_word_search.h"

#include <cstring>

#include "app/options_dialog.h"
#include "app/scan_command_line.h"
#include "app/settings.h"
#include "host/memory.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"

namespace app {
namespace {

constexpr uint16_t kScanFilesResource = 4;
constexpr uint16_t kArchivesOptionsResource = 16;
constexpr int kKeyWordSize = 41;  // 40 characters and the terminator

enum ScanButton : uint8_t { kScanOk = 0, kScanCancel = 1 };

#pragma pack(push, 1)
struct ScanFilesRecord {
  char keyWord[kKeyWordSize];
  char files[kScanFilesSize];
  uint8_t button;
};
struct ArchivesOptionsRecord {
  KeyWordSettings keyWords;
  uint8_t button;
};
#pragma pack(pop)

}  // namespace

uint8_t SearchForKeyWord(const KeyWordSettings& keyWords, RunScanProgram run) {
  ScanFilesRecord record{};
  // The dialog edits this copy, so files typed for one search leave the settings as they were.
  CopyField(record.files, kScanFilesSize, keyWords.filesToScan);
  record.button = kScanOk;
  const uint16_t key = ui::RunModalDialog(kScanFilesResource, reinterpret_cast<uint8_t*>(&record));
  // The button is preset to Ok, so Esc is also checked by its key.
  if (key == ui::keys::Esc || record.button != kScanOk) return 0;
  char* commandLine =
      BuildScanCommandLine(keyWords.parameters, record.keyWord, record.files, keyWords.resultFile);
  if (commandLine == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return 0;
  }
  run(keyWords.scanProgram, commandLine, nullptr, kScanRunFlags);
  // The command line belongs to this function and must outlive the run.
  host::MemFree(commandLine);
  return 1;
}

void ArchivesOptions(KeyWordSettings& keyWords) {
  ArchivesOptionsRecord record{};
  record.keyWords = keyWords;
  if (RunOptionsDialog(kArchivesOptionsResource, record,
                       [](ArchivesOptionsRecord& copy) { SetKeyWordDefaults(copy.keyWords); })) {
    keyWords = record.keyWords;
  }
}

}  // namespace app
