#include "app/macro_commands.h"

#include <cstring>
#include <string>

#include "app/editor_options.h"
#include "app/settings_files.h"
#include "host/dos.h"
#include "lang/edition.h"
#include "macros/macro_file.h"
#include "macros/macro_key_source.h"
#include "macros/macro_management.h"
#include "ui/char_convert.h"
#include "ui/controls/path_ops.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace app {
namespace {

void HandMacroFileName(const Settings& settings) {
  if (!macros::SetMacroFileName(SettingsFileToRead(settings.editor.macroFile))) {
    ui::ReportError(ui::kErrorNoMemory);
  }
}

// "Macro file damaged at line 7: C:\HOME\ANN\MAKROS.DAT", the folder left
// out when the whole name would not fit a box on the narrowest screen.
void SayWhereTheFileIsDamaged(const char* name, unsigned line) {
  constexpr std::size_t kWidestText = 74;
  char full[host::kDosPathSize] = {};
  std::strncat(full, name, sizeof full - 1);
  ui::ResolvePath(full, ".\\");
  char digits[12];
  std::string text = lang::Texts().macroFileDamaged;
  text += ui::UnsignedToText(line, digits, 10);
  text += ": ";
  const char* slash = std::strrchr(full, '\\');
  text += text.size() + std::strlen(full) <= kWidestText || slash == nullptr ? full : slash + 1;
  if (!ui::PushMemorySource(lang::MacroSet())) {
    ui::Beep();
    return;
  }
  void* buttons = ui::LoadResource(macros::kOkRow);
  const uint8_t answer =
      buttons != nullptr ? ui::MessageBox(text.c_str(), buttons) : ui::kNoMessageBox;
  ui::FreeResource(buttons);
  ui::PopSource();
  if (answer == ui::kNoMessageBox) ui::Beep();
}

// The macro file is written where it was read; the installation's copy is
// replaced in the user's folder.
void SaveMacrosWhereFound(const Settings& settings, macros::MacroSave mode) {
  const char* target = SettingsFileForWriting(SettingsFileToRead(settings.editor.macroFile));
  if (target == nullptr) {
    ui::ReportError(ui::kErrorCannotCreate);
    return;
  }
  macros::SaveMacrosReporting(target, mode);
}

}  // namespace

void LoadMacrosAtStartUp(const Settings& settings) {
  HandMacroFileName(settings);
  // Start-up takes what the file gives: a missing file is no macros, and a
  // damaged or too large one the macros before the damage. A damaged one is
  // named, since from now on it is written back only when the user says so.
  const char* name = macros::MacroFileName();
  if (name == nullptr) return;
  unsigned line = 0;
  if (macros::LoadMacroFile(name, &line) == macros::kMacroFileDamaged) {
    SayWhereTheFileIsDamaged(name, line);
  }
}

void SaveMacros(const Settings& settings) {
  SaveMacrosWhereFound(settings, macros::kSaveAsked);
}

void SaveMacrosAtExit(const Settings& settings) {
  SaveMacrosWhereFound(settings, macros::kSaveAutomatic);
}

void EditorOptionsCommand(Settings& settings) {
  if (EditorOptionsDialog(settings.editor)) HandMacroFileName(settings);
}

}  // namespace app
