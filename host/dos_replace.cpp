#include "host/dos_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace host {
namespace {

// Symbolic links followed before the chain counts as a loop, as the kernel
// counts them.
constexpr int kMaxLinkHops = 40;
// Fresh names tried before the temporary file counts as impossible.
constexpr int kTempNameAttempts = 100;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool Exists(const std::string& hostPath) {
  struct stat info;
  return lstat(hostPath.c_str(), &info) == 0;
}

std::string MatchIgnoringCase(const std::string& directory, const std::string& component) {
  std::string match;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return match;
  while (const dirent* entry = readdir(dir)) {
    if (SameNameIgnoringCase(entry->d_name, component) &&
        (match.empty() || match > entry->d_name)) {
      match = entry->d_name;
    }
  }
  closedir(dir);
  return match;
}

// The host file a DOS name stands for, found as DosOpen finds it: each
// component as written when it exists, else the entry that matches it
// apart from case (the smallest of several), else as written. False for a
// drive other than C: and for an empty name.
bool HostPath(const char* dosPath, std::string* hostPath) {
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (std::toupper(static_cast<unsigned char>(rest[0])) != 'C') return false;
    rest.remove_prefix(2);
  }
  std::string prefix = !rest.empty() && IsSeparator(rest[0]) ? "/" : "";
  std::string result = prefix;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string component(rest.substr(0, end));
    rest.remove_prefix(end == rest.size() ? end : end + 1);
    if (component.empty()) continue;
    if (component != "." && component != ".." && !Exists(prefix + component)) {
      std::string match = MatchIgnoringCase(prefix, component);
      if (!match.empty()) component = match;
    }
    result = prefix + component;
    prefix = result + "/";
  }
  *hostPath = result;
  return !result.empty();
}

// The directory part of a host path with its final '/', or "" for a name
// in the working directory.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends in (the path itself when it is no
// link). The end need not exist: a new file is made there.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(4096, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return path;
    target.resize(static_cast<size_t>(length));
    path = target[0] == '/' ? target : DirectoryOf(path) + target;
  }
  return path;
}

// The host file that a save of `dosPath` replaces.
bool ReplacedFile(const char* dosPath, std::string* target) {
  std::string hostPath;
  if (!HostPath(dosPath, &hostPath)) return false;
  *target = FollowLinks(hostPath);
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives the existing file `target` the backup name; the caller's save goes
// on whether or not that works. True when the file was moved away rather
// than linked, so that a failed replacement must move it back.
bool MakeBackup(const std::string& target, const std::string& backup) {
  struct stat file;
  struct stat old;
  if (stat(target.c_str(), &file) != 0) return false;
  if (stat(backup.c_str(), &old) == 0 && SameFile(file, old)) return false;
  unlink(backup.c_str());
  // A second name for the old file keeps the file's own name taken until the
  // new content replaces it in one step; where the file system has no hard
  // links the file is renamed instead.
  if (link(target.c_str(), backup.c_str()) == 0) return false;
  return rename(target.c_str(), backup.c_str()) == 0;
}

}  // namespace

std::FILE* DosCreateTempBeside(const char* dosPath, char* tempDosPath) {
  std::string target;
  if (!ReplacedFile(dosPath, &target)) return nullptr;
  struct stat info;
  const bool exists = stat(target.c_str(), &info) == 0;
  if (exists && (!S_ISREG(info.st_mode) || access(target.c_str(), W_OK) != 0)) return nullptr;
  if (!exists && errno != ENOENT) return nullptr;

  const std::string directory = DirectoryOf(target);
  std::random_device random;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, ".VK%06X.TMP", static_cast<unsigned>(random() & 0xFFFFFF));
    const std::string temp = directory + name;
    if (temp.size() >= kDosTempNameSize) return nullptr;
    // Created as any new file would be (the umask applies); an existing
    // file's permission bits are copied before any byte is written.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    std::FILE* file = nullptr;
    if (!exists || fchmod(fd, info.st_mode & 07777) == 0) file = fdopen(fd, "wb");
    if (file == nullptr) {
      close(fd);
      unlink(temp.c_str());
      return nullptr;
    }
    std::memcpy(tempDosPath, temp.c_str(), temp.size() + 1);
    return file;
  }
  return nullptr;
}

bool DosCloseTemp(std::FILE* file) {
  bool ok = std::fflush(file) == 0;
  ok = fsync(fileno(file)) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

bool DosReplaceFile(const char* tempDosPath, const char* dosPath, const char* backupDosPath) {
  std::string temp;
  if (!HostPath(tempDosPath, &temp)) return false;
  std::string target;
  if (!ReplacedFile(dosPath, &target)) {
    unlink(temp.c_str());
    return false;
  }
  std::string backup;
  const bool movedAway =
      backupDosPath != nullptr && HostPath(backupDosPath, &backup) && MakeBackup(target, backup);
  if (rename(temp.c_str(), target.c_str()) != 0) {
    if (movedAway) rename(backup.c_str(), target.c_str());
    unlink(temp.c_str());
    return false;
  }
  return true;
}

void DosDeleteFile(const char* dosPath) {
  std::string hostPath;
  if (HostPath(dosPath, &hostPath)) unlink(hostPath.c_str());
}

void DosLimitFileSize(long bytes) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
  // Without the limit signal a write past the limit fails with EFBIG, as a
  // write to a full disk fails.
  limit.rlim_cur = bytes > 0 ? static_cast<rlim_t>(bytes) : limit.rlim_max;
  std::signal(SIGXFSZ, bytes > 0 ? SIG_IGN : SIG_DFL);
  setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace host
