/*
 * Allocates the settings record and fills it part by part with defaults. The pattern, key word and
 * editor parts are zeroed whole before their fields are set, so the bytes behind a short string
 * are zero too. NewSettings also clears the configuration file name, which SetSettingsDefaults
 * leaves alone.
 */
#include "app/settings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/memory.h"

namespace app {

// `room` must be at least 1, since room − 1 becomes an unsigned size and 0 would lift the limit.
// With a room of 5, "ABCDEF" is stored as "ABCD" and the terminator.
void CopyField(char* field, int room, const char* text) {
  const size_t length = std::min(std::strlen(text), static_cast<size_t>(room - 1));
  std::memcpy(field, text, length);
  field[length] = '\0';
}

Settings* NewSettings() {
  auto* settings = static_cast<Settings*>(host::MemAlloc(sizeof(Settings)));
  if (settings == nullptr) return nullptr;
  std::memset(settings, 0, sizeof(Settings));
  SetSettingsDefaults(*settings);
  return settings;
}

void FreeSettings(Settings* settings) {
  host::MemFree(settings);
}

void SetSettingsDefaults(Settings& settings) {
  ClearPatternTable(settings.patterns);
  tools::SetBuiltInToolTable(settings.tools);
  SetKeyWordDefaults(settings.keyWords);
  SetEditorOptionsDefaults(settings.editor);
}

void ClearPatternTable(PatternTable& table) {
  std::memset(&table, 0, sizeof table);
}

void SetKeyWordDefaults(KeyWordSettings& keyWords) {
  std::memset(&keyWords, 0, sizeof keyWords);
  CopyField(keyWords.scanProgram, kScanProgramSize, "COMMAND.COM");
  CopyField(keyWords.parameters, kScanParametersSize, "/c GREP -l \"%1\" %2 > %3");
  CopyField(keyWords.filesToScan, kScanFilesSize, "*.TEX");
  CopyField(keyWords.resultFile, kResultFileSize, "Velkrum.FND");
  keyWords.showMode = kShowInEditor;
}

void SetEditorOptionsDefaults(EditorOptions& options) {
  std::memset(&options, 0, sizeof options);
  CopyField(options.environmentFile, kOptionsPathSize, "TEXENV.DAT");
  CopyField(options.macroFile, kOptionsPathSize, "MAKROS.DAT");
  CopyField(options.defaultMask, kOptionsPathSize, "*.TEX");
  options.maxRows = kDefaultMaxRows;
  options.wrapColumn = 0;
  options.tabSize = 8;
  options.optionFlags = kMakeBackupCopies;
}

}  // namespace app
