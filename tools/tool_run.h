#pragma once
// Running a TeX menu entry: its kind's option dialog, the command line, the
// TeX environment, the file's directory for the time of the run, and the
// program runner with the terminal handed over.
#include <cstdint>

#include "tools/tool_table.h"

namespace tools {

// Main set resources of the option dialogs.
inline constexpr uint16_t kPrinterOptionsResource = 12;
inline constexpr uint16_t kPreviewerOptionsResource = 13;
inline constexpr uint16_t kMfJobOptionsResource = 14;

// Runs `entry` on `fileName` (the main file, or the current text's file).
// Nothing runs for a separator, an unknown kind, a cancelled option dialog
// or a lack of memory (reported); the program's own result is not shown.
void RunToolEntry(const ToolEntry& entry, const char* fileName, const char* environmentFile,
                  uint8_t startupWindow);

// The run flags of an entry (see run_program.h), without kRunScreenPrepared.
uint16_t ToolRunFlags(uint16_t entryFlags);

}  // namespace tools
