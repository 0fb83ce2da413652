#pragma once
// The errors and warnings of the last TeX run, and the key that goes from
// one error to the next. The list comes from the log TeX wrote for the file
// it ran on (that file's name with ".LOG", found in any case), and from
// BibTeX's and MakeIndex's transcripts beside it (".BLG", ".ILG"), and is
// read when a TeX tool run ends; until one has, the first press of the key reads the log of the
// main file (or of the current text), so the errors of a run made before
// the program started can be walked too.
//
// Going to an error makes its file current (loaded into a new window when
// no window holds it), puts the cursor at the start of its line with that
// line in the upper quarter of the window, and shows the message in a box
// that the line stays visible above. After the last error the key beeps and
// the next press starts again from the first; a list without errors beeps.
// Both times a box says that there are no more errors, so that an Enter
// typed from habit closes it rather than going into the text.
#include <cstddef>
#include <cstdint>

#include "app/window_ring.h"
#include "host/dos.h"

namespace app {

// TeX itself gives up after 100 errors in a paragraph; further ones are
// not kept.
inline constexpr int kMaxTexErrors = 100;
// A long document has many boxes; those past this many are counted only.
inline constexpr int kMaxTexWarnings = 200;
inline constexpr std::size_t kTexErrorMessageSize = 80;

struct TexErrorEntry {
  char file[host::kDosPathSize];       // full DOS name; empty when the log names none that fits
  uint16_t line;                       // 1-based; 0 when the log gives none: the file's end
  char message[kTexErrorMessageSize];  // code page 437
};

struct TexErrorList {
  TexErrorEntry entries[kMaxTexErrors];
  uint8_t count;
  uint8_t next;  // the entry the key goes to; count: past the last
  bool read;     // read from a log since the program started
  TexErrorEntry warnings[kMaxTexWarnings];
  uint8_t warningCount;
  // All the logs hold, kept or not.
  uint32_t errorTotal;
  uint32_t warningTotal;
  bool rerun;  // a warning asks for another run
};

// Reads the errors and warnings of the logs written for `texFile` (a DOS
// name, as a tool run was given it). A missing log, or one without errors,
// leaves the list empty. The walk starts again at the first error.
void ReadTexErrors(TexErrorList& list, const char* texFile);

// The error key: goes to the next error (see above) and returns it, for the
// caller to show the screen and then ShowTexError; null after a beep, and
// when the error's file could not be loaded (that was reported).
// `mainFile` may be null; new windows get `capacity` lines.
const TexErrorEntry* GoToNextTexError(TexErrorList& list, WindowRing& ring, const char* mainFile,
                                      uint16_t capacity);

// Goes to the place of `entry` as the error key does; false when its file
// could not be loaded (reported).
bool GoToTexEntry(const TexErrorEntry& entry, WindowRing& ring, uint16_t capacity);

// The message as "chap.tex:2: Undefined control sequence." with the Ok
// button; a beep when the box cannot be shown.
void ShowTexError(const TexErrorEntry& entry);

}  // namespace app
