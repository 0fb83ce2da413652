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

// The lowest copy number that exists for `fileName`, or -1. A copy is
// made under the exact name its file's name gives it, so each name is one
// lookup: no spellings in other cases are tried, nor is the directory
// read (which costs more than every number together in a large one). This
// runs for every file opened at start.
int LowestEmergencyCopy(const char* fileName) {
  char copyName[host::kDosPathSize];
  std::string hostCopyName;
  if (!EmergencyCopyName(fileName, nullptr, 0, copyName) ||
      !host::NewHostPathOf(copyName, &hostCopyName)) {
    return -1;
  }
  for (int number = 0; number <= kMaxEmergencyCopyNumber; ++number) {
    const std::string name =
        number == 0 ? hostCopyName : hostCopyName + "." + std::to_string(number);
    if (host::HostPathExists(name)) return number;
  }
  return -1;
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
