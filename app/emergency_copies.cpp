#include "app/emergency_copies.h"

#include <cstring>
#include <string>

#include "app/file_commands.h"
#include "editor/text_file.h"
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
  for (int number = 0; number <= kMaxEmergencyCopyNumber; ++number) {
    char copyName[host::kDosPathSize];
    uint8_t attributes;
    if (!EmergencyCopyName(fileName, nullptr, number, copyName)) return;
    if (!host::DosGetAttributes(copyName, &attributes)) continue;
    const std::string line = std::string(lang::ProgramName()) + ": an emergency copy of " +
                             fileName + " is kept as " + BaseName(copyName) + "\n";
    host::PcDiagnostic(line);
    return;
  }
}

}  // namespace app
