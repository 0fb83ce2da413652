// Drives, current directories and directory searches.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "host/cp437_utf8.h"
#include "host/dos.h"
#include "host/dos_names.h"

namespace host {
namespace {

// Carries DOS drive, directory and search calls over to POSIX ones, with HostPathOf translating
// the paths that come in. A search lives in the caller's DosFindRecord: DosFindFirst opens the
// directory and stores the mask and wanted attributes, then DosFindNext reads on until an entry
// passes, closing the directory when none is left. Searches and DosGetAttributes both take their
// attributes from EntryAttributes, so the two agree on an entry.
constexpr uint8_t kDriveC = 2;

// The kinds of entry a search finds only when asked for them.
constexpr uint8_t kDosSelectiveAttributes = kDosHidden | kDosSystem | kDosDirectory;

// The type tests form one chain, so read-only is set on regular files only; a directory the user
// cannot write shows as a plain directory. Hidden is added independently: ".profile" gets it, "."
// and ".." do not.
uint8_t AttributesOf(const struct stat& info, std::string_view name, bool writable) {
  uint8_t attributes = 0;
  if (S_ISDIR(info.st_mode)) {
    attributes |= kDosDirectory;
  } else if (!S_ISREG(info.st_mode)) {
    attributes |= kDosSystem;
  } else if (!writable) {
    attributes |= kDosReadOnly;
  }
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kDosHidden;
  return attributes;
}

// The attributes of `name` in the directory `directoryFd` (AT_FDCWD: a path
// of the working directory); false when it does not exist. A symbolic link
// counts as what it points to, a dangling one as a system file.
bool EntryAttributes(int directoryFd, const char* name, std::string_view lastComponent,
                     uint8_t* attributes) {
  struct stat info;
  if (fstatat(directoryFd, name, &info, 0) != 0 &&
      fstatat(directoryFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  const bool writable = faccessat(directoryFd, name, W_OK, AT_EACCESS) == 0;
  *attributes = AttributesOf(info, lastComponent, writable);
  return true;
}

// The attributes of a directory entry as the directory read gives its type,
// without a call per name where that type settles them: a directory, or
// anything but a regular file or a link (a system file). A regular file
// needs the question whether it may be written only when the search asks
// for the read-only bit. False when the type does not settle them (a link,
// or a file system that gives no types): the entry itself is looked at.
bool EntryAttributesFromType(const dirent& entry, std::string_view name, bool readOnlyWanted,
                             uint8_t* attributes) {
  struct stat info {};
  switch (entry.d_type) {
    case DT_DIR:
      info.st_mode = S_IFDIR;
      break;
    case DT_REG:
      if (readOnlyWanted) return false;
      info.st_mode = S_IFREG;
      break;
    case DT_FIFO:
    case DT_CHR:
    case DT_BLK:
    case DT_SOCK:
      info.st_mode = S_IFIFO;
      break;
    default:
      return false;
  }
  *attributes = AttributesOf(info, name, true);
  return true;
}

// The last component of a DOS pattern (the mask) and the rest (the
// directory, drive included).
std::string_view MaskOf(std::string_view pattern) {
  // Scans back to a separator or the drive's colon: "C:*.TEX" gives "*.TEX" and leaves "C:", while
  // a pattern ending in a separator gives an empty mask.
  size_t start = pattern.size();
  while (start > 0 && !IsDosSeparator(pattern[start - 1]) && pattern[start - 1] != ':') --start;
  return pattern.substr(start);
}

// Device and inode together identify a directory, so the root is recognised whatever path led to
// it.
bool IsRoot(int directoryFd) {
  struct stat directory;
  struct stat root;
  return fstat(directoryFd, &directory) == 0 && stat("/", &root) == 0 &&
         directory.st_dev == root.st_dev && directory.st_ino == root.st_ino;
}

}  // namespace

uint8_t DosCurrentDrive() {
  return kDriveC;
}

void DosSelectDrive(uint8_t) {
  // C: is the only drive, and so always current.
}

bool DosGetCurrentDirectory(char (&path)[kDosPathSize]) {
  char hostPath[PATH_MAX];
  if (getcwd(hostPath, sizeof hostPath) == nullptr) return false;
  return DosPathFromHost(hostPath, path, sizeof path);
}

bool DosChangeDirectory(const char* dosPath) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return false;
  return chdir(hostPath.c_str()) == 0;
}

DosDirectoryMark DosMarkCurrentDirectory() {
  DosDirectoryMark mark;
  mark.handle = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return mark;
}

bool DosReturnToMark(DosDirectoryMark& mark) {
  if (mark.handle < 0) return false;
  const bool ok = fchdir(mark.handle) == 0;
  // Closed even when fchdir failed, and reset to -1 so that a second call cannot close a
  // descriptor number reused since.
  close(mark.handle);
  mark.handle = -1;
  return ok;
}

bool DosGetAttributes(const char* dosPath, uint8_t* attributes) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath)) return false;
  if (hostPath.empty()) hostPath = ".";
  const size_t slash = hostPath.rfind('/');
  const std::string_view name = slash == std::string::npos
                                    ? std::string_view(hostPath)
                                    : std::string_view(hostPath).substr(slash + 1);
  return EntryAttributes(AT_FDCWD, hostPath.c_str(), name, attributes);
}

bool DosFindFirst(const char* pattern, uint8_t attributes, DosFindRecord* record) {
  DosFindClose(record);
  const std::string_view whole = pattern;
  const std::string_view mask = MaskOf(whole);
  if (mask.size() >= sizeof record->mask) return false;
  std::string directory;
  if (!HostPathOf(whole.substr(0, whole.size() - mask.size()), &directory)) return false;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  record->directory = dir;
  record->searchAttributes = attributes;
  std::memcpy(record->mask, mask.data(), mask.size());
  record->mask[mask.size()] = '\0';
  // The mask and attributes must be stored by now, since DosFindNext filters the first entry too
  // and ends the search if nothing matches.
  return DosFindNext(record);
}

bool DosFindNext(DosFindRecord* record) {
  DIR* dir = static_cast<DIR*>(record->directory);
  if (dir == nullptr) return false;
  const int fd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = DosNameOfHostName(entry->d_name);
    if (name.size() >= sizeof record->name || !NameMatchesMask(name, record->mask)) continue;
    if ((name == "." || name == "..") && IsRoot(fd)) continue;
    uint8_t attributes;
    const bool readOnlyWanted = (record->searchAttributes & kDosReadOnly) != 0;
    if (!EntryAttributesFromType(*entry, name, readOnlyWanted, &attributes) &&
        !EntryAttributes(fd, entry->d_name, name, &attributes)) {
      continue;
    }
    if ((attributes & kDosSelectiveAttributes & ~record->searchAttributes) != 0) continue;
    record->attributes = attributes;
    std::memcpy(record->name, name.data(), name.size() + 1);
    return true;
  }
  DosFindClose(record);
  return false;
}

void DosFindClose(DosFindRecord* record) {
  if (record->directory == nullptr) return;
  closedir(static_cast<DIR*>(record->directory));
  // Null marks the record as idle, so a repeated close does nothing and DosFindNext returns false.
  record->directory = nullptr;
}

}  // namespace host
