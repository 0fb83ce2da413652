#pragma once
// Writing a whole file so that no failure ever costs the file it replaces,
// in one call: every writer of a file the user keeps (texts, blocks written
// to a file, the configuration, the macro and environment files) goes
// through here.
#include <cstdint>
#include <cstdio>

namespace host {

enum class SafeWriteResult : uint8_t {
  kWritten,
  // Nothing was written: the name is not usable (an invalid drive, a
  // directory that does not exist or may not be written), or it names a
  // file the user may not write, or anything but a regular file (a
  // directory, device, FIFO or socket, also behind a symbolic link), or
  // the old content of a file to be written in place could be kept nowhere.
  kCannotCreate,
  // A write or the close failed (a full disk, the file size limit).
  kWriteFailed,
  // DosWriteNewFile only: the name is taken.
  kNameTaken,
};

// Writes the content into an open byte-mode stream; false when a write
// failed. The stream is not closed by it.
using FileContentWriter = bool (*)(std::FILE* file, const void* context);

// Replaces the file `dosPath` (or creates it) with what `write` writes:
// the content goes to a replacement beside the real file and takes its
// place only when all of it reached the disk. With `backupSuffix` (may be
// null) the old content is kept under the file's host name (its own bytes,
// whatever they are) with the suffix added. On any result but kWritten the
// file on disk, and an older backup, are exactly as they were, and nothing
// is left behind.
// A file with more than one hard link, or in a folder the user may not
// write, is written in place instead, so that every name keeps leading to
// it (host/in_place_write.h): its old content is first kept on the disk,
// in the backup or in the user's state directory, and when it cannot be the
// result is kCannotCreate with nothing written. Should putting the old
// content back after a failed write fail too, DosKeptCopyOfFailedWrite
// says where it is.
[[nodiscard]] SafeWriteResult DosWriteFileSafely(const char* dosPath, FileContentWriter write,
                                                 const void* context, const char* backupSuffix);

// The DOS path of the copy of the old content that the last
// DosWriteFileSafely left for the user, its file being damaged; empty when
// the last write left none.
const char* DosKeptCopyOfFailedWrite();

// Creates `dosPath`, which must not exist, with what `write` writes,
// written as safely: the name appears only with the whole content, and
// never replaces a file that took it meanwhile (kNameTaken). The new file
// is readable and writable by its owner only.
[[nodiscard]] SafeWriteResult DosWriteNewFile(const char* dosPath, FileContentWriter write,
                                              const void* context);

// What tells one state of a file on disk from another: which file the name
// leads to (through symbolic links), its size and its modification time.
struct DosFileStamp {
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;

  friend bool operator==(const DosFileStamp&, const DosFileStamp&) = default;
};
// The stamp of the file `dosPath` names now; one that does not exist (or an
// invalid drive) gives a stamp with `exists` false.
DosFileStamp DosGetFileStamp(const char* dosPath);

}  // namespace host
