#pragma once
// The key word search's result file: one file name per line, as the scan
// program wrote it. It is read in pieces of at most 139 characters; the
// line end (LF, or CR LF) is not part of a piece, so a longer line gives
// several pieces. A line end alone (an empty line, or the end of a line
// that filled its last piece) gives none.
#include <cstdio>

namespace app {

inline constexpr int kResultPieceSize = 140;  // 139 characters and the terminator

// The next piece into `piece`; false at the end of the file.
bool ReadResultPiece(std::FILE* file, char (&piece)[kResultPieceSize]);

// The number of pieces of the file, or -1 when it cannot be opened.
int CountResultPieces(const char* name);

}  // namespace app
