#include "editor/text_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "editor/editor_state.h"
#include "host/dos.h"
#include "host/memory.h"
#include "ui/message_box.h"

namespace editor {
namespace {

constexpr int kCarriageReturn = 0x0D;
constexpr int kLineFeed = 0x0A;
constexpr int kCtrlZ = 0x1A;

constexpr char kBackupExtension[] = ".BAK";
// The backup name of any name that fits a path field fits; a longer name is
// saved without a backup.
constexpr std::size_t kBackupNameSize = host::kDosPathSize + sizeof kBackupExtension;

// The next byte under the reading rules: carriage returns never arrive, and
// a Ctrl-Z is the end of the file. The Ctrl-Z is put back, so that every
// later read meets it again.
int NextByte(std::FILE* file) {
  int c;
  do {
    c = std::getc(file);
  } while (c == kCarriageReturn);
  if (c == kCtrlZ) {
    std::ungetc(c, file);
    return EOF;
  }
  return c;
}

void ReleaseText(LineRecord* record) {
  host::MemFree(record->text);
  *record = LineRecord{};
}

// Moves the record's text into line `line` (an empty entry) without copying.
void StoreLine(EditWindow* window, uint16_t line, LineRecord* record) {
  window->lines[line] = *record;
  *record = LineRecord{};
}

bool SameNameIgnoringCase(const char* a, const char* b) {
  while (*a != '\0' && std::toupper(static_cast<unsigned char>(*a)) ==
                           std::toupper(static_cast<unsigned char>(*b))) {
    ++a;
    ++b;
  }
  return *a == '\0' && *b == '\0';
}

// The backup name of a file; false when there is none: the name does not
// fit, or the file is a backup already (it would be its own backup).
bool BackupName(const char* fileName, char* backupName) {
  const char* name = fileName;
  for (const char* p = fileName; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  const char* dot = std::strrchr(name, '.');
  const std::size_t stem = dot != nullptr ? static_cast<std::size_t>(dot - fileName)
                                          : std::strlen(fileName);
  if (stem + sizeof kBackupExtension > kBackupNameSize) return false;
  std::memcpy(backupName, fileName, stem);
  std::memcpy(backupName + stem, kBackupExtension, sizeof kBackupExtension);
  return !SameNameIgnoringCase(backupName, fileName);
}

// The characters of `line` from column `from` up to column `to`, both cut
// at the line's end.
bool WritePart(std::FILE* file, const LineRecord& line, uint32_t from, uint32_t to) {
  to = std::min<uint32_t>(to, line.length);
  if (from >= to) return true;
  return std::fwrite(line.text + from, 1, to - from, file) == to - from;
}

bool WriteLineEnd(std::FILE* file) {
  return std::fwrite("\r\n", 1, 2, file) == 2;
}

bool WriteLines(const EditWindow* window, std::FILE* file) {
  bool ok = WritePart(file, window->lines[0], 0, kMaxLineLength);
  for (uint32_t i = 1; ok && i < window->lineCount; ++i) {
    ok = WriteLineEnd(file) && WritePart(file, window->lines[i], 0, kMaxLineLength);
  }
  return ok;
}

}  // namespace

bool ReadTextLine(std::FILE* file, uint8_t* flags, LineRecord* record) {
  *flags &= static_cast<uint8_t>(~kReadNoMemory);
  *record = LineRecord{};
  char piece[kMaxPieceLength];
  int count = 0;
  int c = EOF;
  while (count < kMaxPieceLength && (c = NextByte(file)) != EOF && c != kLineFeed) {
    piece[count++] = static_cast<char>(c);
  }
  bool lineEnd = c == kLineFeed;
  if (count == kMaxPieceLength) {
    // A line of exactly the piece length is one line, not a full piece
    // followed by an empty one.
    c = NextByte(file);
    lineEnd = c == kLineFeed;
    if (!lineEnd && c != EOF) std::ungetc(c, file);
  }
  if (count == 0 && !lineEnd) return false;
  if (lineEnd) {
    *flags |= kReadLineEnd;
  } else {
    *flags &= static_cast<uint8_t>(~kReadLineEnd);
  }

  const void* nul = std::memchr(piece, '\0', static_cast<std::size_t>(count));
  int length = nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - piece) : count;
  while (length > 0 && piece[length - 1] == ' ') --length;
  if (length == 0) return true;
  auto* text = static_cast<char*>(host::MemAlloc(static_cast<std::size_t>(length)));
  if (text == nullptr) {
    *flags |= kReadNoMemory;
    return false;
  }
  std::memcpy(text, piece, static_cast<std::size_t>(length));
  *record = LineRecord{static_cast<uint16_t>(length), text};
  return true;
}

uint8_t LoadText(EditWindow* window) {
  ClearText(window, false);
  std::FILE* file = host::DosOpen(window->fileName, "rb");
  if (file == nullptr) return ui::kErrorFileNotFound;
  uint8_t flags = 0;
  uint32_t count = 0;
  while (count < window->capacity && ReadTextLine(file, &flags, &window->lines[count])) ++count;

  uint8_t result = 0;
  if ((flags & kReadNoMemory) != 0) {
    result = ui::kErrorNoMemory;
  } else if (std::ferror(file)) {
    result = ui::kErrorFileNotFound;
  } else if (count == window->capacity) {
    if ((flags & kReadLineEnd) != 0 || NextByte(file) != EOF) result = ui::kErrorNoMemory;
  } else if ((flags & kReadLineEnd) != 0) {
    ++count;  // the empty line after the last line feed
  }
  std::fclose(file);
  window->lineCount = static_cast<uint16_t>(std::max<uint32_t>(count, 1));
  // A file that cannot be read counts as one that cannot be opened.
  if (result == ui::kErrorFileNotFound) ClearText(window, false);
  return result;
}

uint8_t SaveText(const EditWindow* window) {
  const char* name = window->fileName;
  // A file that cannot be written cannot be created anew either, although
  // its directory would let a replacement take its place.
  uint8_t attributes;
  if (host::DosGetAttributes(name, &attributes) &&
      (attributes & (host::kDosReadOnly | host::kDosDirectory)) != 0) {
    return ui::kErrorCannotCreate;
  }
  char backup[kBackupNameSize];
  const bool backups =
      (Editor().optionFlags & kOptionBackupCopies) != 0 && BackupName(name, backup);
  char temp[host::kDosPathSize];
  std::FILE* file = host::DosCreateReplacement(name, temp);
  if (file == nullptr) return ui::kErrorCannotCreate;
  // The close writes what the stream still holds, and fails when that fails.
  const bool written = WriteLines(window, file);
  if (std::fclose(file) != 0 || !written) {
    host::DosDeleteFile(temp);
    return ui::kErrorDiskFull;
  }
  if (!host::DosReplaceFile(temp, name, backups ? backup : nullptr)) return ui::kErrorCannotCreate;
  return 0;
}

// The text is split at the cursor before the second piece goes in: the rest
// of line r moves to a line of its own (the tail line), and the pieces are
// put in front of it. From then on every step only adds to the text, so
// whatever fails, nothing of the text is lost. At the end the tail line is
// the block's last line: the empty line after a final line feed, or the
// last piece followed by the tail.
bool InsertFile(EditWindow* window, std::FILE* file) {
  const TextPosition cursor = window->cursor();
  uint8_t flags = 0;
  LineRecord piece;
  if (!ReadTextLine(file, &flags, &piece)) return (flags & kReadNoMemory) == 0;
  bool lineEnd = (flags & kReadLineEnd) != 0;
  LineRecord next;
  bool more = ReadTextLine(file, &flags, &next);
  if (!more && (flags & kReadNoMemory) != 0) {
    ReleaseText(&piece);
    return false;
  }

  if (!more && !lineEnd) {
    // One piece: it goes in front of the tail, all on line r.
    const bool ok = InsertText(window, cursor.line, cursor.column, &piece);
    if (ok) {
      window->blockBegin() = cursor;
      window->blockEnd() = {static_cast<uint16_t>(cursor.column + piece.length), cursor.line};
    }
    ReleaseText(&piece);
    return ok;
  }

  uint16_t tailLine = static_cast<uint16_t>(cursor.line + 1);
  if (!InsertLines(window, tailLine, 1)) {
    ReleaseText(&piece);
    ReleaseText(&next);
    return false;
  }
  LineRecord* tail = ExtractText(window, cursor.line, cursor.column, kMaxLineLength);
  if (tail != nullptr) {
    StoreLine(window, tailLine, tail);
    FreeLineRecord(tail);
  }
  if (tail == nullptr || !DeleteText(window, cursor.line, cursor.column, kMaxLineLength)) {
    DeleteLines(window, tailLine, 1);
    ReleaseText(&piece);
    ReleaseText(&next);
    return false;
  }

  bool ok = InsertText(window, cursor.line, cursor.column, &piece);
  ReleaseText(&piece);
  TextPosition end{window->lines[cursor.line].length, cursor.line};
  while (ok && more) {
    piece = next;
    lineEnd = (flags & kReadLineEnd) != 0;
    more = ReadTextLine(file, &flags, &next);
    if (!more && (flags & kReadNoMemory) != 0) {
      ok = false;
    } else if (!more && !lineEnd) {
      ok = InsertText(window, tailLine, 0, &piece);
      if (ok) end = {piece.length, tailLine};
    } else {
      ok = InsertLines(window, tailLine, 1);
      if (ok) {
        StoreLine(window, tailLine, &piece);
        end = {window->lines[tailLine].length, tailLine};
        ++tailLine;
      }
    }
    ReleaseText(&piece);
  }
  ReleaseText(&next);
  if (ok && lineEnd) end = {0, tailLine};
  window->blockBegin() = cursor;
  window->blockEnd() = end;
  return ok;
}

bool WriteBlock(const EditWindow* window, std::FILE* file) {
  const TextPosition begin = window->positions[kBlockBegin];
  const TextPosition end = window->positions[kBlockEnd];
  const LineRecord* lines = window->lines;
  if (begin.line == end.line) return WritePart(file, lines[begin.line], begin.column, end.column);
  bool ok = WritePart(file, lines[begin.line], begin.column, kMaxLineLength);
  for (uint32_t i = begin.line + 1u; ok && i < end.line; ++i) {
    ok = WriteLineEnd(file) && WritePart(file, lines[i], 0, kMaxLineLength);
  }
  return ok && WriteLineEnd(file) && WritePart(file, lines[end.line], 0, end.column);
}

}  // namespace editor
