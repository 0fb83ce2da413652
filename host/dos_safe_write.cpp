#include "host/dos_safe_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/dos.h"
#include "host/dos_names.h"
#include "host/file_replace.h"
#include "host/file_sync.h"
#include "host/in_place_write.h"
#include "host/unfinished_file.h"

namespace host {
namespace {

// The DOS path of the old content a failed write in place left, or empty.
std::string g_keptCopy;

// Whether `hostPath` may be written over: nothing there yet (a dangling
// symbolic link included: the save creates its target), or a regular file
// the user may write.
bool MayReplace(const std::string& hostPath) {
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode) && access(hostPath.c_str(), W_OK) == 0;
}

// Creates the replacement for `hostPath` and has `write` fill it; its host
// path is in `replacement` when the result is kWritten.
SafeWriteResult WriteReplacement(const std::string& hostPath, FileContentWriter write,
                                 const void* context, std::string* replacement) {
  const int fd = CreateReplacement(hostPath, replacement);
  if (fd < 0) return SafeWriteResult::kCannotCreate;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(replacement->c_str());
    return SafeWriteResult::kCannotCreate;
  }
  NoteUnfinishedFile(*replacement);
  const bool written = write(file, context);
  // The close writes what the stream still holds, and fails when that fails.
  if (std::fclose(file) != 0 || !written) {
    unlink(replacement->c_str());
    return SafeWriteResult::kWriteFailed;
  }
  return SafeWriteResult::kWritten;
}

// Gives the finished replacement the name `target` unless something has it:
// a hard link cannot replace what is there. Where the file system makes no
// hard links, a rename after a last look has to do.
SafeWriteResult PlaceNewFile(const std::string& replacement, const std::string& target) {
  if (!ReachedTheDisk(replacement)) {
    unlink(replacement.c_str());
    return SafeWriteResult::kWriteFailed;
  }
  SafeWriteResult result = SafeWriteResult::kWritten;
  if (link(replacement.c_str(), target.c_str()) != 0) {
    struct stat info;
    if (errno == EEXIST || lstat(target.c_str(), &info) == 0) {
      result = SafeWriteResult::kNameTaken;
    } else if (rename(replacement.c_str(), target.c_str()) != 0) {
      result = SafeWriteResult::kCannotCreate;
    }
  }
  unlink(replacement.c_str());
  return result;
}

}  // namespace

SafeWriteResult DosWriteFileSafely(const char* dosPath, FileContentWriter write,
                                   const void* context, const char* backupSuffix) {
  g_keptCopy.clear();
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty() || !MayReplace(hostPath)) {
    return SafeWriteResult::kCannotCreate;
  }
  const UnfinishedFileScope unfinished;
  const std::string backup = backupSuffix != nullptr ? hostPath + backupSuffix : "";
  const std::string* keptBackup = backupSuffix != nullptr ? &backup : nullptr;
  const std::string target = WriteTarget(hostPath);
  struct stat old;
  if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && NeedsWriteInPlace(target, old)) {
    std::string kept;
    const SafeWriteResult result = WriteInPlace(target, old, keptBackup, write, context, &kept);
    if (!kept.empty()) g_keptCopy = DosFormOf(kept);
    return result;
  }
  std::string replacement;
  const SafeWriteResult written = WriteReplacement(hostPath, write, context, &replacement);
  if (written != SafeWriteResult::kWritten) return written;
  return ReplaceHostFile(replacement, hostPath, keptBackup) ? SafeWriteResult::kWritten
                                                            : SafeWriteResult::kCannotCreate;
}

const char* DosKeptCopyOfFailedWrite() {
  return g_keptCopy.c_str();
}

SafeWriteResult DosWriteNewFile(const char* dosPath, FileContentWriter write, const void* context) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return SafeWriteResult::kCannotCreate;
  struct stat info;
  if (lstat(hostPath.c_str(), &info) == 0) return SafeWriteResult::kNameTaken;
  const UnfinishedFileScope unfinished;
  std::string replacement;
  const SafeWriteResult written = WriteReplacement(hostPath, write, context, &replacement);
  if (written != SafeWriteResult::kWritten) return written;
  return PlaceNewFile(replacement, hostPath);
}

DosFileStamp DosGetFileStamp(const char* dosPath) {
  DosFileStamp stamp;
  std::string hostPath;
  struct stat info;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty() || stat(hostPath.c_str(), &info) != 0) {
    return stamp;
  }
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.inode = static_cast<uint64_t>(info.st_ino);
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace host
