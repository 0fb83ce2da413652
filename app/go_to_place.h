#pragma once
// Going to a place in a file: its text made current (loaded into a new
// window when no window holds it) and the cursor put on a line. The TeX
// error key goes to its errors this way, the command line's +LINE to the
// line of the file after it, and a request from outside (velkrum-en
// --remote, host/remote_requests.h) to the place it names.
#include <cstdint>

#include "app/window_ring.h"
#include "editor/text_buffer.h"
#include "host/dos.h"

namespace app {

// The canonical full DOS name of `name`, relative to the working directory;
// two names are one file when these are the same but for case.
void FullName(const char* name, char (&full)[host::kDosPathSize]);

// Makes the text of `file` (a full name) current, loading it into a new
// window of `capacity` lines when no window holds it. False when it cannot
// be loaded (reported by the load); the window that was current stays so.
bool MakeFileCurrent(WindowRing& ring, const char* file, uint16_t capacity);

// The cursor at `column` (from 0) of `line` (from 1; 0, and any line past
// the end, is the last line), that line in the upper quarter of a window of
// `rows` rows.
void PlaceCursor(editor::EditWindow& text, uint32_t line, uint16_t column, uint16_t rows);

// Acts on every request from outside that waits, in the order they came:
// the current text is then the file of the last one, the cursor on its
// line, which stays where it is on the screen when it was shown already.
// `rows` is the height of the texts' window, `capacity` the lines of a new
// one.
void GoToRequestedPlaces(WindowRing& ring, uint16_t rows, uint16_t capacity);

}  // namespace app
