#pragma once
// The format of a text file, told from its bytes before it is read.
//
// A file that is valid UTF-8 and holds characters beyond ASCII is UTF-8: it
// is decoded as it is read (a character code page 437 has becomes that
// byte, any other an extended character, host/code_points.h) and encoded
// back when it is written. Any other file with bytes beyond ASCII is read
// byte for byte. A file of plain ASCII has
// nothing to decode and is taken as a new text would be (UTF-8 when the
// locale is). A leading byte order mark makes a file UTF-8 when the rest of
// it is; it is then no character of the text but kept for the save.
//
// The first line end decides the line ends of the whole text: LF when it is
// a bare line feed, else (CR LF, or no line end at all) CR LF.
#include <cstddef>
#include <cstdio>

#include "editor/text_buffer.h"

namespace editor {

struct FileFormat {
  TextFormat format;
  bool decode;   // the bytes are to be decoded from UTF-8
  bool notUtf8;  // bytes beyond ASCII that are not UTF-8: Latin-1, say
};

// Reads the stream from where it stands up to its end, its first Ctrl-Z or
// `limit` bytes other than carriage returns (as much as a text can take in
// of it: a long file is not read whole to load its start), through
// `block`, and puts it back there (past a byte order mark that the format
// takes). A stream that cannot be put back is read byte for byte and
// nothing of it is taken.
FileFormat ExamineTextFile(std::FILE* file, char* block, std::size_t size, std::size_t limit);

}  // namespace editor
