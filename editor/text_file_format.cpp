/*
 * Scans a stream block by block to learn its line ends and whether it is UTF-8, then seeks back so
 * that it can be read again. A single check is fed block after block, and its verdict is combined
 * with the byte order mark and the first line end met on the way. Until the final seek succeeds,
 * the result stays a new text's format without decoding.
 */
#include "editor/text_file_format.h"

#include <algorithm>
#include <cstring>

#include "host/cp437_utf8.h"

namespace editor {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkLength = sizeof kByteOrderMark - 1;
constexpr char kCtrlZ = 0x1A;

}  // namespace

FileFormat ExamineTextFile(std::FILE* file, char* block, std::size_t size, std::size_t limit) {
  FileFormat result{NewTextFormat(), false, false};
  const long start = std::ftell(file);
  if (start < 0) return result;

  host::Utf8Check check;
  bool byteOrderMark = false;
  bool lineEndSeen = false;
  bool lfLineEnds = false;
  char before = '\0';  // the byte in front of the block
  bool first = true;
  std::size_t examined = 0;
  bool ended = false;  // the end of the file, or a Ctrl-Z, was seen
  while (!ended && examined < limit) {
    std::size_t count = std::fread(block, 1, size, file);
    ended = count == 0;
    if (ended) break;
    // Carriage returns use up none of the limit, which is tested only between blocks, so the last
    // block may overshoot it.
    examined += count - static_cast<std::size_t>(std::count(block, block + count, '\r'));
    const void* ctrlZ = std::memchr(block, kCtrlZ, count);
    if (ctrlZ != nullptr) count = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - block);
    const char* from = block;
    if (first && count >= kByteOrderMarkLength &&
        std::memcmp(block, kByteOrderMark, kByteOrderMarkLength) == 0) {
      byteOrderMark = true;
      from += kByteOrderMarkLength;
    }
    first = false;
    if (!lineEndSeen) {
      if (const void* lf = std::memchr(block, '\n', count)) {
        const auto* at = static_cast<const char*>(lf);
        lineEndSeen = true;
        // A CR LF may straddle two blocks: if one ends in CR and the next starts with LF, `before`
        // holds the CR.
        lfLineEnds = (at == block ? before : at[-1]) != '\r';
      }
    }
    check.Feed(from, count - static_cast<std::size_t>(from - block));
    if (count > 0) before = block[count - 1];
    ended = ctrlZ != nullptr;
  }

  // Stopping at the limit can cut a multi-byte character in two, so the full verdict needs the
  // end.
  const bool fits = ended ? check.Fits() : check.FitsSoFar();
  const bool markTaken = byteOrderMark && fits;
  if (std::fseek(file, start + (markTaken ? static_cast<long>(kByteOrderMarkLength) : 0),
                 SEEK_SET) != 0) {
    return result;
  }
  result.format.lfLineEnds = lfLineEnds;
  result.format.byteOrderMark = markTaken;
  // A mark followed by plain ASCII gives utf8 without decode, as the mark is never fed to the
  // check.
  if (markTaken || check.HighBytes()) result.format.utf8 = fits;
  result.decode = result.format.utf8 && check.HighBytes();
  result.notUtf8 = check.HighBytes() && !fits;
  return result;
}

}  // namespace editor
