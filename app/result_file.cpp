/*
 * Cuts a text file into non-empty pieces and counts them with the same reader, so counting and
 * reading agree while the file is unchanged.
 */
#include "app/result_file.h"

#include "host/dos.h"

namespace app {

bool ReadResultPiece(std::FILE* file, char (&piece)[kResultPieceSize]) {
  for (;;) {
    int length = 0;
    int c = std::getc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(file)) {
      piece[length++] = static_cast<char>(c);
      // One byte stays free for the terminator: a line of 200 characters gives 139, then 61.
      if (length == kResultPieceSize - 1) break;
    }
    if (c == '\n' && length > 0 && piece[length - 1] == '\r') --length;
    piece[length] = '\0';
    if (length > 0) return true;
  }
}

int CountResultPieces(const char* name) {
  std::FILE* file = host::DosOpen(name, "rb");
  if (file == nullptr) return -1;
  char piece[kResultPieceSize];
  int count = 0;
  while (ReadResultPiece(file, piece)) ++count;
  std::fclose(file);
  return count;
}

}  // namespace app
