#include "app/settings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/memory.h"
#include "ui/key_names.h"

namespace app {
namespace {

struct BuiltInTool {
  const char* name;
  const char* program;
  const char* options;
  uint16_t hotKey;
  uint16_t flags;
};

// In the names, Alt is written as the character 0xF8 (octal 370) of code page 437.
constexpr BuiltInTool kBuiltInTools[] = {
    {" TeX:             ", "", "", 0, kToolSeparator},
    {" - ~TeX         F7 ", "TEX.EXE", "&lplaing", ui::keys::F7, kToolTeX | kToolAutoSave},
    {" - ~BigTeX     \370F7 ", "BTEX.EXE", "&lplaing", ui::keys::AltF7, kToolTeX | kToolAutoSave},
    {" ~View          F8 ", "DVIDRV.EXE", "dviscr @lj.cnf /o3 /pt /h11.5 /ocr=1 /fl=-1 /fb",
     ui::keys::F8, kToolPreviewer | kToolCloseOnExit},
    {" ~Print         F9 ", "DVIDRV.EXE", "dvihplj @lj.cnf /h12 /om512 /po=prn /fb", ui::keys::F9,
     kToolDviDriver | kToolCloseOnExit},
    {" ---------------- ", "", "", 0, kToolSeparator},
    {" B~ibTeX       \370F8 ", "BIBTEX.EXE", "", ui::keys::AltF8, kToolTeX | kToolAutoSave},
    {" ~MakeIndex    \370F9 ", "MAKEIDX.EXE", "", ui::keys::AltF9, kToolTeX | kToolAutoSave},
    {" ---------------- ", "", "", 0, kToolSeparator},
    {" MF-~Job      \370F10 ", "MFJOB.EXE", "x", ui::keys::AltF10, kToolMfJob},
};
static_assert(std::size(kBuiltInTools) <= kMaxToolEntries);

}  // namespace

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
  SetBuiltInToolTable(settings.tools);
  SetKeyWordDefaults(settings.keyWords);
  SetEditorOptionsDefaults(settings.editor);
}

void ClearPatternTable(PatternTable& table) {
  std::memset(&table, 0, sizeof table);
}

void SetBuiltInToolTable(ToolTable& table) {
  std::memset(&table, 0, sizeof table);
  for (const BuiltInTool& tool : kBuiltInTools) {
    ToolEntry& entry = table.entries[table.count++];
    CopyField(entry.name, kToolNameSize, tool.name);
    CopyField(entry.program, kToolProgramSize, tool.program);
    CopyField(entry.options, kToolOptionsSize, tool.options);
    entry.hotKey = tool.hotKey;
    entry.flags = tool.flags;
  }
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
