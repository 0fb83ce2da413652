#pragma once
// Text files and the transfers between them and a text.
//
// As read: every carriage return (0x0D) is dropped wherever it stands, and a
// Ctrl-Z (0x1A) ends the file. A line feed (0x0A) ends a line, so a file of
// n line feeds has n + 1 lines, the last one possibly empty. A line longer
// than kMaxLineLength is read in pieces of that many characters, each of
// which becomes a line of its own; a line feed right after a full piece ends
// that piece's line. A NUL ends the text of its line (the rest of the line
// is dropped), and every line loses its trailing blanks.
//
// A UTF-8 file is decoded first (editor/text_file_format.h), so the pieces
// and every rule above count characters.
//
// As written: the lines' characters as stored (in UTF-8 for a UTF-8 text,
// after its byte order mark when it had one), consecutive lines separated
// by the text's line end (CR LF, or LF for a text loaded with LF line ends),
// nothing after the last line. A text whose last line is empty thus ends
// with a line end, and a file with one kind of line end, no trailing
// blanks, no line over kMaxLineLength characters, no NUL and no Ctrl-Z is
// written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "editor/text_buffer.h"
#include "host/dos_safe_write.h"

namespace editor {

// ReadTextLine's flags, a byte the caller keeps between calls.
inline constexpr uint8_t kReadNoMemory = 0x01;  // the piece's text could not be allocated
inline constexpr uint8_t kReadLineEnd = 0x02;   // the last piece read ended its line

// Reads the next line (or the next kMaxLineLength characters of a longer
// one: a piece) into `record`, whose text is then a new host::MemAlloc
// block (none for an empty piece). Clears kReadNoMemory first and sets it
// when the text cannot be allocated (the record is then empty); sets or
// clears kReadLineEnd for the piece read, and leaves it at the end of the
// file. False at the end of the file, on a read error and when memory is
// short.
[[nodiscard]] bool ReadTextLine(std::FILE* file, uint8_t* flags, LineRecord* record);

// Replaces the text by the file of its file name (which must be set), and
// takes the file's format as the text's (a new text's when there is no file).
// Returns 0, ui::kErrorFileNotFound (the file cannot be opened or read; the text
// is one empty line), ui::kErrorNoMemory (memory ran out) or
// ui::kErrorTooManyLines (the file has more lines than the capacity); after
// the last two the lines read so far stay. Only a regular file
// is read. The text's fileStamp becomes the file's; partialLoad tells
// whether saving the text would not give the file back: a result other than
// 0 for a file that exists, or a load that dropped more than the line ends'
// carriage returns (a lone carriage return, a NUL and the rest of its
// line, bytes after a Ctrl-Z) or split a line longer than kMaxLineLength.
// Trailing blanks and a final Ctrl-Z are the format's and do not count.
[[nodiscard]] uint8_t LoadText(EditWindow* window);

// Writes the text to the file of its file name (which must be set). The
// file on disk is replaced only by a completely written new one, which keeps
// the old one's permissions; a symbolic link keeps leading to it. With the
// option "make backup copies" the old file is kept under the backup name:
// the file's whole name on disk followed by ".BAK", so x.tex keeps
// x.tex.BAK and x.bib x.bib.BAK (trailing dots are no part of a name:
// README. keeps README.BAK). A file with more than one link, or in a folder
// that may not be written, is written in place once its old content is safe
// (host::DosWriteFileSafely). Returns 0,
// ui::kErrorCannotCreate (also for a file the user may not write, and for
// anything but a regular file) or ui::kErrorDiskFull; on failure the file on
// disk is as it was (or, should putting back a file written in place fail,
// host::DosKeptCopyOfFailedWrite names its old content). A save sets the
// text's fileStamp to the new file's and clears partialLoad.
[[nodiscard]] uint8_t SaveText(EditWindow* window);

// Writes the text as SaveText does to a new file `dosPath`, which must not
// exist yet (host::DosWriteNewFile); the text's own file and stamps stay.
[[nodiscard]] host::SafeWriteResult WriteTextCopy(const EditWindow* window, const char* dosPath);

// The save result code of a safe write: 0, ui::kErrorDiskFull for a failed
// write, else ui::kErrorCannotCreate.
[[nodiscard]] uint8_t SaveResultOf(host::SafeWriteResult result);

// Inserts an open text file (decoded when it is UTF-8; the text keeps its
// own format) at the cursor (c, r) and marks it as the block:
// its first line continues line r at column c (filled with blanks up to c),
// and what followed the cursor follows the file's last line. True for an
// empty file, which changes nothing. False when memory or the line table
// runs out. When that happens before line r is touched the text is
// unchanged; later, what was inserted so far stays, marked, and what
// followed the cursor stands on a line of its own right after it.
[[nodiscard]] bool InsertFile(EditWindow* window, std::FILE* file);

// ^K^W's write: the block (which must be valid) replaces the file `dosPath`
// safely, as SaveText replaces a text's file. A save result code.
[[nodiscard]] uint8_t WriteBlockToFile(const EditWindow* window, const char* dosPath);

// Writes the block, which must be valid, to an open file in the text's
// format (without a byte order mark): its lines separated by the text's
// line end, each cut at its line's end. False when a write
// failed; the file then holds what was written before.
[[nodiscard]] bool WriteBlock(const EditWindow* window, std::FILE* file);

}  // namespace editor
