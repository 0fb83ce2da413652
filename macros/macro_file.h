#pragma once
// The macro file: three lines per macro, in list order, each line ending in
// CR LF; no header and no end marker.
//   1. the name (at most 40 characters)
//   2. first key, second key and count: "%04x,%04x,%u"
//   3. the keys: a code from 32 to 255 other than '<' as that character,
//      a character the code page lacks as "<U+%04X>" with its code point
//      (a form files written before such characters could be typed never
//      hold), every other code as "<%04x>"
// Loading adds each macro at the front of the list, so a load reverses the
// file's order and the next save writes that reversed order.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "macros/macro_list.h"

namespace macros {

// Keeps a copy of `name` as the module's macro file name (an empty name
// sets none); false, keeping the old name, when the copy cannot be
// allocated.
[[nodiscard]] bool SetMacroFileName(const char* name);
// The module's macro file name, or null when none is set.
const char* MacroFileName();

// kMacroDone, kMacroNoMemory, kMacroFileUnreadable or kMacroFileDamaged.
// Macros whose names exist already are skipped quietly. Reading stops at
// an empty name line or the end of the file; a line that breaks the format
// (a name over 40 characters, a number that is not hexadecimal or decimal,
// a count over 255, keys that do not fill the count exactly, a file that
// ends inside a macro) stops it with kMacroFileDamaged, keeping the macros
// before it, and puts the number of that line (from 1) into `damagedLine`
// when one is given. A failing allocation stops it with kMacroNoMemory
// likewise. A file that did not load whole is marked so for the rest of
// the run (MacroFileLoadedPartly); a whole load or a save takes the mark
// off again.
[[nodiscard]] MacroStatus LoadMacroFile(const char* name, unsigned* damagedLine = nullptr);
// The same reader over bytes in memory; it marks nothing.
[[nodiscard]] MacroStatus LoadMacroBytes(const uint8_t* bytes, std::size_t size,
                                         unsigned* damagedLine = nullptr);

// True when the file `name` (the same file under any case of its name)
// did not load whole in this run: writing the list over it would lose
// the macros after the damage.
bool MacroFileLoadedPartly(const char* name);

// Writes the whole list to an open stream; false when the stream reports
// a write error.
[[nodiscard]] bool WriteMacroList(std::FILE* file);

// kMacroDone, kMacroWriteError or kMacroCannotCreate. The old file is
// replaced only by a completely written new one, so a failed save leaves
// it as it was.
[[nodiscard]] MacroStatus SaveMacroFile(const char* name);

}  // namespace macros
