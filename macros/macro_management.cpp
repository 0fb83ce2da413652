#include "macros/macro_management.h"

#include <cstring>
#include <initializer_list>

#include "host/memory.h"
#include "lang/edition.h"
#include "macros/macro_file.h"
#include "macros/macro_key_source.h"
#include "macros/macro_module.h"
#include "ui/controls/file_select.h"
#include "ui/controls/list_box.h"
#include "ui/dialog.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace macros {
namespace {

constexpr uint16_t kManagementResource = 0;
constexpr uint16_t kEmptyManagementResource = 1;
constexpr uint16_t kDefinitionResource = 2;

// Typed in any field of the definition dialog, these end its run; the next
// key read is then taken as a trigger key.
constexpr uint8_t kCaptureFirstKey = ui::keys::CtrlA;
constexpr uint8_t kCaptureSecondKey = ui::keys::CtrlB;
constexpr uint8_t kMouseLeftPressScan = ui::keys::MouseLeftPress >> 8;

enum DefinitionButton : uint8_t { kDefinitionOk = 0, kDefinitionCancel = 1 };

enum ManagementButton : uint8_t {
  kButtonOk = 0,  // "Cancel" in the dialog without macros
  kButtonRecord = 1,
  kButtonActivate = 2,
  kButtonChange = 3,
  kButtonDelete = 4,
  kButtonLoad = 5,
  kButtonSave = 6,
  kButtonSaveAs = 7,
};
// The dialog without macros numbers its buttons Cancel, Record, Load.
constexpr uint8_t kEmptyDialogLoad = 2;

#pragma pack(push, 1)
struct DefinitionRecord {
  char name[kMacroNameSize];
  uint16_t firstKey;
  uint16_t secondKey;
  uint8_t button;
};
struct ManagementRecord {
  uint8_t button;
  void** list;
  uint16_t selected;
};
#pragma pack(pop)

// The list box header of the macro list: a list at column 4, row 1, its
// scroll bar at column 44, one column of 5 rows, 40 characters wide; a
// click only selects.
constexpr ui::ListHeader kMacroListHeader = {0, {0, 0}, 4, 1, 44, 1, 5, 40, {0, 0}};

bool InList(const Macro* wanted) {
  for (const Macro* macro = Module().list; macro != nullptr; macro = macro->next) {
    if (macro == wanted) return true;
  }
  return false;
}

bool NameAcceptable(const DefinitionRecord& record, const Macro& macro) {
  if (record.name[0] == '\0') return false;
  const Macro* owner = FindMacro(record.name, {}).macro;
  if (owner == nullptr || owner == &macro) return true;
  return !InList(&macro) && owner->trigger == TriggerPair{record.firstKey, record.secondKey};
}

// Shows the definition dialog until the user leaves it: true for Ok.
bool RunDefinition(ui::Dialog& dialog, DefinitionRecord& record, const Macro& macro) {
  for (;;) {
    record.button = kDefinitionOk;
    const uint16_t key = ui::DialogRun(&dialog, reinterpret_cast<uint8_t*>(&record), nullptr);
    if (key == kCaptureFirstKey) {
      record.firstKey = ui::ReadKey();
    } else if (key == kCaptureSecondKey) {
      record.secondKey = ui::ReadKey();
    } else if (key == ui::keys::Esc || record.button != kDefinitionOk) {
      return false;
    } else if (NameAcceptable(record, macro)) {
      return true;
    } else {
      ui::Beep();
    }
  }
}

// The file selection on the module's macro file name; true when a file
// was accepted.
bool ChooseMacroFile() {
  return ui::FileSelectDialog(&Module().fileName, nullptr);
}

void ReportLoad(MacroStatus status) {
  if (status == kMacroNoMemory) ui::ReportError(ui::kErrorNoMemory);
  if (status == kMacroFileUnreadable) ui::ReportError(ui::kErrorFileNotFound);
  // The set has no message for it; the macros before the damage are loaded.
  if (status == kMacroFileDamaged) ui::Beep();
}

// A file that did not load whole is written over only when the user says
// so (No comes first), and never by an automatic save.
bool MayWriteOver(const char* name, MacroSave save) {
  if (!MacroFileLoadedPartly(name)) return true;
  if (save == kSaveAutomatic) return false;
  void* buttons = ui::LoadResource(kNoYesRow);
  const uint8_t answer = buttons != nullptr
                             ? ui::MessageBox(lang::Texts().macroFileOverwrite, buttons)
                             : ui::kNoMessageBox;
  ui::FreeResource(buttons);
  if (answer == ui::kNoMessageBox) ui::Beep();
  return answer == 1;
}

bool ReportSave(MacroStatus status) {
  if (status == kMacroWriteError) ui::ReportError(ui::kErrorDiskFull);
  if (status == kMacroCannotCreate) ui::ReportError(ui::kErrorCannotCreate);
  return status == kMacroDone;
}

// With the macro set on top: the module's name, else the set's default
// name from now on.
void EnsureMacroFileName() {
  if (MacroFileName() != nullptr) return;
  char* text = static_cast<char*>(ui::LoadResource(kDefaultFileNameText));
  if (text != nullptr && !SetMacroFileName(text)) ui::ReportError(ui::kErrorNoMemory);
  ui::FreeResource(text);
}

// The list node of the management dialog: the header, then each macro's
// record, whose first field is its name. Null when memory is short.
void** BuildMacroList(ui::ListHeader& header) {
  const int count = MacroCount();
  auto** node = static_cast<void**>(host::MemAlloc((count + 1) * sizeof(void*)));
  if (node == nullptr) return nullptr;
  header = kMacroListHeader;
  header.count[0] = static_cast<uint8_t>(count >> 8);
  header.count[1] = static_cast<uint8_t>(count);
  node[0] = &header;
  int i = 1;
  for (Macro* macro = Module().list; macro != nullptr; macro = macro->next) node[i++] = macro->name;
  return node;
}

// Runs the fitting management dialog; the chosen button (kButtonOk for Esc
// or a dialog that could not be shown) and the selected macro.
ManagementButton RunManagementDialog(Macro*& selected) {
  const bool anyMacro = Module().list != nullptr;
  ui::ListHeader header;
  ManagementRecord record{kButtonOk, nullptr, 0};
  if (anyMacro && (record.list = BuildMacroList(header)) == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return kButtonOk;
  }
  // Opened from inside another dialog's run, the exit keys hold the left
  // press; a click beside the controls must not end this dialog.
  ui::KeySet& exitKeys = *ui::KeySets().exitKeys;
  const bool pressWasExit = ui::KeySetHas(exitKeys, kMouseLeftPressScan);
  ui::KeySetRemove(exitKeys, kMouseLeftPressScan);
  const uint16_t key = ui::RunModalDialog(anyMacro ? kManagementResource : kEmptyManagementResource,
                                          reinterpret_cast<uint8_t*>(&record));
  if (pressWasExit) ui::KeySetAdd(exitKeys, kMouseLeftPressScan);
  host::MemFree(record.list);

  if (key == ui::keys::Esc) return kButtonOk;
  if (!anyMacro) {
    return record.button == kEmptyDialogLoad ? kButtonLoad : ManagementButton(record.button);
  }
  selected = NthMacro(record.selected);
  return selected != nullptr ? ManagementButton(record.button) : kButtonOk;
}

}  // namespace

bool EditMacroDefinition(Macro& macro) {
  DefinitionRecord record{};
  std::memcpy(record.name, macro.name, sizeof record.name);
  record.firstKey = macro.trigger.first;
  record.secondKey = macro.trigger.second;

  ui::KeySetState& sets = ui::KeySets();
  const uint8_t exitCharsLow = sets.exitChars->bits[0];
  const uint8_t allowedLow = sets.allowedChars->bits[0];
  for (uint8_t key : {kCaptureFirstKey, kCaptureSecondKey}) {
    ui::KeySetAdd(*sets.exitChars, key);
    ui::KeySetRemove(*sets.allowedChars, key);
  }
  bool confirmed = false;
  {
    ui::ModalDialog dialog(kDefinitionResource);
    if (dialog) confirmed = RunDefinition(dialog.dialog(), record, macro);
  }
  sets.exitChars->bits[0] = exitCharsLow;
  sets.allowedChars->bits[0] = allowedLow;

  if (confirmed) {
    std::memcpy(macro.name, record.name, sizeof macro.name);
    macro.trigger = {record.firstKey, record.secondKey};
  }
  return confirmed;
}

void RecordNewMacro() {
  Macro draft{};
  if (!EditMacroDefinition(draft)) return;
  if (MacroExists(nullptr, draft.trigger)) {
    if (ui::MessageBoxRes(kMacroExistsText, kNoYesRow) == 0) return;
    DeleteMacro(nullptr, draft.trigger);
  }
  StartRecording(draft.name, draft.trigger);
}

void MacroManagement() {
  EnsureMacroFileName();
  Macro* selected = nullptr;
  switch (RunManagementDialog(selected)) {
    case kButtonOk:
      break;
    case kButtonRecord:
      RecordNewMacro();
      break;
    case kButtonActivate:
      StartMacro(selected->name, {});
      break;
    case kButtonChange:
      EditMacroDefinition(*selected);
      break;
    case kButtonDelete:
      if (DeleteMacro(selected->name, {}) == kMacroDone &&
          ui::MessageBoxRes(kMacroDeletedText, kOkRow) == ui::kNoMessageBox) {
        ui::Beep();
      }
      break;
    case kButtonLoad:
      if (ChooseMacroFile()) ReportLoad(LoadMacroFile(MacroFileName()));
      break;
    case kButtonSave:
      if (MacroFileName() != nullptr && MayWriteOver(MacroFileName(), kSaveAsked)) {
        ReportSave(SaveMacroFile(MacroFileName()));
      }
      break;
    case kButtonSaveAs:
      if (ChooseMacroFile() && MayWriteOver(MacroFileName(), kSaveAsked)) {
        ReportSave(SaveMacroFile(MacroFileName()));
      }
      break;
  }
}

bool SaveMacrosReporting(const char* name, MacroSave save) {
  if (!ui::PushMemorySource(lang::MacroSet())) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  if (name[0] == '\0') {
    EnsureMacroFileName();
    name = MacroFileName();
  }
  const bool saved = name != nullptr && MayWriteOver(name, save) && ReportSave(SaveMacroFile(name));
  ui::PopSource();
  return saved;
}

}  // namespace macros
