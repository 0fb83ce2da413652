// Opening, deleting and renaming files, and replacing a file safely.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/dos.h"
#include "host/dos_names.h"
#include "host/dos_printer.h"

namespace host {
namespace {

// Links followed at most, as the host itself would before giving up.
constexpr int kMaxLinksFollowed = 40;

bool IsPrinterName(const char* dosPath) {
  return SameNameIgnoringCase(dosPath, "prn");
}

std::string DirectoryOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Where writing to `hostPath` really goes: the file itself, or the end of the
// chain of symbolic links that starts there (which need not exist yet).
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

// Gives a file the owner and group of `old`, or only its group when the user
// may not give files away; true when either worked.
bool KeepOwner(const std::string& hostPath, const struct stat& old) {
  return chown(hostPath.c_str(), old.st_uid, old.st_gid) == 0 ||
         chown(hostPath.c_str(), static_cast<uid_t>(-1), old.st_gid) == 0;
}

// Whether the file's contents are on the disk, so that a crash after the
// rename cannot leave an empty file in the old one's place.
bool ReachedTheDisk(const std::string& hostPath) {
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// The permissions fopen gives a new file.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::FILE* DosOpen(const char* dosPath, const char* mode) {
  if (IsPrinterName(dosPath)) return OpenPrinter(mode);
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return nullptr;
  return std::fopen(hostPath.c_str(), mode);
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

std::FILE* DosCreateReplacement(const char* dosPath, char (&replacementPath)[kDosPathSize]) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return nullptr;
  const std::string directory = DirectoryOf(WriteTarget(hostPath));
  std::string name = (directory == "/" ? "" : directory) + "/.velkrum-XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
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
  const std::string target = WriteTarget(hostPath);
  struct stat old;
  const bool oldExists = stat(target.c_str(), &old) == 0;
  if (oldExists && S_ISDIR(old.st_mode)) {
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
  std::string backup;
  bool backedUp = false;
  if (oldExists && backupPath != nullptr && HostPathOf(backupPath, &backup) && !backup.empty()) {
    unlink(backup.c_str());
    backedUp = rename(target.c_str(), backup.c_str()) == 0;
  }
  if (rename(replacement.c_str(), target.c_str()) == 0) return true;
  if (backedUp) rename(backup.c_str(), target.c_str());
  unlink(replacement.c_str());
  return false;
}

}  // namespace host
