#pragma once
// Replacing a file so that a failed write never costs the old one: the new
// content goes to a temporary file in the directory of the file it will
// replace, and only a complete, closed temporary file takes the file's place.
// DOS names as in host/dos.h. A name that is a symbolic link stands for the
// file the link leads to: that file is replaced and the link stays.
#include <cstddef>
#include <cstdio>

namespace host {

// Room for the name DosCreateTempBeside writes, terminator included.
inline constexpr std::size_t kDosTempNameSize = 512;

// Creates a new, empty, hidden file beside the file `dosPath` names (which
// need not exist yet) and opens it for writing without translation. When the
// file exists the new one has its permission bits. Writes the new file's
// DOS name to `tempDosPath` (kDosTempNameSize bytes). Null when the file
// cannot be replaced: it exists but is not a regular file or is not
// writable, its directory is missing or not writable, or the name is too
// long.
std::FILE* DosCreateTempBeside(const char* dosPath, char* tempDosPath);

// Closes a stream opened by DosCreateTempBeside after pushing its content
// to the disk. False when any step failed; the stream is closed either way.
bool DosCloseTemp(std::FILE* file);

// Puts the closed temporary file in the place of `dosPath`. With a
// `backupDosPath` (may be null) an existing file first gets that name,
// replacing any file of that name; the backup is skipped, without failing,
// when it cannot be made or would name the file itself. True when `dosPath`
// holds the new content. On failure the file is as it was and the temporary
// file is gone.
bool DosReplaceFile(const char* tempDosPath, const char* dosPath, const char* backupDosPath);

// Deletes a file; nothing happens when it does not exist.
void DosDeleteFile(const char* dosPath);

// Test control: from now on no file may grow beyond `bytes` bytes (a write
// past it fails as on a full disk); 0 lifts the limit again.
void DosLimitFileSize(long bytes);

}  // namespace host
