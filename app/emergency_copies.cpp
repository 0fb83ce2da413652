#include "app/emergency_copies.h"

#include <cstring>
#include <string>

#include "app/file_commands.h"
#include "app/shell_lines.h"
#include "editor/text_file.h"
#include "host/dos.h"
#include "host/dos_names.h"
#include "host/dos_safe_write.h"
#include "host/pc.h"
#include "lang/edition.h"

namespace app {
namespace {

constexpr char kCopyExtension[] = ".save";

// The name without its directory.
const char* BaseName(const char* fileName) {
  const char* base = fileName;
  for (const char* p = fileName; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/' || (*p == ':' && p == fileName + 1)) base = p + 1;
  }
  return base;
}

// The first free copy name in `directory` takes the copy; false when the
// directory takes none.
bool WriteCopyIn(const editor::EditWindow& text, const char* name, const char* directory) {
  for (int number = 0; number <= kMaxEmergencyCopyNumber; ++number) {
    char copyName[host::kDosPathSize];
    if (!EmergencyCopyName(name, directory, number, copyName)) return false;
    switch (editor::WriteTextCopy(&text, copyName)) {
      case host::SafeWriteResult::kWritten:
        return true;
      case host::SafeWriteResult::kNameTaken:
        continue;
      case host::SafeWriteResult::kCannotCreate:
      case host::SafeWriteResult::kWriteFailed:
        return false;
    }
  }
  return false;
}

void WriteCopy(const editor::EditWindow& text) {
  const char* name = IsUnnamed(text) ? lang::Texts().newTextName : text.fileName;
  if (!IsUnnamed(text) && WriteCopyIn(text, name, nullptr)) return;
  if (WriteCopyIn(text, BaseName(name), ".")) return;
  const char* home = host::DosGetEnv("HOME");
  if (home != nullptr && *home != '\0') WriteCopyIn(text, BaseName(name), home);
}

// The number a numbered copy's name ends in ("ch1.tex.save.12" → 12), or
// -1 when the name's last extension is not such a number.
int CopyNumberOf(const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr || dot[1] < '1' || dot[1] > '9') return -1;
  int number = 0;
  for (const char* p = dot + 1; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || number > kMaxEmergencyCopyNumber) return -1;
    number = number * 10 + (*p - '0');
  }
  return number <= kMaxEmergencyCopyNumber ? number : -1;
}

// The lowest copy number that exists for `fileName`, or -1. One lookup of
// the plain copy name and one directory search for the numbered ones, not a
// lookup per number: this runs for every file opened at start.
int LowestEmergencyCopy(const char* fileName) {
  char copyName[host::kDosPathSize];
  uint8_t attributes;
  if (!EmergencyCopyName(fileName, nullptr, 0, copyName)) return -1;
  if (host::DosGetAttributes(copyName, &attributes)) return 0;
  const std::string mask = std::string(copyName) + ".*";
  int lowest = -1;
  host::DosFindRecord record;
  for (bool found = host::DosFindFirst(mask.c_str(), host::kDosHidden, &record); found;
       found = host::DosFindNext(&record)) {
    const int number = CopyNumberOf(record.name);
    if (number > 0 && (lowest < 0 || number < lowest)) lowest = number;
  }
  return lowest;
}

}  // namespace

bool EmergencyCopyName(const char* fileName, const char* directory, int number,
                       char (&copyName)[host::kDosPathSize]) {
  std::string name;
  if (directory != nullptr && *directory != '\0') {
    name = directory;
    if (name.back() != '\\' && name.back() != '/') name += '\\';
  }
  name += fileName;
  name += kCopyExtension;
  if (number > 0) name += "." + std::to_string(number);
  if (name.size() >= sizeof copyName) return false;
  std::memcpy(copyName, name.c_str(), name.size() + 1);
  return true;
}

void WriteEmergencyCopies(const WindowRing& ring) {
  const RingNode* node = ring.current;
  if (node == nullptr) return;
  do {
    if ((node->text->flags & editor::kModifiedFlag) != 0) WriteCopy(*node->text);
    node = node->next;
  } while (node != ring.current);
}

void TellAboutEmergencyCopy(const char* fileName) {
  const int number = LowestEmergencyCopy(fileName);
  char copyName[host::kDosPathSize];
  if (number < 0 || !EmergencyCopyName(fileName, nullptr, number, copyName)) return;
  // The line is for the shell: names as the host has them, which the
  // user's tools find.
  std::string hostName;
  std::string hostCopyName;
  if (!host::HostPathOf(fileName, &hostName) || !host::HostPathOf(copyName, &hostCopyName)) return;
  const std::string line = EmergencyCopyLine(hostName, BaseName(hostCopyName.c_str())) + "\n";
  host::PcDiagnostic(line);
}

}  // namespace app
