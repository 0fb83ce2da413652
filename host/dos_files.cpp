// Opening, deleting and renaming files, and replacing a file safely.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/dos.h"
#include "host/dos_names.h"
#include "host/dos_printer.h"
#include "host/file_replace.h"
#include "host/file_sync.h"

namespace host {
namespace {

// Links followed at most, as the host itself would before giving up.
constexpr int kMaxLinksFollowed = 40;

bool IsPrinterName(const char* dosPath) {
  return SameNameIgnoringCase(dosPath, "prn");
}

}  // namespace

std::string DirectoryOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string InDirectory(const std::string& directory, const std::string& name) {
  return (directory == "/" ? "" : directory) + "/" + name;
}

std::string WriteTarget(std::string hostPath) {
  for (int i = 0; i < kMaxLinksFollowed; ++i) {
    struct stat info;
    if (lstat(hostPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::string link(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = readlink(hostPath.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) break;
    link.resize(static_cast<size_t>(length));
    hostPath = link[0] == '/' ? link : DirectoryOf(hostPath) + "/" + link;
  }
  return hostPath;
}

bool CopyContent(int in, int out, off_t* copied) {
  char buffer[64 * 1024];
  *copied = 0;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
      *copied += put;
    }
  }
}

bool CopyUnderFreshName(const std::string& source, mode_t mode, const std::string& prefix,
                        std::string* name) {
  const int in = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  *name = prefix + "XXXXXX";
  const int out = mkostemp(name->data(), O_CLOEXEC);
  off_t copied = 0;
  bool ok = out >= 0 && CopyContent(in, out, &copied);
  close(in);
  if (out >= 0) {
    ok = ok && fchmod(out, mode & 07777) == 0 && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    if (!ok) unlink(name->c_str());
  }
  return ok;
}

namespace {

// Gives a file the owner and group of `old`, or only its group when the user
// may not give files away; true when either worked.
bool KeepOwner(const std::string& hostPath, const struct stat& old) {
  return chown(hostPath.c_str(), old.st_uid, old.st_gid) == 0 ||
         chown(hostPath.c_str(), static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The permissions fopen gives a new file.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The open(2) flags of an fopen mode, without truncation: a file is
// truncated only once it is known to be a regular file.
int OpenFlagsOf(const char* mode, bool* truncate) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const bool exclusive = std::strchr(mode, 'x') != nullptr;
  *truncate = mode[0] == 'w';
  switch (mode[0]) {
    case 'r':
      return update ? O_RDWR : O_RDONLY;
    case 'w':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | (exclusive ? O_EXCL : 0);
    case 'a':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return -1;
  }
}

// fopen for regular files only. The open never waits (a FIFO without a
// writer, a device that blocks) and never makes a terminal the controlling
// one; anything but a regular file is closed again untouched.
std::FILE* OpenRegularFile(const std::string& hostPath, const char* mode) {
  bool truncate = false;
  const int flags = OpenFlagsOf(mode, &truncate);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat info;
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  const bool usable = regular && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
                      (!truncate || ftruncate(fd, 0) == 0);
  std::FILE* file = usable ? fdopen(fd, mode) : nullptr;
  if (file == nullptr) {
    close(fd);
    if (!regular) errno = ENXIO;
  }
  return file;
}

// A second hard link to `existing` under a hidden name in `directory` that
// nothing had yet; false when the file system makes none.
bool LinkUnderFreshName(const std::string& existing, const std::string& directory,
                        std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = InDirectory(directory, ".velkrum-backup-") +
            std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(attempt);
    if (link(existing.c_str(), name->c_str()) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// The old file's content under a hidden name beside the backup, ready to
// be renamed to it: a second hard link to the old file where the file system
// allows one, else a copy. The old file itself is not touched, so its name
// names a complete file throughout.
bool PrepareBackup(const std::string& target, const struct stat& old, const std::string& backup,
                   std::string* prepared) {
  const std::string directory = DirectoryOf(backup);
  return LinkUnderFreshName(target, directory, prepared) ||
         CopyUnderFreshName(target, old.st_mode, InDirectory(directory, ".velkrum-"), prepared);
}

}  // namespace

std::FILE* DosOpen(const char* dosPath, const char* mode) {
  if (IsPrinterName(dosPath)) return OpenPrinter(mode);
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return nullptr;
  return OpenRegularFile(hostPath, mode);
}

bool DosDeleteFile(const char* dosPath) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return false;
  return unlink(hostPath.c_str()) == 0;
}

bool DosRenameFile(const char* oldPath, const char* newPath) {
  std::string oldHost;
  std::string newHost;
  if (!HostPathOf(oldPath, &oldHost) || !HostPathOf(newPath, &newHost) || oldHost.empty() ||
      newHost.empty()) {
    return false;
  }
  struct stat info;
  if (lstat(newHost.c_str(), &info) == 0) return false;
  return rename(oldHost.c_str(), newHost.c_str()) == 0;
}

int CreateReplacement(const std::string& hostPath, std::string* name) {
  *name = InDirectory(DirectoryOf(WriteTarget(hostPath)), ".velkrum-XXXXXX");
  return mkostemp(name->data(), O_CLOEXEC);
}

bool ReplaceHostFile(const std::string& replacement, const std::string& hostPath,
                     const std::string* backup) {
  const std::string target = WriteTarget(hostPath);
  struct stat old;
  const bool oldExists = stat(target.c_str(), &old) == 0;
  // A directory, device, FIFO or socket is never replaced by a file.
  if (oldExists && !S_ISREG(old.st_mode)) {
    unlink(replacement.c_str());
    return false;
  }
  if (oldExists) {
    // The owner first: a change of owner may clear the set-id bits.
    KeepOwner(replacement, old);
    chmod(replacement.c_str(), old.st_mode & 07777);
  } else {
    chmod(replacement.c_str(), NewFileMode());
  }
  if (!ReachedTheDisk(replacement)) {
    unlink(replacement.c_str());
    return false;
  }
  std::string preparedBackup;
  const bool backedUp = oldExists && backup != nullptr && !backup->empty() &&
                        PrepareBackup(target, old, *backup, &preparedBackup);
  if (rename(replacement.c_str(), target.c_str()) != 0) {
    if (backedUp) unlink(preparedBackup.c_str());
    unlink(replacement.c_str());
    return false;
  }
  // The new file is in place; an older backup gives way to the old file
  // only now, and when that fails there is no backup but the save stands.
  // (A rename between two links of one file leaves both; the hidden one
  // goes either way.)
  if (backedUp) {
    rename(preparedBackup.c_str(), backup->c_str());
    unlink(preparedBackup.c_str());
  }
  return true;
}

std::FILE* DosCreateReplacement(const char* dosPath, char (&replacementPath)[kDosPathSize]) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return nullptr;
  std::string name;
  const int fd = CreateReplacement(hostPath, &name);
  if (fd < 0) return nullptr;
  std::FILE* file = DosPathFromHost(name.c_str(), replacementPath, sizeof replacementPath)
                        ? fdopen(fd, "wb")
                        : nullptr;
  if (file == nullptr) {
    close(fd);
    unlink(name.c_str());
  }
  return file;
}

bool DosReplaceFile(const char* replacementPath, const char* dosPath, const char* backupPath) {
  std::string replacement;
  std::string hostPath;
  if (!HostPathOf(replacementPath, &replacement) || replacement.empty()) return false;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) {
    unlink(replacement.c_str());
    return false;
  }
  std::string backup;
  const bool backups = backupPath != nullptr && HostPathOf(backupPath, &backup);
  return ReplaceHostFile(replacement, hostPath, backups ? &backup : nullptr);
}

}  // namespace host
