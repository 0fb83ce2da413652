/*
 * Connects the key word commands to the tools that do the work, by passing the program runner to
 * the search and the previewer function to the text selection.
 */
#include "app/key_word_commands.h"

#include "app/key_word_search.h"
#include "app/select_text.h"
#include "app/settings_files.h"
#include "tools/runner/run_program.h"
#include "tools/tool_run.h"

namespace app {

void ViewWithPreviewer(const Settings& settings, const char* name, uint8_t startupWindow) {
  for (int i = 0; i < settings.tools.count; ++i) {
    const tools::ToolEntry& entry = settings.tools.entries[i];
    if (tools::ToolKindOf(entry.flags) == tools::kToolPreviewer) {
      tools::RunToolEntry(entry, name, SettingsFileToRead(settings.editor.environmentFile),
                          startupWindow);
      return;
    }
  }
}

void KeyWordSearchCommand(CommandLoop& loop) {
  // The 1 means the scan was started, not that it succeeded; cancelling or short memory skips the
  // selection.
  if (SearchForKeyWord(loop.settings->keyWords, tools::RunProgram) == 1) SelectTextCommand(loop);
}

void SelectTextCommand(CommandLoop& loop) {
  SelectText(loop.ring, *loop.settings, loop.startupWindow, ViewWithPreviewer);
}

}  // namespace app
