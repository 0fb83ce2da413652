#include "app/macro_commands.h"

#include "app/editor_options.h"
#include "app/settings_files.h"
#include "macros/macro_file.h"
#include "macros/macro_management.h"
#include "ui/message_box.h"

namespace app {
namespace {

void HandMacroFileName(const Settings& settings) {
  if (!macros::SetMacroFileName(SettingsFileToRead(settings.editor.macroFile))) {
    ui::ReportError(ui::kErrorNoMemory);
  }
}

}  // namespace

void LoadMacrosAtStartUp(const Settings& settings) {
  HandMacroFileName(settings);
  // Start-up takes what the file gives: a missing file is no macros, and a
  // damaged or too large one the macros before the damage.
  if (macros::MacroFileName() != nullptr) {
    static_cast<void>(macros::LoadMacroFile(macros::MacroFileName()));
  }
}

void SaveMacros(const Settings& settings) {
  const char* target = SettingsFileForWriting(SettingsFileToRead(settings.editor.macroFile));
  if (target == nullptr) {
    ui::ReportError(ui::kErrorCannotCreate);
    return;
  }
  macros::SaveMacrosReporting(target);
}

void EditorOptionsCommand(Settings& settings) {
  if (EditorOptionsDialog(settings.editor)) HandMacroFileName(settings);
}

}  // namespace app
