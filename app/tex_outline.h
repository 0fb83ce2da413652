#pragma once
// The structure of a TeX document read from its sources: the sectioning
// commands and labels of the main file and of every file it \input-s or
// \include-s (followed recursively, the names taken relative to the main
// file's folder as TeX takes them), and the .bib files it names. Pure: the
// lines of each file come from the caller.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr uint8_t kOutlineLabel = 5;  // levels 0 (\part) to 4 (\subsubsection)

struct OutlineEntry {
  uint8_t level;
  std::string file;     // DOS name
  uint32_t line;        // 1-based
  std::string text;     // the title, or the label's name
  std::string section;  // for a label, the title it stands under
};

struct DocumentScan {
  std::vector<OutlineEntry> entries;  // in reading order
  std::vector<std::string> bibFiles;  // DOS names, each once
};

// Lines of a file in code page bytes; false when it cannot be read.
using ReadSource = std::function<bool(const std::string& file, std::vector<std::string>& lines)>;

DocumentScan ScanDocument(const std::string& mainFile, const ReadSource& read);

// The file `written` (as in \input{…}: '/' between folders, ".tex" when
// it has no extension, `extension` instead for a .bib) names, relative to
// the folder of `mainFile`.
std::string SourceName(const std::string& mainFile, std::string_view written,
                       std::string_view extension);

// What a key should list at the end of `before` (a line up to the cursor):
// inside the braces of \ref and kin the labels, inside those of \cite and
// kin the .bib keys; `typed` is what stands after the brace or the last
// comma.
enum class ReferenceKind : uint8_t { kNone, kLabel, kCitation };
ReferenceKind ReferenceAt(std::string_view before, std::string& typed);

}  // namespace app
