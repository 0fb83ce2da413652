/*
 * Walks a TeX document line by line to collect its headings, labels and bibliography files, and
 * tells whether the text before a cursor stands in a reference or citation argument. ScanDocument
 * starts one Scanner on the main file. File hands its lines to Line, and Line calls File again at
 * an include command, so the entries of an included file land where it is named. The Scanner
 * carries the current title and the visited files through that recursion. ReferenceAt shares only
 * the command tables and the letter test with the scan.
 */
#include "app/tex_outline.h"

#include <algorithm>

#include "ui/char_convert.h"

namespace app {
namespace {

// Sectioning commands by level.
constexpr std::string_view kLevels[] = {"part", "chapter", "section", "subsection",
                                        "subsubsection"};
constexpr std::string_view kIncludes[] = {"input", "include", "subfile"};
constexpr std::string_view kBibliographies[] = {"bibliography", "addbibresource"};
// Words are matched exactly and by case, so a capitalised form such as Cref needs its own entry.
constexpr std::string_view kLabelReferences[] = {
    "ref",  "eqref",   "pageref",   "autoref",  "cref",     "Cref", "vref",
    "Vref", "nameref", "labelcref", "cpageref", "Cpageref", "fref", "Fref"};
constexpr std::string_view kCitations[] = {
    "cite",      "citep",     "citet",     "citealp",  "citealt",  "citeauthor",
    "citeyear",  "citetitle", "Cite",      "Citep",    "Citet",    "parencite",
    "Parencite", "textcite",  "Textcite",  "autocite", "Autocite", "footcite",
    "nocite",    "smartcite", "supercite", "fullcite"};
// Bounds the recursion through a chain of different files: the main file has depth 0, so one at
// depth 17 is not read. Loops end earlier, through the visited list.
constexpr int kMaxDepth = 16;

template <std::size_t N>
bool In(const std::string_view (&table)[N], std::string_view word) {
  return std::find(std::begin(table), std::end(table), word) != std::end(table);
}

// ASCII only, so a command word ends at a digit, a blank or a star.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The line without its comment.
std::string_view Code(std::string_view line) {
  // The character after a backslash is skipped whatever it is: in "50\% of" the percent sign stays
  // text, while in "\\% note" the second backslash is the skipped one and the comment starts at
  // the percent sign.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '%') {
      return line.substr(0, i);
    }
  }
  return line;
}

// After a command word at `at`: blanks, a star, optional [arguments]; then
// the {argument} with its nested braces (to the line's end when it stays
// open). False when no brace follows.
bool Argument(std::string_view line, std::size_t& at, std::string& argument) {
  while (at < line.size() && line[at] == ' ') ++at;
  if (at < line.size() && line[at] == '*') ++at;
  while (at < line.size() && line[at] == '[') {
    const std::size_t close = line.find(']', at);
    if (close == std::string_view::npos) return false;
    at = close + 1;
  }
  while (at < line.size() && line[at] == ' ') ++at;
  if (at >= line.size() || line[at] != '{') return false;
  int depth = 0;
  const std::size_t open = at;
  for (; at < line.size(); ++at) {
    // An escaped brace must not change the depth.
    if (line[at] == '\\') {
      ++at;
    } else if (line[at] == '{') {
      ++depth;
    } else if (line[at] == '}' && --depth == 0) {
      break;
    }
  }
  // A backslash as the line's last character leaves `at` one past the line's size, hence the min.
  // With a closed argument `at` rests on the closing brace.
  argument.assign(line.substr(open + 1, std::min(at, line.size()) - open - 1));
  return true;
}

// The comma-separated names of an argument, blanks around them dropped.
std::vector<std::string> Names(const std::string& argument) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from <= argument.size()) {
    std::size_t comma = argument.find(',', from);
    if (comma == std::string::npos) comma = argument.size();
    std::string name = argument.substr(from, comma - from);
    // For a piece of blanks only, the search gives npos and everything is erased; on the next line
    // npos + 1 wraps to 0, which is still a valid position.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.push_back(name);
    from = comma + 1;
  }
  return names;
}

// The state of one scan. It holds references to the arguments of ScanDocument, so it must not
// outlive that call.
struct Scanner {
  const std::string& mainFile;
  const ReadSource& read;
  DocumentScan scan;
  std::vector<std::string> visited;
  std::string section;

  void File(const std::string& file, int depth) {
    const auto same = [&](const std::string& seen) { return ui::SameIgnoringCase(seen, file); };
    if (depth > kMaxDepth || std::any_of(visited.begin(), visited.end(), same)) return;
    // Entered before reading, so a file that includes itself stops here and an unreadable one is
    // not asked for twice.
    visited.push_back(file);
    std::vector<std::string> lines;
    if (!read(file, lines)) return;
    for (std::size_t n = 0; n < lines.size(); ++n)
      Line(file, static_cast<uint32_t>(n + 1), lines[n], depth);
  }

  // A command that matches no table leaves `i` on its backslash, so its braces are still searched:
  // \textbf{\label{a}} yields the label a.
  void Line(const std::string& file, uint32_t number, std::string_view whole, int depth) {
    const std::string_view line = Code(whole);
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\\') continue;
      std::size_t end = i + 1;
      while (end < line.size() && IsLetter(line[end])) ++end;
      const std::string_view word = line.substr(i + 1, end - i - 1);
      std::size_t at = end;
      std::string argument;
      if (const auto* level = std::find(std::begin(kLevels), std::end(kLevels), word);
          level != std::end(kLevels)) {
        if (!Argument(line, at, argument)) continue;
        section = argument;
        // The position in kLevels is the level, so "section" gives 2; reordering the table would
        // change the levels.
        scan.entries.push_back(
            {static_cast<uint8_t>(level - std::begin(kLevels)), file, number, argument, {}});
      } else if (word == "label") {
        if (!Argument(line, at, argument)) continue;
        scan.entries.push_back({kOutlineLabel, file, number, argument, section});
      } else if (In(kIncludes, word)) {
        if (!Argument(line, at, argument)) {
          // Plain TeX's \input name, ended by a blank.
          while (at < line.size() && line[at] == ' ') ++at;
          // Argument has already moved `at` over the blanks. In "\input chap1 text" the name is
          // "chap1"; a closing brace ends it too, for an \input inside a group.
          const std::size_t stop = line.find_first_of(" }", at);
          argument.assign(line.substr(at, stop == std::string_view::npos ? stop : stop - at));
          if (argument.empty()) continue;
        }
        // The included file is scanned before the rest of this line. `section` is shared, so its
        // first labels stand under the title reached here, and its last title holds on afterwards.
        File(SourceName(mainFile, argument, "tex"), depth + 1);
      } else if (In(kBibliographies, word)) {
        if (!Argument(line, at, argument)) continue;
        for (const std::string& name : Names(argument)) {
          const std::string bib = SourceName(mainFile, name, "bib");
          if (std::find(scan.bibFiles.begin(), scan.bibFiles.end(), bib) == scan.bibFiles.end()) {
            scan.bibFiles.push_back(bib);
          }
        }
      } else {
        continue;
      }
      // The loop's increment then steps past the closing brace, so commands inside a matched
      // argument are not scanned themselves.
      i = at;
    }
  }
};

}  // namespace

std::string SourceName(const std::string& mainFile, std::string_view written,
                       std::string_view extension) {
  // Keeps the separator with the folder; the colon covers a name such as "C:THESIS.TEX", whose
  // folder part is "C:".
  const std::size_t slash = mainFile.find_last_of("\\:");
  std::string name = slash == std::string::npos ? std::string() : mainFile.substr(0, slash + 1);
  std::string relative(written);
  std::replace(relative.begin(), relative.end(), '/', '\\');
  // A name that starts at the root or with a drive does not take the main file's folder. The size
  // test guards the look at the second character.
  if (relative.size() > 1 && (relative[0] == '\\' || relative[1] == ':')) name.clear();
  while (relative.rfind(".\\", 0) == 0) relative.erase(0, 2);
  name += relative;
  const std::size_t last = name.find_last_of("\\:");
  // Only the part after the last separator counts, so the dots in "..\one" do not pass for an
  // extension and it becomes "..\one.tex".
  if (name.find('.', last == std::string::npos ? 0 : last + 1) == std::string::npos) {
    name += '.';
    name += extension;
  }
  return name;
}

DocumentScan ScanDocument(const std::string& mainFile, const ReadSource& read) {
  Scanner scanner{mainFile, read, {}, {}, {}};
  scanner.File(mainFile, 0);
  return scanner.scan;
}

// Works backwards from the cursor. For "\cite[p. 3]{a, b" the last brace is the open one, the step
// back over the brackets reaches "cite", and `typed` becomes "b".
ReferenceKind ReferenceAt(std::string_view before, std::string& typed) {
  const std::size_t open = before.find_last_of("{}");
  // When the nearest brace is a closing one, the cursor stands outside that argument.
  if (open == std::string_view::npos || before[open] != '{') return ReferenceKind::kNone;
  const std::string_view inside = before.substr(open + 1);
  if (inside.find_first_of("%\\") != std::string_view::npos) return ReferenceKind::kNone;
  std::size_t at = open;
  // Back over [optional arguments] and a star to the command word.
  while (at > 0 && (before[at - 1] == ']' || before[at - 1] == '*' || before[at - 1] == ' ')) {
    if (before[at - 1] == ']') {
      const std::size_t bracket = before.rfind('[', at - 1);
      if (bracket == std::string_view::npos) return ReferenceKind::kNone;
      at = bracket;
    } else {
      --at;
    }
  }
  std::size_t start = at;
  while (start > 0 && IsLetter(before[start - 1])) --start;
  if (start == 0 || before[start - 1] != '\\') return ReferenceKind::kNone;
  const std::string_view word = before.substr(start, at - start);
  const std::size_t comma = inside.find_last_of(',');
  // Set before the word is looked up, so `typed` has a meaning only when the result is not kNone.
  typed.assign(comma == std::string_view::npos ? inside : inside.substr(comma + 1));
  typed.erase(0, typed.find_first_not_of(' '));
  if (In(kLabelReferences, word)) return ReferenceKind::kLabel;
  if (In(kCitations, word)) return ReferenceKind::kCitation;
  return ReferenceKind::kNone;
}

}  // namespace app
