#include "editor/text_file.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/status_notice.h"
#include "editor/text_file_format.h"
#include "host/code_points.h"
#include "host/cp437_utf8.h"
#include "host/dos.h"
#include "host/dos_safe_write.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "ui/message_box.h"

namespace editor {
namespace {

constexpr int kCarriageReturn = 0x0D;
constexpr int kLineFeed = 0x0A;
constexpr int kCtrlZ = 0x1A;

// Added to the whole name, so that no two files share a backup.
constexpr char kBackupSuffix[] = ".BAK";

// The block through which files are read and written: the cost per byte is
// then a scan of memory rather than a call into the stream, and the host is
// called a few times per megabyte (a write costs it tens of microseconds
// beyond its bytes). One transfer runs at a time, so one block serves them
// all.
constexpr std::size_t kBlockSize = 256 * 1024;
char g_block[kBlockSize];

// A file's bytes as the reading rules give them: carriage returns never
// arrive, and a Ctrl-Z is the end of the file. The bytes are taken from the
// stream a block at a time; PutBack returns what was taken but not read.
// A decoding reader's blocks end on a character's end: a character of a
// UTF-8 file cut by the end of a block waits in `carry` for the next one.
struct BlockReader {
  BlockReader(std::FILE* stream, char* bytes, std::size_t size, bool decoding = false)
      : file(stream), block(bytes), capacity(size), decode(decoding) {}

  std::FILE* file;
  char* block;
  std::size_t capacity;
  bool decode;
  const char* next = nullptr;  // the bytes taken and not yet read
  const char* end = nullptr;
  bool ended = false;    // the end of the file (or a read error, or a Ctrl-Z): nothing more arrives
  bool atCtrlZ = false;  // the end was a Ctrl-Z, which is still unread
  // What the text got differs from the file by more than CR LF becoming a
  // line end: a lone carriage return or a NUL was dropped, a line was split.
  bool altered = false;
  bool afterCarriageReturn = false;  // a carriage return was dropped just now
  char carry[4] = {};
  std::size_t carried = 0;
};

// A carriage return counts as part of a line end only right before a line
// feed; `c` is the byte that follows one (EOF at the end).
void NoteAfterCarriageReturn(BlockReader* reader, int c) {
  if (!reader->afterCarriageReturn) return;
  reader->afterCarriageReturn = false;
  if (c != kLineFeed) reader->altered = true;
}

// Takes the next block into a decoding reader; false at the end of the
// file. An unfinished character there is read as it is.
bool TakeDecoded(BlockReader* reader) {
  for (;;) {
    std::memcpy(reader->block, reader->carry, reader->carried);
    const std::size_t taken = std::fread(reader->block + reader->carried, 1,
                                         reader->capacity - reader->carried, reader->file);
    const std::size_t count = reader->carried + taken;
    reader->next = reader->block;
    if (taken == 0) {
      reader->end = reader->block + count;
      reader->carried = 0;
      return count > 0;
    }
    const std::size_t tail = host::Utf8TailLength(reader->block, count);
    std::memcpy(reader->carry, reader->block + count - tail, tail);
    reader->carried = tail;
    reader->end = reader->block + count - tail;
    if (count > tail) return true;
  }
}

// Whether there is a byte to read, taking the next block when the last one
// is used up.
bool Refill(BlockReader* reader) {
  if (reader->ended) return false;
  if (reader->next != reader->end) return true;
  if (reader->decode) {
    reader->ended = !TakeDecoded(reader);
    return !reader->ended;
  }
  const std::size_t taken = std::fread(reader->block, 1, reader->capacity, reader->file);
  reader->next = reader->block;
  reader->end = reader->block + taken;
  reader->ended = taken == 0;
  return !reader->ended;
}

// The next byte without reading it (carriage returns before it are read),
// EOF at the end of the file.
int Peek(BlockReader* reader) {
  while (Refill(reader)) {
    const int c = static_cast<unsigned char>(*reader->next);
    if (c == kCtrlZ) {
      reader->ended = true;  // and the Ctrl-Z stays unread
      reader->atCtrlZ = true;
      NoteAfterCarriageReturn(reader, EOF);
      return EOF;
    }
    if (c != kCarriageReturn) {
      NoteAfterCarriageReturn(reader, c);
      return c;
    }
    NoteAfterCarriageReturn(reader, c);
    reader->afterCarriageReturn = true;
    ++reader->next;
  }
  NoteAfterCarriageReturn(reader, EOF);
  return EOF;
}

// Whether anything follows the Ctrl-Z that ended the reading: bytes the
// reading rules drop.
bool BytesAfterCtrlZ(BlockReader* reader) {
  if (!reader->atCtrlZ) return false;
  return reader->end - reader->next > 1 || reader->carried > 0 || std::fgetc(reader->file) != EOF;
}

bool IsSpecial(char c) {
  return c == kLineFeed || c == kCarriageReturn || c == kCtrlZ;
}

// The first line feed, carriage return or Ctrl-Z from `from` on, or `to`.
// Eight bytes at a time: a word with no byte below 0x1B holds none of them,
// and only a word with one (a tab, say) is looked at byte by byte.
const char* FirstSpecial(const char* from, const char* to) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  constexpr uint64_t kBelow = kOnes * (kCtrlZ + 1);
  while (to - from >= 8) {
    uint64_t word;
    std::memcpy(&word, from, sizeof word);
    if (((word - kBelow) & ~word & kHighBits) != 0) {
      for (const char* end = from + 8; from != end; ++from) {
        if (IsSpecial(*from)) return from;
      }
    } else {
      from += 8;
    }
  }
  while (from != to && !IsSpecial(*from)) ++from;
  return from;
}

// Gives the stream back what was taken from it and not read: one byte goes
// back with ungetc, more with a seek (which a pipe refuses; its bytes are
// then gone, as they would be with any block read).
void PutBack(BlockReader* reader) {
  if (reader->decode) {
    // A stream is decoded only when it could be examined and put back, so
    // it seeks.
    const long unread = static_cast<long>(reader->carried) + (reader->end - reader->next);
    if (unread > 0) std::fseek(reader->file, -unread, SEEK_CUR);
    reader->next = reader->end;
    reader->carried = 0;
    return;
  }
  const long unread = reader->end - reader->next;
  if (unread == 1) {
    std::ungetc(static_cast<unsigned char>(*reader->next), reader->file);
  } else if (unread > 1) {
    std::fseek(reader->file, -unread, SEEK_CUR);
  }
  reader->next = reader->end;
}

// The line being read, gathered here before it gets a block of its own
// length. One transfer runs at a time, so one buffer serves them all.
TextChar g_line[kMaxLineLength];

// Takes the characters of the plain bytes [next, to) into `piece`, at most
// `room` of them; returns how many and moves past their bytes.
std::size_t TakeCharacters(BlockReader* reader, const char* to, TextChar* piece, std::size_t room) {
  if (reader->decode) {
    std::size_t used;
    bool lost = false;
    const std::size_t taken = host::DecodeUtf8Text(
        reader->next, static_cast<std::size_t>(to - reader->next), piece, room, &used, &lost);
    if (lost) reader->altered = true;
    reader->next += used;
    return taken;
  }
  const std::size_t taken = std::min(room, static_cast<std::size_t>(to - reader->next));
  std::copy_n(reinterpret_cast<const unsigned char*>(reader->next), taken, piece);
  reader->next += taken;
  return taken;
}

// ReadTextLine's work on a reader.
bool ReadPiece(BlockReader* reader, uint8_t* flags, LineRecord* record) {
  *flags &= static_cast<uint8_t>(~kReadNoMemory);
  *record = LineRecord{};
  TextChar* const piece = g_line;
  std::size_t count = 0;
  bool lineEnd = false;
  while (count < kMaxLineLength && Peek(reader) != EOF) {
    if (*reader->next == kLineFeed) {
      ++reader->next;
      lineEnd = true;
      break;
    }
    // A character has at most four bytes: the bytes looked at give at
    // least the room's characters.
    const std::size_t room = kMaxLineLength - count;
    const std::size_t left = static_cast<std::size_t>(reader->end - reader->next);
    const char* plain = FirstSpecial(reader->next, reader->next + std::min(room * 4, left));
    count += TakeCharacters(reader, plain, piece + count, room);
  }
  if (count == kMaxLineLength) {
    // A line of exactly the longest length is one line, not a full piece
    // followed by an empty one.
    const int after = Peek(reader);
    lineEnd = after == kLineFeed;
    if (lineEnd) ++reader->next;
    if (after != kLineFeed && after != EOF) reader->altered = true;  // the line is split
  }
  if (count == 0 && !lineEnd) return false;
  if (lineEnd) {
    *flags |= kReadLineEnd;
  } else {
    *flags &= static_cast<uint8_t>(~kReadLineEnd);
  }

  const TextChar* nul = std::find(piece, piece + count, 0);
  if (nul != piece + count) reader->altered = true;
  auto length = static_cast<std::size_t>(nul - piece);
  while (length > 0 && piece[length - 1] == ' ') --length;
  if (length == 0) return true;
  auto* text = static_cast<TextChar*>(host::MemAlloc(length * sizeof(TextChar)));
  if (text == nullptr) {
    *flags |= kReadNoMemory;
    return false;
  }
  std::copy_n(piece, length, text);
  *record = LineRecord{static_cast<uint16_t>(length), text};
  return true;
}

// The most bytes other than carriage returns that `lines` lines are read
// from: each character may be four bytes of UTF-8, and a line feed ends it.
std::size_t MostBytesTakenIn(uint32_t lines) {
  return static_cast<std::size_t>(lines) * (std::size_t{kMaxLineLength} * 4 + 1);
}

// Bytes gathered into a block and written a block at a time, in a text's
// format: its line ends, and its characters encoded as UTF-8 when it is
// UTF-8. Once a write has failed nothing more is written.
struct BlockWriter {
  BlockWriter(std::FILE* stream, const TextFormat& format)
      : file(stream), utf8(format.utf8), lfLineEnds(format.lfLineEnds) {}

  std::FILE* file;
  bool utf8;
  bool lfLineEnds;
  bool ok = true;
  std::size_t used = 0;  // bytes of g_block gathered
};

void Flush(BlockWriter* writer) {
  if (writer->ok && writer->used > 0) {
    writer->ok = std::fwrite(g_block, 1, writer->used, writer->file) == writer->used;
  }
  writer->used = 0;
}

void Put(BlockWriter* writer, const char* bytes, std::size_t count) {
  while (writer->ok && count > 0) {
    const std::size_t part = std::min(count, kBlockSize - writer->used);
    std::memcpy(g_block + writer->used, bytes, part);
    writer->used += part;
    bytes += part;
    count -= part;
    if (writer->used == kBlockSize) Flush(writer);
  }
}

// A text's characters, encoded as UTF-8 when the text is UTF-8, else as
// their bytes (a character's form has at most four bytes).
void PutText(BlockWriter* writer, const TextChar* text, std::size_t count) {
  const auto encode = writer->utf8 ? host::EncodeTextAsUtf8 : host::EncodeTextAsBytes;
  while (writer->ok && count > 0) {
    if (kBlockSize - writer->used < 4) Flush(writer);
    const std::size_t part = std::min(count, (kBlockSize - writer->used) / 4);
    char* end = encode(text, part, g_block + writer->used);
    writer->used = static_cast<std::size_t>(end - g_block);
    text += part;
    count -= part;
  }
}

void ReleaseText(LineRecord* record) {
  host::MemFree(record->text);
  *record = LineRecord{};
}

// Moves the record's text into line `line` (an empty entry) without copying.
void StoreLine(EditWindow* window, uint16_t line, LineRecord* record) {
  LineChanging(window, line);
  window->lines[line] = *record;
  *record = LineRecord{};
}

// The characters of `line` from column `from` up to column `to`, both cut
// at the line's end.
void WritePart(BlockWriter* writer, const LineRecord& line, uint32_t from, uint32_t to) {
  to = std::min<uint32_t>(to, line.length);
  if (from < to) PutText(writer, line.text + from, to - from);
}

void WriteLineEnd(BlockWriter* writer) {
  if (writer->lfLineEnds) {
    Put(writer, "\n", 1);
  } else {
    Put(writer, "\r\n", 2);
  }
}

// Lines first to last - 1, each preceded by a line end.
void WriteLines(BlockWriter* writer, const LineRecord* lines, uint32_t first, uint32_t last) {
  for (uint32_t i = first; writer->ok && i < last; ++i) {
    WriteLineEnd(writer);
    WritePart(writer, lines[i], 0, kMaxLineLength);
  }
}

// The whole text as SaveText writes it; the context is the EditWindow.
bool WriteWholeText(std::FILE* file, const void* context) {
  const auto* window = static_cast<const EditWindow*>(context);
  BlockWriter writer(file, window->format);
  if (window->format.byteOrderMark) Put(&writer, "\xEF\xBB\xBF", 3);
  WritePart(&writer, window->lines[0], 0, kMaxLineLength);
  WriteLines(&writer, window->lines, 1, window->lineCount);
  Flush(&writer);
  return writer.ok;
}

// WriteBlock as the content of a file written safely.
bool WriteBlockContent(std::FILE* file, const void* context) {
  return WriteBlock(static_cast<const EditWindow*>(context), file);
}

}  // namespace

// One piece at a time: a reader of one byte, so that the stream is left
// right after the piece (the byte looked at after a full piece, or a Ctrl-Z,
// goes back).
bool ReadTextLine(std::FILE* file, uint8_t* flags, LineRecord* record) {
  char byte;
  BlockReader reader(file, &byte, 1);
  const bool read = ReadPiece(&reader, flags, record);
  PutBack(&reader);
  return read;
}

uint8_t LoadText(EditWindow* window) {
  ClearText(window, false);
  window->format = NewTextFormat();
  window->fileStamp = host::DosGetFileStamp(window->fileName);
  // A file that is there but cannot be read is not the empty text it leaves.
  window->partialLoad = window->fileStamp.exists;
  std::FILE* file = host::DosOpen(window->fileName, "rb");
  if (file == nullptr) return ui::kErrorFileNotFound;
  const FileFormat format =
      ExamineTextFile(file, g_block, sizeof g_block, MostBytesTakenIn(window->capacity));
  window->format = format.format;
  // The notice speaks of the text loaded last: loading another makes it
  // stale.
  const char* notUtf8 = lang::Texts().notUtf8Notice;
  if (format.notUtf8) {
    ShowStatusNotice(notUtf8);
  } else if (StatusNotice() != nullptr && std::strcmp(StatusNotice(), notUtf8) == 0) {
    ClearStatusNotice();
  }
  BlockReader reader(file, g_block, sizeof g_block, format.decode);
  uint8_t flags = 0;
  uint32_t count = 0;
  while (count < window->capacity) {
    if (!ReserveLines(window, count + 1)) {
      flags |= kReadNoMemory;
      break;
    }
    if (!ReadPiece(&reader, &flags, &window->lines[count])) break;
    ++count;
  }

  uint8_t result = 0;
  if ((flags & kReadNoMemory) != 0) {
    result = ui::kErrorNoMemory;
  } else if (std::ferror(file)) {
    result = ui::kErrorFileNotFound;
  } else if (count == window->capacity) {
    if ((flags & kReadLineEnd) != 0 || Peek(&reader) != EOF) result = ui::kErrorTooManyLines;
  } else if ((flags & kReadLineEnd) != 0) {
    ++count;  // the empty line after the last line feed
  }
  window->partialLoad = result != 0 || reader.altered || BytesAfterCtrlZ(&reader);
  std::fclose(file);
  window->lineCount = static_cast<uint16_t>(std::max<uint32_t>(count, 1));
  // A file that cannot be read counts as one that cannot be opened.
  if (result == ui::kErrorFileNotFound) {
    ClearText(window, false);
    window->format = NewTextFormat();
  }
  return result;
}

uint8_t SaveText(EditWindow* window) {
  const char* name = window->fileName;
  const bool backups = (Editor().optionFlags & kOptionBackupCopies) != 0;
  const uint8_t result = SaveResultOf(
      host::DosWriteFileSafely(name, WriteWholeText, window, backups ? kBackupSuffix : nullptr));
  if (result == 0) {
    window->fileStamp = host::DosGetFileStamp(name);
    window->partialLoad = false;
  }
  return result;
}

host::SafeWriteResult WriteTextCopy(const EditWindow* window, const char* dosPath) {
  return host::DosWriteNewFile(dosPath, WriteWholeText, window);
}

uint8_t SaveResultOf(host::SafeWriteResult result) {
  switch (result) {
    case host::SafeWriteResult::kWritten:
      return 0;
    case host::SafeWriteResult::kWriteFailed:
      return ui::kErrorDiskFull;
    case host::SafeWriteResult::kCannotCreate:
    case host::SafeWriteResult::kNameTaken:
      break;
  }
  return ui::kErrorCannotCreate;
}

namespace {

// The text is split at the cursor before the second piece goes in: the rest
// of line r moves to a line of its own (the tail line), and the pieces are
// put in front of it. From then on every step only adds to the text, so
// whatever fails, nothing of the text is lost. At the end the tail line is
// the block's last line: the empty line after a final line feed, or the
// last piece followed by the tail.
bool InsertPieces(EditWindow* window, BlockReader* reader) {
  const TextPosition cursor = window->cursor();
  uint8_t flags = 0;
  LineRecord piece;
  if (!ReadPiece(reader, &flags, &piece)) return (flags & kReadNoMemory) == 0;
  bool lineEnd = (flags & kReadLineEnd) != 0;
  LineRecord next;
  bool more = ReadPiece(reader, &flags, &next);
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
    more = ReadPiece(reader, &flags, &next);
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

}  // namespace

bool InsertFile(EditWindow* window, std::FILE* file) {
  const FileFormat format = ExamineTextFile(
      file, g_block, sizeof g_block, MostBytesTakenIn(window->capacity - window->lineCount + 1u));
  BlockReader reader(file, g_block, sizeof g_block, format.decode);
  const bool ok = InsertPieces(window, &reader);
  PutBack(&reader);
  return ok;
}

uint8_t WriteBlockToFile(const EditWindow* window, const char* dosPath) {
  return SaveResultOf(host::DosWriteFileSafely(dosPath, WriteBlockContent, window, nullptr));
}

bool WriteBlock(const EditWindow* window, std::FILE* file) {
  const TextPosition begin = window->positions[kBlockBegin];
  const TextPosition end = window->positions[kBlockEnd];
  const LineRecord* lines = window->lines;
  BlockWriter writer(file, window->format);
  if (begin.line == end.line) {
    WritePart(&writer, lines[begin.line], begin.column, end.column);
  } else {
    WritePart(&writer, lines[begin.line], begin.column, kMaxLineLength);
    WriteLines(&writer, lines, begin.line + 1u, end.line);
    WriteLineEnd(&writer);
    WritePart(&writer, lines[end.line], 0, end.column);
  }
  Flush(&writer);
  return writer.ok;
}

}  // namespace editor
