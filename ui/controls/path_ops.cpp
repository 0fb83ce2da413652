#include "ui/controls/path_ops.h"

#include <cstring>

#include "ui/char_convert.h"

namespace ui {
namespace {

constexpr std::size_t kPathLimit = host::kDosPathSize - 1;

struct PathOpsState {
  // The DOS search record shared by FindFirstEntry and FindNextEntry.
  host::DosFindRecord search;
};
PathOpsState g_pathOps;

// Copies at most `limit` characters and terminates.
void CopyBounded(char* out, const char* text, std::size_t limit) {
  const std::size_t length = strnlen(text, limit);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

// Appends to a path buffer, up to its 139 characters.
void AppendBounded(char* path, const char* text) {
  const std::size_t length = std::strlen(path);
  if (length < kPathLimit) CopyBounded(path + length, text, kPathLimit - length);
}

bool HasDrive(const char* path) {
  const char lower = static_cast<char>(path[0] | 0x20);
  return lower >= 'a' && lower <= 'z' && path[1] == ':';
}

char DriveOf(const char* path) {
  return static_cast<char>(UpperChar(static_cast<unsigned char>(path[0])));
}

void StripDrive(char* path) {
  std::memmove(path, path + 2, std::strlen(path + 2) + 1);
}

// Files are entries without the directory and volume-label attributes,
// subdirectories entries with the first and without the second.
bool IsOfKind(uint8_t attributes, uint8_t kind) {
  if ((attributes & host::kDosVolumeLabel) != 0) return false;
  return ((attributes & host::kDosDirectory) != 0) == (kind == kSubdirectoryEntries);
}

// Hands out the entry the search stands on, or the next one of the kind
// asked for; `found` tells whether the search stands on one.
bool TakeEntryOfKind(bool found, DirectoryEntry* entry) {
  host::DosFindRecord& search = g_pathOps.search;
  for (; found; found = host::DosFindNext(&search)) {
    if (!IsOfKind(search.attributes, entry->kind)) continue;
    // The dot keeps a default extension off a file name later; a directory
    // name is used as it is.
    const bool dotted = entry->kind == kSubdirectoryEntries || HasExtension(search.name);
    if (std::strlen(search.name) + (dotted ? 0 : 1) > kPathLimit) continue;
    std::strcpy(entry->name, search.name);
    if (!dotted) std::strcat(entry->name, ".");
    return true;
  }
  entry->name[0] = '\0';
  return false;
}

// Visits the directories of ResolvePath: from the directory of the path
// (cur) into the target directory and then into `component` when that is a
// directory too (it becomes empty then). Leaves the canonical directory
// reached in `cur` and comes back to the working directory it started in.
// False when a working directory cannot be read.
bool ChangeDirs(char* cur, char* target, char* component) {
  char remembered[host::kDosPathSize];
  if (HasDrive(target)) {
    const char drive = DriveOf(target);
    SelectDrive(drive);
    StripDrive(target);
    if (!host::DosGetCurrentDirectory(remembered)) return false;
    if (HasDrive(cur) && DriveOf(cur) == drive) host::DosChangeDirectory(cur);
  } else {
    if (HasDrive(cur)) {
      SelectDrive(DriveOf(cur));
      StripDrive(cur);
    }
    if (!host::DosGetCurrentDirectory(remembered)) return false;
    host::DosChangeDirectory(cur);
  }
  host::DosChangeDirectory(target);
  if (host::DosChangeDirectory(component)) component[0] = '\0';
  char reached[host::kDosPathSize];
  const bool read = host::DosGetCurrentDirectory(reached);
  if (read) std::strcpy(cur, reached);
  host::DosChangeDirectory(remembered);
  return read;
}

}  // namespace

void PathOpsInit() {
  host::DosFindClose(&g_pathOps.search);
  g_pathOps = PathOpsState{};
}

char CurrentDriveLetter() {
  return static_cast<char>('A' + host::DosCurrentDrive());
}

void SelectDrive(char letter) {
  host::DosSelectDrive(static_cast<uint8_t>(letter - 'A'));
}

bool SplitPath(char* path, char* name) {
  const char* lastSlash = std::strrchr(path, '\\');
  const char* colon = std::strchr(path, ':');
  char* component = lastSlash != nullptr ? path + (lastSlash - path) + 1
                    : colon != nullptr   ? path + (colon - path) + 1
                                         : path;
  if (name != nullptr) CopyBounded(name, component, kPathLimit);
  *component = '\0';
  if (component == path || component[-1] != '\\') return false;
  const std::size_t slash = static_cast<std::size_t>(component - 1 - path);
  const bool isRoot = slash == 0 || (slash == 2 && path[1] == ':');
  if (isRoot) return false;
  component[-1] = '\0';
  return true;
}

void JoinPath(char* directory, const char* name) {
  const std::size_t length = std::strlen(directory);
  if (length > 0 && directory[length - 1] != '\\' && directory[length - 1] != ':') {
    AppendBounded(directory, "\\");
  }
  AppendBounded(directory, name);
}

bool HasExtension(const char* path) {
  const char* lastSlash = std::strrchr(path, '\\');
  return std::strchr(lastSlash != nullptr ? lastSlash : path, '.') != nullptr;
}

void SplitExtension(char* path, char* extension) {
  char* lastSlash = std::strrchr(path, '\\');
  char* dot = std::strrchr(path, '.');
  if (dot == nullptr || (lastSlash != nullptr && dot < lastSlash)) {
    if (extension != nullptr) extension[0] = '\0';
    return;
  }
  if (extension != nullptr) CopyBounded(extension, dot + 1, kExtensionSize - 1);
  *dot = '\0';
}

void AddExtension(char* path, const char* extension) {
  AppendBounded(path, ".");
  if (extension != nullptr) AppendBounded(path, extension);
}

bool FindFirstEntry(const char* pattern, bool subdirectories, DirectoryEntry* entry) {
  entry->kind = subdirectories ? kSubdirectoryEntries : kFileEntries;
  const uint8_t attributes = subdirectories ? host::kDosDirectory : 0;
  return TakeEntryOfKind(host::DosFindFirst(pattern, attributes, &g_pathOps.search), entry);
}

bool FindNextEntry(DirectoryEntry* entry) {
  return TakeEntryOfKind(host::DosFindNext(&g_pathOps.search), entry);
}

void ResolvePath(char* path, const char* base) {
  char original[host::kDosPathSize];
  char cur[host::kDosPathSize];
  char component[host::kDosPathSize];
  char target[host::kDosPathSize];
  char baseComponent[host::kDosPathSize];
  CopyBounded(original, path, kPathLimit);
  CopyBounded(cur, path, kPathLimit);
  SplitPath(cur, component);
  CopyBounded(target, base, kPathLimit);
  SplitPath(target, baseComponent);
  const char drive = CurrentDriveLetter();
  if (ChangeDirs(cur, target, baseComponent)) {
    std::strcpy(path, cur);
    JoinPath(path, baseComponent[0] != '\0' ? baseComponent : component);
  } else {
    std::strcpy(path, original);
  }
  SelectDrive(drive);
}

void CopyPath(char* to, const char* from) {
  size_t length = 0;
  while (length < host::kDosPathSize - 1 && from[length] != '\0') ++length;
  std::memcpy(to, from, length);
  to[length] = '\0';
}

}  // namespace ui
