// Feeds arbitrary bytes, line by line, to the TeX word splitter, with and
// without babel's shorthands: every word must lie within its line, after
// the one before it, and have a spelling; and a word list of the same bytes
// must hold only words it could write back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/personal_words.h"
#include "editor/line_code_points.h"
#include "editor/tex_words.h"

namespace {

void Split(std::string_view bytes, bool german) {
  editor::TexWordState state;
  editor::TexWords words;
  std::u32string points;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    // Each byte a code page character, as a line of a bytes text holds it.
    const std::string_view piece = bytes.substr(0, end);
    std::u16string line(piece.begin(), piece.end());
    for (char16_t& c : line) c &= 0xFF;
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.size() > 0xFFFF) line.resize(0xFFFF);
    const editor::LineRecord record{static_cast<uint16_t>(line.size()), line.data()};
    editor::LineCodePoints(record, points);
    state = editor::SplitTexWords(points, state, editor::TexWordOptions{german}, words);
    uint32_t previous = 0;
    for (const editor::TexWord& word : words.words) {
      if (word.begin < previous || word.end <= word.begin || word.end > points.size() ||
          word.spellingLength == 0 ||
          word.spellingBegin + word.spellingLength > words.spellings.size()) {
        std::abort();
      }
      previous = word.end;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Split(bytes, false);
  Split(bytes, true);
  for (const std::string& word : app::ParsePersonalWords(bytes)) {
    if (app::ParsePersonalWords(word + "\n").size() != 1) std::abort();
  }
  return 0;
}
