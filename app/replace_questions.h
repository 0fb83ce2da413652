#pragma once
// What a text tells the user about the file it came from: that a load did
// not take the whole file, and, before a save replaces that file, that the
// file on disk is not what the text was made from.
#include <cstdint>

#include "editor/text_buffer.h"
#include "host/dos_safe_write.h"

namespace app {

// Main set resources: the message after a load that did not take the whole
// file, the one about a file another program changed, and the buttons of
// the questions asked with them before a save.
inline constexpr uint16_t kPartialLoadMessage = 27;
inline constexpr uint16_t kKeepOrSaveRow = 28;
inline constexpr uint16_t kChangedOnDiskMessage = 29;

enum SaveAnswer : uint8_t {
  kAnswerKeepFile = 0,  // the first button, also Esc and Enter
  kAnswerSaveAnyway = 1,
};

// After LoadText gave `loadResult`: a load that kept less than the file
// while reporting no error of its own says so (the message box beeps when
// the resource set has no such message).
void TellAboutPartialLoad(const editor::EditWindow& text, uint8_t loadResult);

// Before a save writes the text over `onDisk`, the file now under its
// name: when that file holds more than a partial load took, or another
// program changed it since the text's last load or save, the user is asked.
// True to write; false keeps the file (Esc, the first button, or a question
// that cannot be shown).
bool MayReplaceFile(const editor::EditWindow& text, const host::DosFileStamp& onDisk);

// Whether two stamps are of the same file (which may have changed).
bool SameFile(const host::DosFileStamp& a, const host::DosFileStamp& b);

}  // namespace app
