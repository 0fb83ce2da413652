#pragma once
// The command line: options and the files to open, left to right.
//
//   /N<number>  maximum number of rows of the texts opened after it; 0 or
//               nothing shows "Invalid maximum row number (parameter /N)."
//               and gives 2000
//   /C<file>    reads that configuration file in place of the one read so far
//   <file>      opens a new window with the file; without an extension the
//               name gets the default extension, that of the default mask
//   +<line>[:<column>]
//               puts the cursor of the file named next there (past the
//               last line: on the last line); a line or column that is no
//               number from 1 is reported as ^Q^G reports it
//
// '-' works as '/', option letters in either case, other letters are
// ignored.
#include <cstdint>

#include "app/settings.h"
#include "app/window_ring.h"

namespace app {

inline constexpr uint16_t kBadRowLimitMessage = 25;
inline constexpr uint16_t kOkButtonRow = 20;
inline constexpr int kExtensionRoom = kOptionsPathSize;

// The characters after the last '.' that follows the mask's last '\'; empty
// when they hold '*' or '?'. A mask without such a '.' gets one appended
// (when there is room), so that it is shown and saved that way.
void DefaultExtension(char* mask, char (&extension)[kExtensionRoom]);

// The value of /N: the characters taken from the right, each weighted by
// the next power of ten, a character counting its code minus '0' ('A' and
// above: minus 'A' − 10), in 16 bits; nothing is rejected.
uint16_t RowLimitValue(const char* text);

// Processes the host's arguments (`arguments[0]`, the program, is
// skipped), opening a window for each file argument. Stops at the first
// window that cannot be opened or named, and after a file that did not
// fit into memory.
void ProcessCommandLine(WindowRing& ring, Settings& settings, int count,
                        const char* const* arguments);

}  // namespace app
