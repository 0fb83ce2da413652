#pragma once
// Settings: everything the program keeps from one run to the next, in one
// record allocated at start-up and kept for the whole run. The configuration
// file (config_file.h) stores it; the option dialogs and the Pattern
// commands change it.
#include <cstdint>

#include "app/key_word_settings.h"
#include "app/pattern_table.h"
#include "tools/tool_table.h"

namespace app {

using tools::kMaxToolEntries;
using tools::kToolNameSize;
using tools::kToolOptionsSize;
using tools::kToolProgramSize;
using tools::ToolEntry;
using tools::ToolTable;

inline constexpr int kOptionsPathSize = 140;  // 139 characters and the terminator
inline constexpr uint16_t kDefaultMaxRows = 2000;

// EditorOptions::optionFlags; bits 6 and 7 have no meaning. Bit 5 is set
// to turn the colours of TeX sources off, so that a file written before it
// had a meaning, and the default file, keep them on.
inline constexpr uint8_t kAutoSaveOptions = 0x01;      // write the configuration file at exit
inline constexpr uint8_t kAutoSaveMacros = 0x02;       // write the macro file at exit
inline constexpr uint8_t kPatternsInNewWindow = 0x04;  // Pattern/select opens a new window first
inline constexpr uint8_t kMakeBackupCopies = 0x08;
inline constexpr uint8_t kAllowControlChars = 0x10;
inline constexpr uint8_t kNoTexColours = 0x20;

#pragma pack(push, 1)
struct EditorOptions {
  char environmentFile[kOptionsPathSize];  // the TeX environment of the tools
  char macroFile[kOptionsPathSize];
  // The file selection dialog's mask; its extension is the default
  // extension of file names on the command line.
  char defaultMask[kOptionsPathSize];
  uint16_t maxRows;     // capacity of every text window opened from now on
  uint16_t wrapColumn;  // 0: no word wrap
  uint8_t tabSize;
  uint8_t optionFlags;
};
static_assert(sizeof(EditorOptions) == 3 * 140 + 2 + 2 + 1 + 1);

struct Settings {
  char configFileName[kOptionsPathSize];  // the file read, and the one Save options writes
  PatternTable patterns;
  ToolTable tools;
  KeyWordSettings keyWords;
  EditorOptions editor;
};
#pragma pack(pop)
static_assert(sizeof(Settings) == 140 + sizeof(PatternTable) + sizeof(ToolTable) +
                                      sizeof(KeyWordSettings) + sizeof(EditorOptions));

// The one Settings record, with its defaults and an empty configuration file
// name; null when memory is short.
[[nodiscard]] Settings* NewSettings();
void FreeSettings(Settings* settings);

// No patterns, the built-in tool table, the key word and editor defaults.
// The configuration file name stays.
void SetSettingsDefaults(Settings& settings);

// Count, names and paths all zero.
void ClearPatternTable(PatternTable& table);
// "COMMAND.COM", "/c GREP -l \"%1\" %2 > %3", "*.TEX", "Velkrum.FND", shown
// in the editor.
void SetKeyWordDefaults(KeyWordSettings& keyWords);
// "TEXENV.DAT", "MAKROS.DAT", "*.TEX", 2000 rows, no wrap, tab size 8,
// backup copies only.
void SetEditorOptionsDefaults(EditorOptions& options);

// Copies `text` into a field of `room` bytes, cut to room − 1 characters.
void CopyField(char* field, int room, const char* text);

}  // namespace app
