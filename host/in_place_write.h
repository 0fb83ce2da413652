#pragma once
// Writing a file over its own content, for the files a replacement cannot
// stand in for: one with more than one hard link (a replacement would leave
// the other names with the old text) and one in a folder the user may not
// write (no replacement can be made there, though the file may be written).
// Before the first byte goes over the file its old content is kept
// elsewhere, on the disk: in the new backup, when there is to be one and its
// folder takes it, else in the user's state directory until the write is on
// the disk. With neither, nothing is written.
#include <sys/stat.h>

#include <string>

#include "host/dos_safe_write.h"

namespace host {

// Whether the regular file `target` (whose status is `info`) is to be
// written in place rather than replaced.
bool NeedsWriteInPlace(const std::string& target, const struct stat& info);

// Writes `target` over with what `write` writes. `old` is its status when
// the choice was made; `backup`, when not null, the backup to keep. On
// kCannotCreate nothing was written. On kWriteFailed the old content has
// been put back (its size and times too), or, when even that failed,
// `keptCopy` names the file that holds it and is left for the user.
SafeWriteResult WriteInPlace(const std::string& target, const struct stat& old,
                             const std::string* backup, FileContentWriter write,
                             const void* context, std::string* keptCopy);

// $XDG_STATE_HOME/velkrum (an absolute XDG_STATE_HOME only), else
// ~/.local/state/velkrum, made (private to the user) when missing; empty
// when it cannot be had.
std::string StateDirectory();

}  // namespace host
