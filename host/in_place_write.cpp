#include "host/in_place_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host/file_replace.h"
#include "host/file_sync.h"
#include "host/settings_directories.h"

namespace host {
namespace {

// What is kept of a state copy's name: the file's own name, cut so that the
// unique tail still fits a directory entry.
constexpr std::size_t kMostNameKept = 200;

// The old content, on the disk, under a name of its own.
struct OldCopy {
  std::string path;
  bool forBackup = false;  // beside the backup, to take its name once the write is done
};

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return path.substr(slash == std::string::npos ? 0 : slash + 1, kMostNameKept);
}

// A copy in the backup's folder is tried first: it becomes the backup. An
// older backup stays untouched until the write has succeeded.
bool MakeOldCopy(const std::string& target, const struct stat& old, const std::string* backup,
                 OldCopy* copy) {
  if (backup != nullptr) {
    const std::string directory = DirectoryOf(*backup);
    if (CopyUnderFreshName(target, old.st_mode, InDirectory(directory, ".velkrum-"), &copy->path)) {
      if (DirectoryReachedTheDisk(directory)) {
        copy->forBackup = true;
        return true;
      }
      unlink(copy->path.c_str());
    }
  }
  const std::string state = StateDirectory();
  if (state.empty() ||
      !CopyUnderFreshName(target, S_IRUSR | S_IWUSR, InDirectory(state, BaseName(target) + "-"),
                          &copy->path)) {
    return false;
  }
  if (DirectoryReachedTheDisk(state)) return true;
  unlink(copy->path.c_str());
  return false;
}

// Writes the content over the file open as `fd`, from its start, and cuts
// the file where the content ends; true when all of it reached the disk. The
// stream has a descriptor of its own, so whatever it still holds when a
// write fails is gone with it before anything is put back.
bool WriteOver(int fd, FileContentWriter write, const void* context) {
  const int streamFd = dup(fd);
  if (streamFd < 0) return false;
  // An fdopen in "w" mode truncates nothing.
  std::FILE* file = fdopen(streamFd, "wb");
  if (file == nullptr) {
    close(streamFd);
    return false;
  }
  bool ok = write(file, context) && std::fflush(file) == 0;
  const off_t length = ok ? ftello(file) : -1;
  ok = std::fclose(file) == 0 && ok;
  return ok && length >= 0 && ftruncate(fd, length) == 0 && fsync(fd) == 0;
}

// Writes the copy's content back over the file, with the old times, so that
// the file is again what it was, stamp and all.
bool PutBack(int fd, const std::string& copy, const struct stat& old) {
  const int in = open(copy.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  off_t at = 0;
  const bool ok = lseek(fd, 0, SEEK_SET) == 0 && CopyContent(in, fd, &at);
  close(in);
  const struct timespec times[2] = {old.st_atim, old.st_mtim};
  return ok && ftruncate(fd, at) == 0 && fsync(fd) == 0 && futimens(fd, times) == 0;
}

// The file itself, opened for writing: still the regular file the choice
// was made for; -1 otherwise. The open never waits.
int OpenSameFile(const std::string& target, const struct stat& old) {
  const int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat now;
  if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
      now.st_ino != old.st_ino || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool NeedsWriteInPlace(const std::string& target, const struct stat& info) {
  return info.st_nlink > 1 || access(DirectoryOf(target).c_str(), W_OK) != 0;
}

SafeWriteResult WriteInPlace(const std::string& target, const struct stat& old,
                             const std::string* backup, FileContentWriter write,
                             const void* context, std::string* keptCopy) {
  keptCopy->clear();
  const int fd = OpenSameFile(target, old);
  if (fd < 0) return SafeWriteResult::kCannotCreate;
  OldCopy copy;
  if (!MakeOldCopy(target, old, backup, &copy)) {
    close(fd);
    return SafeWriteResult::kCannotCreate;
  }
  if (WriteOver(fd, write, context)) {
    close(fd);
    // When the backup cannot take its name there is none, and the save
    // stands.
    if (copy.forBackup) rename(copy.path.c_str(), backup->c_str());
    unlink(copy.path.c_str());
    return SafeWriteResult::kWritten;
  }
  const bool restored = PutBack(fd, copy.path, old);
  close(fd);
  if (restored) {
    unlink(copy.path.c_str());
  } else {
    *keptCopy = copy.path;
  }
  return SafeWriteResult::kWriteFailed;
}

std::string StateDirectory() {
  const std::string directory = UserFolderHostPath(UserFolder::kState);
  return MakeHostDirectories(directory) ? directory : "";
}

}  // namespace host
