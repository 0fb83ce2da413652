#pragma once
// Emergency copies: when something outside ends the program (a signal, a
// terminal that hung up), every modified text is written to a new file of
// its own beside its file, so that no typed character is lost; the next
// start that opens such a file says that the copy is there.
//
// The copy of C:\paper\ch1.tex is C:\paper\ch1.tex.save, or, when that name
// is taken, ch1.tex.save.1 to ch1.tex.save.99: a copy never replaces a
// file. An unnamed text ("Noname.TEX") is copied in the working directory
// under that name. Where a copy cannot be made (a directory that may not be
// written, all names taken) it goes to the working directory, then to the
// home directory ($HOME), under the text's own name without its directory.
#include <cstddef>
#include <cstdint>

#include "app/window_ring.h"
#include "host/dos.h"

namespace app {

inline constexpr int kMaxEmergencyCopyNumber = 99;

// The name of copy number `number` (0 to kMaxEmergencyCopyNumber) for the
// file `fileName` in `directory` (null or "": beside the file itself);
// false when it does not fit a path field.
bool EmergencyCopyName(const char* fileName, const char* directory, int number,
                       char (&copyName)[host::kDosPathSize]);

// Writes every modified text of the ring to an emergency copy. Writes
// nothing to the screen and waits for nothing.
void WriteEmergencyCopies(const WindowRing& ring);

// When an emergency copy of `fileName` lies beside it, one line on standard
// error says so (kept for the end of the run when the screen is shown).
void TellAboutEmergencyCopy(const char* fileName);

}  // namespace app
