/*
 * Keeps the settings as lines of text and gets them back. Reading is a chain: bytes become
 * text-mode characters, these are cut into lines of bounded length, and four section readers fill
 * their parts of Settings in a fixed order, stopping at the first that fails. A ConfigReader
 * carries the file position and the end mark through the chain. Writing puts out the same lines in
 * the same order, so a change to one side needs the matching change on the other.
 */
#include "app/config_file.h"

#include <cstdint>
#include <cstring>

#include "app/editor_options.h"
#include "app/settings_files.h"
#include "host/dos.h"
#include "host/dos_safe_write.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr char kEndOfList = '%';
constexpr int kEndOfData = 0x1A;  // ^Z

// Rooms of the lines that hold numbers.
constexpr int kToolNumbersRoom = 21;
constexpr int kShowModeRoom = 5;
constexpr int kEditorNumbersRoom = 30;

constexpr uint16_t kConfigNotSavedText = 21;
constexpr uint16_t kOkRow = 20;

// The next character as text mode gives it, or EOF.
int NextChar(ConfigReader& reader) {
  // The end is remembered because bytes may follow a ^Z in the file; without the flag the next
  // call would deliver them.
  if (reader.ended) return EOF;
  int c = std::fgetc(reader.file);
  if (c == '\r') {
    // One character of lookahead: CR LF gives a single LF, while a CR before anything else is
    // returned as an ordinary character and the one after it is put back.
    const int next = std::fgetc(reader.file);
    if (next == '\n') return next;
    if (next != EOF) std::ungetc(next, reader.file);
  }
  if (c == kEndOfData || c == EOF) {
    reader.ended = true;
    return EOF;
  }
  return c;
}

// Up to `count` numbers separated by commas, as "%u,%u,..." reads them:
// blanks before a number are skipped, a sign is allowed (a minus negates in
// 32 bits), and the digits are taken in 32-bit arithmetic. The numbers after
// the first one the line does not supply stay 0.
void ParseNumbers(const char* line, uint32_t* values, int count) {
  for (int i = 0; i < count; ++i) values[i] = 0;
  const char* p = line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      // Only a comma directly after the digits leads on: "12 ,3" gives 12 and 0, because the blank
      // stops the parse.
      if (*p != ',') return;
      ++p;
    }
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // An empty place ends the whole line, not just that number: "5,,7" gives 5, 0, 0.
    if (*p < '0' || *p > '9') return;
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10 + static_cast<uint32_t>(*p++ - '0');
    // "-1" becomes 4294967295, which the callers then cut down to the width of their field, 65535
    // in 16 bits.
    values[i] = negative ? 0u - value : value;
  }
}

bool ReadPatterns(ConfigReader& reader, PatternTable& table) {
  table.count = 0;
  while (true) {
    // The name goes to a local buffer first, so that the "%" line is still recognised when the
    // table is full and never lands in an entry.
    char name[kPatternNameSize];
    if (!ReadConfigLine(reader, name, kPatternNameSize)) return false;
    if (name[0] == kEndOfList) return true;
    if (table.count == kMaxPatterns) return false;
    std::memcpy(table.names[table.count], name, kPatternNameSize);
    if (!ReadConfigLine(reader, table.paths[table.count], kPatternPathSize)) return false;
    // Counted only once both lines are in, so an entry broken off after its name stays outside the
    // list.
    ++table.count;
  }
}

bool ReadTools(ConfigReader& reader, ToolTable& table) {
  table.count = 0;
  while (true) {
    char name[kToolNameSize];
    if (!ReadConfigLine(reader, name, kToolNameSize)) return false;
    if (name[0] == kEndOfList) return true;
    if (table.count == kMaxToolEntries) return false;
    ToolEntry& entry = table.entries[table.count];
    std::memcpy(entry.name, name, kToolNameSize);
    char numbers[kToolNumbersRoom];
    if (!ReadConfigLine(reader, entry.program, kToolProgramSize) ||
        !ReadConfigLine(reader, entry.options, kToolOptionsSize) ||
        !ReadConfigLine(reader, numbers, kToolNumbersRoom)) {
      return false;
    }
    uint32_t values[2];
    ParseNumbers(numbers, values, 2);
    // Only the low 16 bits are kept: 65537 is read as 1.
    entry.hotKey = static_cast<uint16_t>(values[0]);
    entry.flags = static_cast<uint16_t>(values[1]);
    ++table.count;
  }
}

bool ReadKeyWords(ConfigReader& reader, KeyWordSettings& keyWords) {
  char showMode[kShowModeRoom];
  if (!ReadConfigLine(reader, keyWords.scanProgram, kScanProgramSize) ||
      !ReadConfigLine(reader, keyWords.parameters, kScanParametersSize) ||
      !ReadConfigLine(reader, keyWords.filesToScan, kScanFilesSize) ||
      !ReadConfigLine(reader, keyWords.resultFile, kResultFileSize) ||
      !ReadConfigLine(reader, showMode, kShowModeRoom)) {
    // The failed read may already have overwritten some of the fields, so the whole section is
    // reset rather than left half new.
    SetKeyWordDefaults(keyWords);
    return false;
  }
  uint32_t value;
  ParseNumbers(showMode, &value, 1);
  keyWords.showMode = static_cast<uint8_t>(value);
  return true;
}

bool ReadEditorOptions(ConfigReader& reader, EditorOptions& options) {
  char numbers[kEditorNumbersRoom];
  if (!ReadConfigLine(reader, options.environmentFile, kOptionsPathSize) ||
      !ReadConfigLine(reader, options.macroFile, kOptionsPathSize) ||
      !ReadConfigLine(reader, options.defaultMask, kOptionsPathSize) ||
      !ReadConfigLine(reader, numbers, kEditorNumbersRoom)) {
    SetEditorOptionsDefaults(options);
    return false;
  }
  uint32_t values[4];
  ParseNumbers(numbers, values, 4);
  // No text fits in zero rows: a 0 here is read as /N0 is, as the default.
  const auto rows = static_cast<uint16_t>(values[0]);
  // The test comes after the cut to 16 bits, so 65536 also counts as 0 and gives the default.
  options.maxRows = rows != 0 ? rows : kDefaultMaxRows;
  options.wrapColumn = static_cast<uint16_t>(values[1]);
  options.tabSize = static_cast<uint8_t>(values[2]);
  options.optionFlags = static_cast<uint8_t>(values[3]);
  return true;
}

// The callback that SaveOptions hands to DosWriteFileSafely; `settings` must point to a Settings
// object.
bool WriteSettings(std::FILE* file, const void* settings) {
  return WriteConfigSections(*static_cast<const Settings*>(settings), file);
}

// One line of text in the form the file keeps on disk.
bool WriteLine(std::FILE* file, const char* text) {
  return std::fputs(text, file) >= 0 && std::fputs("\r\n", file) >= 0;
}

bool WriteNumbers(std::FILE* file, const unsigned* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (std::fprintf(file, i == 0 ? "%u" : ",%u", values[i]) < 0) return false;
  }
  return WriteLine(file, "");
}

}  // namespace

bool ReadConfigLine(ConfigReader& reader, char* buffer, int room) {
  int length = 0;
  while (true) {
    const int c = NextChar(reader);
    // With room 5, four characters and a line feed pass, but a fifth character fails. That
    // character is already consumed and the rest of the line is still unread, so callers must not
    // go on to the next field after a failure. A last line without its line feed fails too, even
    // when its text is complete.
    if (c == EOF || (c != '\n' && length == room - 1)) {
      buffer[length] = '\0';
      return false;
    }
    if (c == '\n') {
      buffer[length] = '\0';
      return true;
    }
    buffer[length++] = static_cast<char>(c);
  }
}

void ReadConfigSections(Settings& settings, ConfigReader& reader) {
  if (ReadPatterns(reader, settings.patterns) && ReadTools(reader, settings.tools) &&
      ReadKeyWords(reader, settings.keyWords)) {
    ReadEditorOptions(reader, settings.editor);
  }
}

void ReadConfiguration(Settings& settings, const char* name) {
  SetSettingsDefaults(settings);
  // Applied before the file is looked for, since the early returns below would otherwise leave the
  // editor without these defaults.
  ApplyEditorOptions(settings.editor);
  const char* found = FindSettingsFile(name, true);
  // The name is stored even when no file was found, because SaveOptions derives its target from
  // it.
  CopyField(settings.configFileName, kOptionsPathSize, found != nullptr ? found : name);
  if (found == nullptr) return;
  // Opened in binary so that NextChar alone decides about CR LF and ^Z, the same on every host.
  std::FILE* file = host::DosOpen(settings.configFileName, "rb");
  if (file == nullptr) return;
  ConfigReader reader{file, false};
  ReadConfigSections(settings, reader);
  std::fclose(file);
  ApplyEditorOptions(settings.editor);
}

bool WriteConfigSections(const Settings& settings, std::FILE* file) {
  const char endOfList[] = {kEndOfList, '\0'};
  const PatternTable& patterns = settings.patterns;
  // The second bound keeps a count larger than the table from running past its arrays.
  for (int i = 0; i < patterns.count && i < kMaxPatterns; ++i) {
    if (!WriteLine(file, patterns.names[i]) || !WriteLine(file, patterns.paths[i])) return false;
  }
  if (!WriteLine(file, endOfList)) return false;
  const ToolTable& tools = settings.tools;
  for (int i = 0; i < tools.count && i < kMaxToolEntries; ++i) {
    const ToolEntry& entry = tools.entries[i];
    const unsigned numbers[] = {entry.hotKey, entry.flags};
    if (!WriteLine(file, entry.name) || !WriteLine(file, entry.program) ||
        !WriteLine(file, entry.options) || !WriteNumbers(file, numbers, 2)) {
      return false;
    }
  }
  if (!WriteLine(file, endOfList)) return false;
  const KeyWordSettings& keyWords = settings.keyWords;
  const unsigned showMode = keyWords.showMode;
  if (!WriteLine(file, keyWords.scanProgram) || !WriteLine(file, keyWords.parameters) ||
      !WriteLine(file, keyWords.filesToScan) || !WriteLine(file, keyWords.resultFile) ||
      !WriteNumbers(file, &showMode, 1)) {
    return false;
  }
  const EditorOptions& editor = settings.editor;
  const unsigned numbers[] = {editor.maxRows, editor.wrapColumn, editor.tabSize,
                              editor.optionFlags};
  return WriteLine(file, editor.environmentFile) && WriteLine(file, editor.macroFile) &&
         WriteLine(file, editor.defaultMask) && WriteNumbers(file, numbers, 4);
}

bool SaveOptions(Settings& settings) {
  const char* target = SettingsFileForWriting(settings.configFileName);
  const bool saved =
      target != nullptr && host::DosWriteFileSafely(target, WriteSettings, &settings, nullptr) ==
                               host::SafeWriteResult::kWritten;
  // The name changes only after a successful write, so a failed save leaves the settings tied to
  // the file they had before.
  if (saved) CopyField(settings.configFileName, kOptionsPathSize, target);
  if (!saved && ui::MessageBoxRes(kConfigNotSavedText, kOkRow) == ui::kNoMessageBox) ui::Beep();
  return saved;
}

}  // namespace app
