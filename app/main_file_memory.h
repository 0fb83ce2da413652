#pragma once
// The main files chosen with File/Main file, remembered across starts: one
// for each folder, the chosen file's own, and it stands for every text in
// that folder or below it (the nearest such folder wins). They are kept in
// the user's state directory ($XDG_STATE_HOME/velkrum/, else
// ~/.local/state/velkrum/), in a file written safely: a line that names the
// format, then one full DOS name a line. A file damaged in any way is
// ignored as a whole, and so is a remembered main file that no longer
// exists.
#include <cstddef>

#include "host/dos.h"

namespace app {

inline constexpr int kMaxRememberedMainFiles = 100;

// The name of the memory's file, as a DOS name; false when neither
// XDG_STATE_HOME (an absolute one) nor HOME is set.
bool MainFileMemoryName(char (&name)[host::kDosPathSize]);

// The remembered main file for the text named `text` (a full DOS name, or a
// name in the current directory); false when none applies.
bool RememberedMainFile(const char* text, char (&mainFile)[host::kDosPathSize]);

// Remembers `mainFile` (a full DOS name) for its folder, in place of the one
// remembered there. With null, forgets the one for the folder `folderOf`'s
// file lies in. False when the memory could not be written.
bool RememberMainFile(const char* mainFile, const char* folderOf);

}  // namespace app
