/*
 * Carries out the commands that start programs or deal with the tool table. An entry's position in
 * that table ties everything together: the pull-down is built from the table, a hot key is turned
 * into kCmdFirstTool plus the position, and RunToolCommand subtracts the base again to find the
 * entry. A TeX run refills loop.texErrors, which NextTexErrorCommand then walks. The commands that
 * need the host's screen select loop.startupWindow and afterwards put back the window that was
 * current.
 */
#include "app/tex_commands.h"

#include <cstring>

#include "app/file_commands.h"
#include "app/main_file.h"
#include "app/settings_files.h"
#include "editor/status_notice.h"
#include "editor/text_file.h"
#include "host/memory.h"
#include "host/pc.h"
#include "tools/environment_list.h"
#include "tools/menu_definition.h"
#include "tools/runner/run_program.h"
#include "tools/tex_menu.h"
#include "tools/tool_outcome.h"
#include "tools/tool_run.h"
#include "ui/controls/path_ops.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace app {
namespace {

constexpr uint8_t kMenuBarItem = 1;
constexpr int kTexPullDownChild = 1 + kTexMenuIndex;  // after the titles

// The TeX Environment dialog's record.
#pragma pack(push, 1)
struct TexEnvironmentRecord {
  editor::EditWindow* text;
  uint8_t button;  // 0 Ok, 1 Cancel
};
#pragma pack(pop)
// The dialog gets the record as raw bytes, so the button must follow the pointer with no padding.
static_assert(sizeof(TexEnvironmentRecord) == sizeof(void*) + 1);
constexpr uint8_t kEnvironmentOk = 0;

// Runs the dialog until it is left; Ok writes a changed text, and a write
// that failed (and was reported) runs it again.
void EditEnvironment(ui::ModalDialog& dialog, editor::EditWindow& text) {
  TexEnvironmentRecord record{&text, kEnvironmentOk};
  while (true) {
    // Reset for each round, since the record still holds what the previous run left in it.
    record.button = kEnvironmentOk;
    const uint16_t key = dialog.Run(reinterpret_cast<uint8_t*>(&record));
    // Esc is tested apart from the button, which may still hold the Ok value set above.
    if (key == ui::keys::Esc || record.button != kEnvironmentOk) return;
    // Ok on an unchanged text writes nothing, so no copy appears in the user's folder.
    if ((text.flags & editor::kModifiedFlag) == 0) return;
    // The installation's copy is never written; its replacement goes to the
    // user's folder, where it is found from then on.
    const char* target = SettingsFileForWriting(text.fileName);
    if (target == nullptr) {
      ui::ReportError(ui::kErrorCannotCreate);
      continue;
    }
    std::strcpy(text.fileName, target);
    const uint8_t result = editor::SaveText(&text);
    if (result == 0) return;
    ui::ReportError(result);
  }
}

// The text saved before a run, shown for the questions about it.
void ShowSavedText(void* context) {
  CommandLoop& loop = *static_cast<CommandLoop*>(context);
  if (loop.mainScreen != nullptr) ShowCurrentText(loop);
}

}  // namespace

void AttachTexMenu(CommandLoop& loop) {
  const ui::ItemSlot menuBar = ui::LocateItem(loop.mainScreen->root, nullptr, kMenuBarItem);
  // The menu bar's node is an array of pointers with the titles first, so pull-down i stands in
  // slot 1 + i. The main screen must exist by now.
  static_cast<void**>(menuBar.node)[kTexPullDownChild] = tools::TexPullDown();
}

void InstallTexMenu(CommandLoop& loop) {
  // Build first: AttachTexMenu stores whatever TexPullDown returns at that moment.
  tools::BuildTexPullDown(loop.settings->tools);
  AttachTexMenu(loop);
}

// Add and remove both read the table as it is at the call, so it must not change between the two;
// the old key of an edited entry would otherwise stay in the set.
void RegisterToolHotKeys(const CommandLoop& loop, bool add) {
  const ToolTable& tools = loop.settings->tools;
  for (int i = 0; i < tools.count && i < kMaxToolEntries; ++i) {
    const uint16_t key = tools.entries[i].hotKey;
    if (key == 0) continue;
    // A code from 0x100 up carries its key in the high byte, a lower one is a character. So 0x4100
    // puts 0x41 into exitKeys, while 0x0041 puts 0x41 into exitChars.
    const bool extended = key >= 0x100;
    ui::KeySet& set = extended ? *ui::KeySets().exitKeys : *ui::KeySets().exitChars;
    const uint8_t member = static_cast<uint8_t>(extended ? key >> 8 : key);
    if (add) {
      ui::KeySetAdd(set, member);
    } else {
      ui::KeySetRemove(set, member);
    }
  }
}

bool ToolCommandForKey(const CommandLoop& loop, uint16_t lastKey, CommandCode* command) {
  const ToolTable& tools = loop.settings->tools;
  for (int i = 0; i < tools.count && i < kMaxToolEntries; ++i) {
    // Entries without a hot key hold 0, so without the first test a `lastKey` of 0 would match
    // them.
    if (tools.entries[i].hotKey != 0 && tools.entries[i].hotKey == lastKey) {
      *command = static_cast<CommandCode>(kCmdFirstTool + i);
      return true;
    }
  }
  return false;
}

// Expects loop.command to be kCmdFirstTool or above; a position past the table's end is ignored.
void RunToolCommand(CommandLoop& loop) {
  const int index = loop.command - kCmdFirstTool;
  if (index >= loop.settings->tools.count) return;
  const ToolEntry& entry = loop.settings->tools.entries[index];
  if ((entry.flags & tools::kToolAutoSave) != 0) {
    SaveModifiedTexts(loop.ring, ShowSavedText, &loop);
    if (loop.mainScreen != nullptr) ShowCurrentText(loop);
  }
  // After the save: a magic comment just written counts.
  char file[host::kDosPathSize];
  ToolFileOf(loop, file);
  editor::EditWindow& text = *CurrentText(loop.ring);
  // The cursor counts lines from 0, the tool is given them from 1: the first line goes out as 1.
  const tools::ToolCursor cursor{text.fileName, text.cursor().line + 1u};
  const tools::ToolRunResult run =
      tools::RunToolEntry(entry, file, SettingsFileToRead(loop.settings->editor.environmentFile),
                          loop.startupWindow, cursor);
  // With nothing run, the earlier error list and the status line stay as they are.
  if (run.result == tools::kToolNothingRan) return;
  // A TeX run leaves the logs whose errors the error key walks.
  const bool texKind = tools::ToolKindOf(entry.flags) == tools::kToolTeX;
  // Reading also sets the list back to its first error. Other tools leave the list alone, so the
  // totals passed on below are then those of the last reading.
  if (texKind) ReadTexErrors(loop.texErrors, file);
  const TexErrorList& found = loop.texErrors;
  const tools::ToolOutcome outcome{entry.name,       run.program,        run.result, texKind,
                                   found.errorTotal, found.warningTotal, found.rerun};
  char line[editor::kStatusNoticeSize];
  tools::ToolOutcomeText(outcome, line, sizeof line);
  editor::ShowStatusNotice(line);
}

void NextTexErrorCommand(CommandLoop& loop) {
  char file[host::kDosPathSize];
  ToolFileOf(loop, file);
  const TexErrorEntry* error =
      GoToNextTexError(loop.texErrors, loop.ring, file, loop.settings->editor.maxRows);
  // Null means that the list was at its end, which has been reported and rewinds it, or that the
  // error's file could not be made current. With two errors, the third call reports the end and
  // the fourth goes to the first again.
  if (error == nullptr) return;
  ShowCurrentText(loop);
  ShowTexError(*error);
}

void OsWindow(CommandLoop& loop) {
  const uint8_t current = ui::WinCurrent();
  ui::WinSelect(loop.startupWindow);
  host::ShowHostScreen(true);
  // Holds the host's screen in view until a key is pressed; the key itself is dropped.
  ui::ReadKey();
  host::ShowHostScreen(false);
  ui::WinSelect(current);
}

void OsShell(CommandLoop& loop) {
  // Only this one result leads to a second try, made with the startup window selected; any other
  // ends the command.
  if (tools::RunProgram("", "", nullptr, 0) != tools::kRunScreenNotPrepared) return;
  const uint8_t current = ui::WinCurrent();
  ui::WinSelect(loop.startupWindow);
  (void)tools::RunProgram("", "", nullptr, tools::kRunScreenPrepared);
  ui::WinSelect(current);
}

void ViewLog(CommandLoop& loop) {
  char name[host::kDosPathSize];
  // Must come before NewWindow, which makes the new, still unnamed text the current one.
  ToolFileOf(loop, name);
  if (!NewWindow(loop.ring, loop.settings->editor.maxRows, false)) return;
  // C:\DOC\PAPER.TEX becomes C:\DOC\PAPER.LOG.
  ui::SplitExtension(name, nullptr);
  ui::AddExtension(name, "LOG");
  editor::EditWindow& log = *CurrentText(loop.ring);
  if (!NameText(log, name)) {
    ui::ReportError(ui::kErrorNoMemory);
    CloseCurrent(loop.ring);
    return;
  }
  // A log that could not be loaded leaves no empty window behind.
  if (LoadByName(log) == 0) CloseCurrent(loop.ring);
}

void TexEnvironment(CommandLoop& loop) {
  editor::EditWindow* text = nullptr;
  {
    ui::ModalDialog dialog(kTexEnvironmentResource);
    if (!dialog) return;
    // The text's name may change when it is saved (see EditEnvironment).
    char name[host::kDosPathSize];
    std::strcpy(name, SettingsFileToRead(loop.settings->editor.environmentFile));
    text = tools::OpenEnvironmentText(name);
    if (text != nullptr) {
      EditEnvironment(dialog, *text);
      // The text's window goes before the dialog, which closes at the end of this block; the text
      // itself is released only after both.
      ui::WinClose(text->windowHandle);
    }
  }
  if (text == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  tools::CloseEnvironmentText(text);
}

void TexOptions(CommandLoop& loop) {
  tools::MenuDefinition(loop.settings->tools);
  // Done however the dialog was left, so that menu and table agree.
  InstallTexMenu(loop);
}

}  // namespace app
