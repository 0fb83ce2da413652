#include "host/dos_safe_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/dos.h"
#include "host/dos_names.h"
#include "host/file_sync.h"
#include "host/unfinished_file.h"

namespace host {
namespace {

// Whether `hostPath` may be written over: nothing there yet (a dangling
// symbolic link included: the save creates its target), or a regular file
// the user may write.
bool MayReplace(const std::string& hostPath) {
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode) && access(hostPath.c_str(), W_OK) == 0;
}

// Creates the replacement and has `write` fill it; its DOS name is in
// `replacementPath` when the result is kWritten.
SafeWriteResult WriteReplacement(const char* dosPath, FileContentWriter write,
                                 const void* context, char (&replacementPath)[kDosPathSize]) {
  std::FILE* file = DosCreateReplacement(dosPath, replacementPath);
  if (file == nullptr) return SafeWriteResult::kCannotCreate;
  std::string hostReplacement;
  if (HostPathOf(replacementPath, &hostReplacement)) NoteUnfinishedFile(hostReplacement);
  const bool written = write(file, context);
  // The close writes what the stream still holds, and fails when that fails.
  if (std::fclose(file) != 0 || !written) {
    DosDeleteFile(replacementPath);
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
                                   const void* context, const char* backupPath) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty() || !MayReplace(hostPath)) {
    return SafeWriteResult::kCannotCreate;
  }
  const UnfinishedFileScope unfinished;
  char replacementPath[kDosPathSize];
  const SafeWriteResult written = WriteReplacement(dosPath, write, context, replacementPath);
  if (written != SafeWriteResult::kWritten) return written;
  return DosReplaceFile(replacementPath, dosPath, backupPath) ? SafeWriteResult::kWritten
                                                              : SafeWriteResult::kCannotCreate;
}

SafeWriteResult DosWriteNewFile(const char* dosPath, FileContentWriter write,
                                const void* context) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return SafeWriteResult::kCannotCreate;
  struct stat info;
  if (lstat(hostPath.c_str(), &info) == 0) return SafeWriteResult::kNameTaken;
  const UnfinishedFileScope unfinished;
  char replacementPath[kDosPathSize];
  const SafeWriteResult written = WriteReplacement(dosPath, write, context, replacementPath);
  if (written != SafeWriteResult::kWritten) return written;
  std::string replacement;
  if (!HostPathOf(replacementPath, &replacement) || replacement.empty()) {
    DosDeleteFile(replacementPath);
    return SafeWriteResult::kCannotCreate;
  }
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
