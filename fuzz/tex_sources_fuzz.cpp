// Feeds arbitrary bytes to what reads TeX sources: the colour classes line
// by line with the carried state, the outline of a document whose main file
// they are (it may \input itself), the reference at each line's end, and the
// .bib reader. Every class must be one of the table's, every entry read from
// a .bib must have a key, and every outline entry must name a line of its
// file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/bib_keys.h"
#include "app/tex_outline.h"
#include "editor/tex_highlight.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t from = 0; from <= text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(from, std::min<std::size_t>(end - from, 4000)));
    from = end + 1;
  }

  editor::TexLineState state;
  std::vector<editor::TexClass> classes;
  for (const std::string& line : lines) {
    std::u16string chars;
    for (const char c : line) chars += static_cast<char16_t>(static_cast<unsigned char>(c));
    classes.assign(chars.size(), editor::TexClass::kCount);
    state = editor::HighlightTexLine(chars.data(), static_cast<uint16_t>(chars.size()), state,
                                     classes.data());
    for (const editor::TexClass c : classes) {
      if (c >= editor::TexClass::kCount) std::abort();
    }
    classes.assign(chars.size(), editor::TexClass::kCount);
    editor::HighlightBibLine(chars.data(), static_cast<uint16_t>(chars.size()), classes.data());
    for (const editor::TexClass c : classes) {
      if (c >= editor::TexClass::kCount) std::abort();
    }
    std::string typed;
    static_cast<void>(app::ReferenceAt(line, typed));
  }

  const app::DocumentScan scan = app::ScanDocument(
      "C:\\DOC\\MAIN.TEX", [&](const std::string&, std::vector<std::string>& out) {
        out = lines;
        return true;
      });
  for (const app::OutlineEntry& entry : scan.entries) {
    if (entry.line == 0 || entry.line > lines.size() || entry.level > app::kOutlineLabel) {
      std::abort();
    }
  }
  for (const app::BibEntry& entry : app::BibEntries(text)) {
    if (entry.key.empty()) std::abort();
  }
  return 0;
}
