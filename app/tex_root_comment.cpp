/*
 * Finds a document's main file through a magic comment in the first lines of a text. TexRootOfText
 * turns each line into UTF-8 and passes it to TexRootOfLine, which takes the line apart from the
 * front with SkipBlanks and TakeWord; the first name that converts to a DOS path is resolved and
 * returned.
 */
#include "app/tex_root_comment.h"

#include <string>

#include "host/code_points.h"
#include "ui/char_convert.h"
#include "ui/controls/path_ops.h"

namespace app {
namespace {

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// Takes `word` off the front of `text`, in any case.
bool TakeWord(std::string_view& text, std::string_view word) {
  // `text` is shortened only after a full match, so a failed attempt leaves it as it was.
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (ui::UpperChar(static_cast<unsigned char>(text[i])) !=
        ui::UpperChar(static_cast<unsigned char>(word[i]))) {
      return false;
    }
  }
  text.remove_prefix(word.size());
  return true;
}

}  // namespace

// The result is a view into the caller's line and lives no longer than that.
std::string_view TexRootOfLine(std::string_view line) {
  SkipBlanks(line);
  if (!TakeWord(line, "%")) return {};
  SkipBlanks(line);
  if (!TakeWord(line, "!") || !TakeWord(line, "TeX")) return {};
  // At least one blank must follow "TeX": an unchanged size means there was none, and "!TeXroot"
  // is refused.
  const std::size_t before = line.size();
  SkipBlanks(line);
  if (line.size() == before || !TakeWord(line, "root")) return {};
  SkipBlanks(line);
  if (!TakeWord(line, "=")) return {};
  SkipBlanks(line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  return line;
}

bool TexRootOfText(const editor::EditWindow& text, char (&root)[host::kDosPathSize]) {
  for (int i = 0; i < text.lineCount && i < kTexRootLines; ++i) {
    const editor::LineRecord& line = text.lines[i];
    if (line.text == nullptr) continue;
    // As the file has it: the name is a host name, in UTF-8.
    std::string bytes(4u * line.length, '\0');
    // UTF-8 takes at most four bytes for a character, which sizes the buffer; it is then cut to
    // the bytes written.
    bytes.resize(static_cast<std::size_t>(
        host::EncodeTextAsUtf8(line.text, line.length, bytes.data()) - bytes.data()));
    const std::string_view name = TexRootOfLine(bytes);
    if (name.empty() || name.size() >= host::kDosPathSize) continue;
    char relative[host::kDosPathSize];
    const std::string hostName(name);
    if (!host::DosPathFromHost(hostName.c_str(), relative, sizeof relative)) continue;
    // `root` must hold the text's own name before ResolvePath is called on it. Until here it is
    // untouched, so a false result leaves it unchanged.
    ui::CopyPath(root, text.fileName != nullptr ? text.fileName : "");
    ui::ResolvePath(root, relative);
    return true;
  }
  return false;
}

}  // namespace app
