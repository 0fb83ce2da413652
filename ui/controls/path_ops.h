#pragma once
// Operations on DOS path names and directory searches, shared by the file
// selection dialog, the command line, the window commands, the tool command
// lines and saving. Paths use "\" as separator; a drive is a letter and ":".
// Everything works on zero-terminated strings in place, in buffers of
// host::kDosPathSize (139 characters and the terminator) unless said
// otherwise; a result that would not fit is cut at 139 characters.
#include <cstdint>

#include "host/dos.h"

namespace ui {

// Room of the extension SplitExtension hands out: 255 characters.
constexpr std::size_t kExtensionSize = 256;

// What a directory search looks for, in DirectoryEntry::kind.
constexpr uint8_t kFileEntries = 0;
constexpr uint8_t kSubdirectoryEntries = 1;

// One entry found by FindFirstEntry / FindNextEntry.
struct DirectoryEntry {
  uint8_t kind;  // what the search looks for; FindNextEntry goes on with it
  char name[host::kDosPathSize];
};

// Ends a pending directory search.
void PathOpsInit();

// Copies `from` into a path field, cut to the 139 characters it holds.
void CopyPath(char* to, const char* from);

// "A" + the current DOS drive number.
char CurrentDriveLetter();
// Makes drive letter − "A" current; an invalid drive changes nothing.
void SelectDrive(char letter);

// Cuts the last component off `path`: it begins after the last "\", else
// after the first ":", else at the start. It goes to `name` (when given, at
// most 139 characters). The final "\" left on the path is removed too,
// unless it is the root (the path's first character, or the one right after
// the drive's ":"); the result tells whether it was.
bool SplitPath(char* path, char* name);
// Appends "\" unless `directory` is empty or ends in "\" or ":", then `name`.
void JoinPath(char* directory, const char* name);
// True when a "." follows the last "\" (anywhere, when there is no "\").
bool HasExtension(const char* path);
// When the last "." follows the last "\" (or there is no "\"), moves the text
// after it to `extension` (when given, kExtensionSize bytes) and cuts the
// path at the dot; otherwise empties `extension` and leaves the path.
void SplitExtension(char* path, char* extension);
// Appends "." and, when given, the extension.
void AddExtension(char* path, const char* extension);

// The first file (`subdirectories` false) or subdirectory matching the
// pattern (a directory and a mask); true when there is one. A file name
// without extension comes with a "." appended (a subdirectory's does not:
// the host would not find it under that name). Names that would not fit the
// entry are passed over. At the end of the search the result is false and
// the name empty. There is one search for the whole program: a new one ends
// the one before.
bool FindFirstEntry(const char* pattern, bool subdirectories, DirectoryEntry* entry);
// The next entry of the search, of the kind `entry` holds.
bool FindNextEntry(DirectoryEntry* entry);

// Interprets `base` relative to the directory of `path` (which may end in a
// file name or a mask) and replaces `path` by the canonical result: drive,
// full directory and the last component of base, or of path when base names
// a directory. A directory or drive that cannot be entered is passed over;
// when a working directory cannot be read, `path` stays as it was. The
// current drive and directory are the same afterwards as before.
void ResolvePath(char* path, const char* base);

}  // namespace ui
