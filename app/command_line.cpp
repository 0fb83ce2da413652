#include "app/command_line.h"

#include <algorithm>
#include <cstring>

#include "app/command_line_args.h"
#include "app/config_file.h"
#include "app/emergency_copies.h"
#include "app/file_commands.h"
#include "app/go_to_place.h"
#include "app/replace_questions.h"
#include "editor/status_notice.h"
#include "editor/text_file.h"
#include "host/dos.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "ui/char_convert.h"
#include "ui/controls/path_ops.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace app {
namespace {

// What the file arguments need while the command line is worked through.
struct CommandLineWork {
  WindowRing& ring;
  Settings& settings;
  char extension[kExtensionRoom];
  uint32_t line = 0;  // of the next file; 0 for none given
  uint32_t column = 1;
};

// Zero comes from an empty value, from "0" and also from a 16-bit wrap: "65536" adds up to 0 and
// gets the default too.
void SetRowLimit(Settings& settings, const char* value) {
  uint16_t rows = RowLimitValue(value);
  if (rows == 0) {
    if (ui::MessageBoxRes(kBadRowLimitMessage, kOkButtonRow) == ui::kNoMessageBox) ui::Beep();
    rows = kDefaultMaxRows;
  }
  settings.editor.maxRows = rows;
}

void ApplyOption(CommandLineWork& work, const char* option) {
  // For a lone "-" this points past the terminator, so only the cases with a letter may read it.
  const char* value = option + 2;
  switch (ui::UpperChar(static_cast<unsigned char>(option[1]))) {
    case 'C':
      ReadConfiguration(work.settings, value);
      // The new configuration may bring another mask, so the extension is derived again for the
      // files that follow.
      DefaultExtension(work.settings.editor.defaultMask, work.extension);
      break;
    case 'N':
      SetRowLimit(work.settings, value);
      break;
    default:
      break;
  }
}

bool IsFile(const char* dosPath) {
  uint8_t attributes;
  return host::DosGetAttributes(dosPath, &attributes) && (attributes & host::kDosDirectory) == 0;
}

// The argument with "." and the default extension when it has no extension
// of its own; null when memory is short. A file named without extension
// (README, Makefile) is that file when the default extension names none:
// it gets the "." alone, which is no extension.
char* FileNameFor(const char* argument, const char* extension) {
  const std::size_t length = std::strlen(argument);
  const bool extend = !ui::HasExtension(argument);
  // Name and terminator, then the dot and the extension: "a" with "TEX" needs 1 + 1 + 1 + 3 = 6
  // bytes.
  const std::size_t size = length + 1 + (extend ? 1 + std::strlen(extension) : 0);
  auto* name = static_cast<char*>(host::MemAlloc(size));
  if (name == nullptr) return nullptr;
  std::memcpy(name, argument, length + 1);
  if (extend) {
    ui::AddExtension(name, extension);
    if (!IsFile(name) && IsFile(argument)) name[length + 1] = '\0';
  }
  return name;
}

bool OpenFile(CommandLineWork& work, const char* argument) {
  const uint32_t line = work.line;
  const uint32_t column = work.column;
  work.line = 0;
  work.column = 1;
  if (!NewWindow(work.ring, work.settings.editor.maxRows, false)) return false;
  editor::EditWindow& text = *CurrentText(work.ring);
  text.fileName = FileNameFor(argument, work.extension);
  if (text.fileName == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    RemoveCurrent(work.ring);
    return false;
  }
  TellAboutEmergencyCopy(text.fileName);
  if (NamesNewFile(text.fileName)) {
    editor::ShowStatusNotice(lang::Texts().newFile);
    return true;
  }
  const uint8_t result = editor::LoadText(&text);
  text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
  if (line != 0) {
    // The texts' window is not laid out yet: it has the screen's rows but
    // the menu bar and the status line.
    const auto rows = static_cast<uint16_t>((ui::ScrMaxPos() >> 8) - 1);
    PlaceCursor(text, line,
                static_cast<uint16_t>(std::min<uint32_t>(column - 1, editor::kMaxLineLength)),
                rows);
  }
  if (result != 0) ui::ReportError(result);
  TellAboutPartialLoad(text, result);
  return result != ui::kErrorNoMemory;
}

// An invalid line or column is reported; the other of the two still counts.
void TakePlace(CommandLineWork& work, const char* hostArgument) {
  const PlaceArgument place = ParsePlaceArgument(hostArgument);
  if (place.line == 0) ui::ReportError(ui::kErrorInvalidRow);
  if (place.column == 0) ui::ReportError(ui::kErrorInvalidColumn);
  work.line = place.line != 0 ? place.line : 1;
  work.column = place.column != 0 ? place.column : 1;
}

// False when the arguments after this one are not to be processed.
bool ProcessArgument(CommandLineWork& work, const char* hostArgument) {
  if (IsPlaceArgument(hostArgument)) {
    TakePlace(work, hostArgument);
    return true;
  }
  char argument[host::kDosPathSize];
  if (!ProgramArgument(hostArgument, argument)) {
    // Longer than any path the program can open.
    if (!IsOptionArgument(hostArgument)) ui::ReportError(ui::kErrorFileNotFound);
    return true;
  }
  if (!IsOptionArgument(hostArgument)) return OpenFile(work, argument);
  ApplyOption(work, argument);
  return true;
}

}  // namespace

void DefaultExtension(char* mask, char (&extension)[kExtensionRoom]) {
  extension[0] = '\0';
  const char* backslash = std::strrchr(mask, '\\');
  // Starting at the last backslash keeps a dot in a directory name out: "C:\a.b\x" has no
  // extension here.
  const char* dot = std::strrchr(backslash != nullptr ? backslash : mask, '.');
  if (dot == nullptr) {
    ui::AddExtension(mask, nullptr);
    return;
  }
  if (std::strpbrk(dot + 1, "*?") != nullptr) return;
  CopyField(extension, kExtensionRoom, dot + 1);
}

uint16_t RowLimitValue(const char* text) {
  uint16_t value = 0;
  uint16_t weight = 1;
  for (std::size_t i = std::strlen(text); i > 0; --i) {
    const auto code = static_cast<uint16_t>(static_cast<unsigned char>(text[i - 1]));
    // In "1A" the 'A' counts 65 - 55 = 10 and the '1' counts 10, which gives 20.
    const uint16_t digit = static_cast<uint16_t>(code - (code >= 'A' ? 55 : 48));
    value = static_cast<uint16_t>(value + digit * weight);
    weight = static_cast<uint16_t>(weight * 10);
  }
  return value;
}

void ProcessCommandLine(WindowRing& ring, Settings& settings, int count,
                        const char* const* arguments) {
  CommandLineWork work{ring, settings, {}};
  DefaultExtension(settings.editor.defaultMask, work.extension);
  for (int i = 1; i < count; ++i) {
    if (!ProcessArgument(work, arguments[i])) return;
  }
}

}  // namespace app
