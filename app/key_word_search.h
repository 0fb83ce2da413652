#pragma once
// The Archives menu's key word search: the Scan files dialog, the scan
// program run over the files with the key word, and its options.
#include <cstdint>

#include "app/key_word_settings.h"

namespace app {

// How the scan program is run: program, command line, environment list
// (null: inherited), run flags; its result is not looked at.
using RunScanProgram = int (*)(const char* program, const char* commandLine,
                               char* const* environment, uint16_t flags);

// The editor stays on the screen while the scan program runs.
inline constexpr uint16_t kScanRunFlags = 0x11;

// Command 768: asks for the key word and the files to scan (for this search
// only), then runs the scan program. 1 when it was run, 0 when cancelled or
// memory was short (reported).
uint8_t SearchForKeyWord(const KeyWordSettings& keyWords, RunScanProgram run);

// Command 1286: the Archives Options dialog; Ok keeps the values, Defaults
// shows the default ones.
void ArchivesOptions(KeyWordSettings& keyWords);

}  // namespace app
