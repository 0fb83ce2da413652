/*
 * Refills the LaTeX paragraph around the cursor to the wrap width. ReflowParagraph finds the first
 * and last line, CollectWords copies their words, and Fill lays them out as new lines in memory.
 * Only when these differ from the text does Store write them back, and the cursor then moves
 * behind the paragraph, so that repeating the command can go on from there. Everything up to Store
 * only reads the text.
 */
#include "editor/reflow.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace editor {
namespace {

using Text = std::u16string_view;

// A view of the line's own characters, not a copy: do not keep it across a call that changes the
// lines.
Text LineText(const EditWindow& window, uint16_t line) {
  const LineRecord& record = window.lines[line];
  return Text(record.text, record.length);
}

bool IsBlank(TextChar c) {
  return c == ' ' || c == '\t';
}

// For a line of blanks this is the whole length, so Content is empty and IsBoundary takes the line
// as blank.
std::size_t IndentOf(Text line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i;
}

// The line from its first non-blank character.
Text Content(Text line) {
  return line.substr(IndentOf(line));
}

bool StartsWith(Text text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (text[i] != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

bool IsLetter(TextChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The control word `name` (a backslash and letters) begins the text, not
// a longer one (\par, not \parbox).
bool StartsWithWord(Text text, std::string_view name) {
  // A star, brace or bracket may follow the name: \section* and \section{ both match \section.
  return StartsWith(text, name) && (text.size() == name.size() || !IsLetter(text[name.size()]));
}

constexpr std::string_view kBoundaryWords[] = {
    "\\begin",      "\\end",           "\\part",      "\\chapter",      "\\section",
    "\\subsection", "\\subsubsection", "\\paragraph", "\\subparagraph", "\\par",
};
// Compared as plain prefixes, without the letter check of the words: "%" covers a line that is all
// comment, whatever follows.
constexpr std::string_view kBoundaryMarks[] = {"\\[", "\\]", "$$", "%"};

// A line that belongs to no paragraph.
bool IsBoundary(Text line) {
  const Text content = Content(line);
  if (content.empty()) return true;
  for (std::string_view mark : kBoundaryMarks) {
    if (StartsWith(content, mark)) return true;
  }
  for (std::string_view word : kBoundaryWords) {
    if (StartsWithWord(content, word)) return true;
  }
  return false;
}

// An item line is no boundary: it starts a paragraph of its own and is refilled with the lines
// after it.
bool IsItem(Text line) {
  return StartsWithWord(Content(line), "\\item");
}

// Where the line's % comment begins (a % after an even number of
// backslashes), or npos.
std::size_t CommentStart(Text line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      // Skips the character after the backslash. In 50\% a % b the first % is passed over and the
      // result is 7; in \\% the backslashes pair up and the result is 2.
      ++i;
    } else if (line[i] == '%') {
      return i;
    }
  }
  return Text::npos;
}

bool EndsParagraph(Text line) {
  const std::size_t end = line.find_last_not_of(u" \t");
  const bool lineBreak =
      end != Text::npos && end >= 1 && line[end] == '\\' && line[end - 1] == '\\';
  return lineBreak || CommentStart(line) != Text::npos;
}

constexpr std::string_view kVerbatimNames[] = {
    "verbatim",   "verbatim*", "Verbatim", "Verbatim*", "BVerbatim",    "LVerbatim",
    "lstlisting", "minted",    "alltt",    "comment",   "filecontents", "filecontents*",
};

// The verbatim-like environment `line` begins (`opening`) or ends, if any.
bool NamesVerbatim(Text line, bool opening) {
  const std::string_view command = opening ? "\\begin{" : "\\end{";
  for (std::size_t at = line.find(u'\\'); at != Text::npos; at = line.find(u'\\', at + 1)) {
    const Text rest = line.substr(at);
    if (!StartsWith(rest, command)) continue;
    const Text name = rest.substr(command.size());
    for (std::string_view verbatim : kVerbatimNames) {
      // The closing brace must follow at once, so "verbatim" does not match verbatim*, which has
      // its own entry, nor a longer unlisted name.
      if (StartsWith(name, verbatim) && name.size() > verbatim.size() &&
          name[verbatim.size()] == '}') {
        return true;
      }
    }
  }
  return false;
}

// The line lies inside a verbatim-like environment (its \begin and \end
// lines included).
bool InVerbatim(const EditWindow& window, uint16_t target) {
  // Whether a line is inside depends on all lines before it, so the scan starts at the top of the
  // text. The opening is tested before the end, so a line holding both opens and closes the
  // environment, yet counts as inside when it is the target.
  bool inside = false;
  for (uint16_t line = 0; line <= target; ++line) {
    const Text text = LineText(window, line);
    if (!inside && NamesVerbatim(text, true)) {
      inside = true;
      if (line == target) return true;
    }
    if (inside && NamesVerbatim(text, false)) {
      if (line == target) return true;
      inside = false;
    }
  }
  return inside;
}

// The words of the lines, a comment as one word at the end.
void CollectWords(Text line, std::vector<std::u16string>& words) {
  const std::size_t comment = CommentStart(line);
  const Text body = line.substr(0, comment);
  std::size_t at = 0;
  while (at < body.size()) {
    while (at < body.size() && IsBlank(body[at])) ++at;
    // The last word has no blank after it; the npos is cut down to the end of the body.
    const std::size_t end = std::min(body.find_first_of(u" \t", at), body.size());
    if (end > at) words.emplace_back(body.substr(at, end - at));
    at = end;
  }
  // Kept whole with its blanks, so Fill cannot break it and leave its tail as live text. Only the
  // last line of a paragraph can have one, since EndsParagraph stops there.
  if (comment != Text::npos) words.emplace_back(line.substr(comment));
}

// The indent counts towards `width`, and a tab as one character. With width 10, "aaaa" and "bbbbb"
// share a line (4 + 1 + 5 = 10). The first word of a line is taken without a test, so one longer
// than the width stands alone.
std::vector<std::u16string> Fill(const std::vector<std::u16string>& words, Text firstIndent,
                                 Text indent, std::size_t width) {
  std::vector<std::u16string> lines;
  std::u16string line(firstIndent);
  bool empty = true;
  for (const std::u16string& word : words) {
    if (!empty && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line = std::u16string(indent);
      empty = true;
    }
    if (!empty) line += u' ';
    line += word;
    empty = false;
  }
  lines.push_back(line);
  return lines;
}

// Stores the filled lines over lines first..last. The table grows first,
// so a full text changes nothing; a line that cannot be stored stops the
// rest (the step keeps what was done for undo).
bool Store(EditWindow& window, uint16_t first, uint16_t last,
           const std::vector<std::u16string>& lines) {
  const std::size_t old = last - first + 1u;
  if (lines.size() > old && !InsertLines(&window, static_cast<uint16_t>(last + 1),
                                         static_cast<uint16_t>(lines.size() - old))) {
    return false;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineRecord record{static_cast<uint16_t>(lines[i].size()),
                            const_cast<TextChar*>(lines[i].data())};
    if (!ReplaceLine(&window, static_cast<uint16_t>(first + i), &record)) return false;
  }
  // Surplus old lines go last, once the new text is in place: 5 lines refilled to 3 delete 2 lines
  // from first + 3.
  if (lines.size() < old) {
    DeleteLines(&window, static_cast<uint16_t>(first + lines.size()),
                static_cast<uint16_t>(old - lines.size()));
  }
  return true;
}

}  // namespace

void ReflowParagraph(EditWindow& window) {
  const uint16_t line = window.cursor().line;
  if (IsBoundary(LineText(window, line)) || InVerbatim(window, line)) {
    ui::Beep();
    return;
  }
  uint16_t first = line;
  // Goes up until the line itself is an item or the one above is a boundary or ends its own
  // paragraph.
  while (first > 0 && !IsItem(LineText(window, first)) &&
         !IsBoundary(LineText(window, first - 1)) && !EndsParagraph(LineText(window, first - 1))) {
    --first;
  }
  uint16_t last = line;
  while (!EndsParagraph(LineText(window, last)) && last + 1 < window.lineCount &&
         !IsBoundary(LineText(window, last + 1)) && !IsItem(LineText(window, last + 1))) {
    ++last;
  }
  const uint16_t wrap = Editor().wrapColumn;
  const std::size_t width = wrap != 0 ? wrap : kReflowWidth;
  std::vector<std::u16string> lines;
  // All the new lines are built before the text is touched, so running out of memory here leaves
  // it as it was.
  try {
    std::vector<std::u16string> words;
    for (uint16_t i = first; i <= last; ++i) CollectWords(LineText(window, i), words);
    const Text firstLine = LineText(window, first);
    const Text firstIndent = firstLine.substr(0, IndentOf(firstLine));
    // Lines after the first take the indent of the second line, which keeps the hanging indent of
    // an item; a single line uses its own.
    const Text second = first < last ? LineText(window, first + 1) : firstLine;
    lines = Fill(words, firstIndent, second.substr(0, IndentOf(second)), width);
  } catch (const std::bad_alloc&) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  // A paragraph that is already filled is neither stored nor marked as modified; only the cursor
  // moves.
  bool same = lines.size() == last - first + 1u;
  for (std::size_t i = 0; same && i < lines.size(); ++i) {
    same = LineText(window, static_cast<uint16_t>(first + i)) == Text(lines[i]);
  }
  const auto after = static_cast<uint16_t>(first + lines.size());
  if (!same) {
    const bool stored = Store(window, first, last, lines);
    // Set even when Store failed, because some lines may have been replaced by then.
    window.flags |= kModifiedFlag | kRedrawFlag;
    if (!stored) {
      ui::ReportError(ui::kErrorNoMemory);
      return;
    }
  }
  window.cursor() = after < window.lineCount ? TextPosition{0, after}
                                             : TextPosition{window.lines[after - 1].length,
                                                            static_cast<uint16_t>(after - 1)};
}

}  // namespace editor
