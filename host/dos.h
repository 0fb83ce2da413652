#pragma once
// DOS services on the host file system.
//
// Drive C: is the host root "/" and a path without a drive is on C:; the
// current directory of C: is the process's working directory. Every other
// drive is invalid. '\' and '/' both separate components on the way in; the
// paths these services build use '\'. A component that does not exist as
// written is matched against its directory without regard to case (of
// several such entries the smallest in byte order), so REPORT.TEX opens
// report.tex; a new file gets the name as given.
//
// Host names are UTF-8 and DOS names code page 437: a name's code page
// characters are its UTF-8 characters, and a host name with characters the
// code page lacks is seen with stand-ins (host/cp437_utf8.h) through which
// it is still found. A trailing dot is no extension: "README." is the host
// file README.
//
// Text and byte modes are the same for files: what a DOS C run-time
// translates in text mode is left to the reader and writer of each format.
// The printer is the exception (DosOpen).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace host {

// A DOS path field: 139 characters and the terminator.
constexpr std::size_t kDosPathSize = 140;

// File attributes, as find first / find next and function 43h report them.
constexpr uint8_t kDosReadOnly = 0x01;     // a file the user cannot write
constexpr uint8_t kDosHidden = 0x02;       // a name beginning with "."
constexpr uint8_t kDosSystem = 0x04;       // neither a regular file nor a directory
constexpr uint8_t kDosVolumeLabel = 0x08;  // never set: the host has no labels
constexpr uint8_t kDosDirectory = 0x10;

// Forgets the converted environment strings and the directory listings
// kept for matching names without regard to case.
void DosInit();

// --- Drives and directories -------------------------------------------------
// Function 19h: the current drive, 0 = A. Always 2 (C:).
uint8_t DosCurrentDrive();
// Function 0Eh: makes drive n (0 = A) current; an invalid drive changes nothing.
void DosSelectDrive(uint8_t drive);
// The current directory of the current drive in full DOS form ("C:\",
// "C:\home\ann"). False when that form does not fit a path field (more than
// 139 characters) or the host cannot tell its working directory.
bool DosGetCurrentDirectory(char (&path)[kDosPathSize]);
// Function 3Bh: changes the current directory of the path's drive. False,
// changing nothing, for an empty path, an invalid drive or a path that is
// not a directory.
bool DosChangeDirectory(const char* dosPath);

// The working directory, held open so that the program can go back to it
// even when it was renamed or removed meanwhile (a removed one then refuses
// new files, which is right: nothing lands in another directory instead).
struct DosDirectoryMark {
  int handle = -1;  // -1: the directory could not be held
};
DosDirectoryMark DosMarkCurrentDirectory();
// Makes the marked directory current again and releases the mark; false
// when there was none or it cannot be entered.
bool DosReturnToMark(DosDirectoryMark& mark);

// --- Files -------------------------------------------------------------------
// Opens a file by its DOS name with an fopen mode. Null for an invalid drive
// or when the file cannot be opened. Only regular files are opened: a
// directory, device, FIFO or socket gives null, at once (the open never
// waits), and is left untouched ("w" truncates regular files only). Every
// stream is closed with fclose.
//
// "prn" (in any case, without directory or extension) is the printer: for
// writing only, a pipe to `lpr` found along the host PATH, null when there is
// none. In text mode (no 'b' in the mode) every "\n" written goes out as
// "\r\n". fclose waits for lpr and fails when lpr failed or stopped reading;
// a write after lpr stopped reading fails (it never raises SIGPIPE). Nothing
// waits for ever: a write that lpr takes nothing of for 3 seconds fails, and
// an lpr still running 3 seconds after the close is left to finish (the
// print then counts as done) and reaped by a later open.
[[nodiscard]] std::FILE* DosOpen(const char* dosPath, const char* mode);
// Function 43h: the attributes of a file or directory. False when it does
// not exist (a dangling symbolic link exists, as a system file).
bool DosGetAttributes(const char* dosPath, uint8_t* attributes);
// Function 41h: deletes a file (not a directory).
bool DosDeleteFile(const char* dosPath);
// Function 56h: renames a file or directory. False when the new name exists
// already, or the two are on different host file systems.
[[nodiscard]] bool DosRenameFile(const char* oldPath, const char* newPath);

// Saving a file safely is two steps. DosCreateReplacement opens a new, empty
// file for writing in byte mode, under a unique hidden name in the directory
// where `dosPath` is really stored (for a symbolic link: where its target
// is), and puts that file's DOS name into `replacementPath`. Null when it
// cannot be created or its name does not fit a path field. The caller writes
// and closes it, then calls DosReplaceFile.
[[nodiscard]] std::FILE* DosCreateReplacement(const char* dosPath,
                                              char (&replacementPath)[kDosPathSize]);
// Puts the replacement in the place of `dosPath`, once its contents have
// reached the disk. The file keeps the
// permissions (and, as far as the host allows, the owner and group) the old
// one had; a new file gets those fopen would give it. A symbolic link stays
// a link: its target is replaced. With a backup path the old file's content
// becomes the backup, replacing an older one: the backup is made as a
// second hard link to the old file (or a copy where links cannot be made)
// before the replacement takes the name, so that `dosPath` names a complete
// file at every moment. When the backup cannot be made, there is none and
// the save still happens. False when the replacement cannot be put in
// place, or `dosPath` is anything but a regular file (a directory, device,
// FIFO or socket, also behind a link): the old file and an older backup are
// as they were and the replacement is deleted.
[[nodiscard]] bool DosReplaceFile(const char* replacementPath, const char* dosPath,
                                  const char* backupPath);

// --- Directory searches -----------------------------------------------------
// The record of one search, as the DTA is on DOS: the caller owns it, and a
// search keeps its place in it. Start a record with {} (or its defaults);
// DosFindFirst ends any search the record was running.
struct DosFindRecord {
  // The entry found.
  uint8_t attributes = 0;
  char name[256] = {};  // the DOS view of the name on disk
  // The search, private to the services below.
  void* directory = nullptr;  // the open host directory; null: no search runs
  uint8_t searchAttributes = 0;
  char mask[256] = {};
};
// Function 4Eh: the first entry of the pattern's directory that matches its
// last component, a mask. Masks match without regard to case; name and
// extension are split at the last "." and matched separately, so "*.*"
// matches every name and "*" only names without extension. '*' matches any
// run of characters, '?' one character or, at the end of the name or
// extension, none (so "*.C?" finds A.C and A.CC). An entry is found when it
// has none of hidden, system and directory beyond `attributes`; read-only
// files are always found, and their read-only bit is reported only when
// `attributes` holds it (asking whether each file may be written costs a
// call per name, which a listing of names does without). "." and ".." are the directory's own
// entries, as on DOS: plain directories, and not found in the root. False when nothing is found;
// the search has then ended.
bool DosFindFirst(const char* pattern, uint8_t attributes, DosFindRecord* record);
// Function 4Fh: the next entry of the search; false, ending it, when there is
// none (also when no search runs).
bool DosFindNext(DosFindRecord* record);
// Ends a search before its end; nothing when none runs.
void DosFindClose(DosFindRecord* record);

// --- Host names --------------------------------------------------------------
// Puts a host path into DOS form: an absolute path gets drive C:, '/'
// becomes '\' and runs of '/' count as one ("/home//ann/" is "C:\home\ann\",
// "paper/a.tex" is "paper\a.tex"). False when the result does not fit `size`.
bool DosPathFromHost(const char* hostPath, char* dosPath, std::size_t size);

// --- Environment ---------------------------------------------------------------
// The environment as the program sees it: the host's, with the path lists
// PATH, TMP and TEMP in DOS form ("/usr/bin:/bin" is "C:\usr\bin;C:\bin", an
// empty element is "."), and COMSPEC, when the host has none, the DOS form of
// SHELL or else "C:\bin\sh". Null when the variable is not set. A converted
// value lives until the next call for the same variable.
const char* DosGetEnv(const char* name);

// Walks a DOS path list such as PATH ("C:\usr\bin;C:\bin"): puts the next
// element joined with `name` ("C:\usr\bin\name") into `candidate` and
// takes it off `list`. Empty elements and joins longer than a path field
// are skipped. False when the list is used up.
bool DosNextOnPath(std::string_view& list, std::string_view name, char (&candidate)[kDosPathSize]);

}  // namespace host
