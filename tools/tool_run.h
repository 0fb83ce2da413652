#pragma once
// Running a TeX menu entry: its kind's option dialog, the command line, the
// TeX environment, the file's directory for the time of the run, and the
// program runner with the terminal handed over.
#include <cstdint>

#include "host/dos.h"
#include "tools/tool_table.h"

namespace tools {

// Main set resources of the option dialogs.
inline constexpr uint16_t kPrinterOptionsResource = 12;
inline constexpr uint16_t kPreviewerOptionsResource = 13;
inline constexpr uint16_t kMfJobOptionsResource = 14;

// What a run of an entry came to: the runner's result, or kToolNothingRan,
// and the program it looked for (for the command interpreter's "/c" line,
// the one that line names).
inline constexpr int kToolNothingRan = -1000;
struct ToolRunResult {
  int result = kToolNothingRan;
  char program[host::kDosPathSize] = {};
};

// The cursor when the entry is chosen: the current text's DOS name (null:
// the run's file) and line, for the options' %F and %L.
struct ToolCursor {
  const char* text = nullptr;
  uint32_t line = 1;  // from 1
};

// Runs `entry` on `fileName` (the main file, or the current text's file).
// Nothing runs for a separator, an unknown kind, a cancelled option dialog
// or a lack of memory (reported).
ToolRunResult RunToolEntry(const ToolEntry& entry, const char* fileName,
                           const char* environmentFile, uint8_t startupWindow,
                           const ToolCursor& cursor = {});

// The run flags of an entry (see run_program.h), without kRunScreenPrepared.
uint16_t ToolRunFlags(uint16_t entryFlags);

}  // namespace tools
