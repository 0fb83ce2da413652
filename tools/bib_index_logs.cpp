/*
 * Turns a whole transcript into calls to the caller's sink, one per recognised message, in
 * transcript order. Each reader splits the text into lines and walks them by index, looking at a
 * neighbouring line when place and message stand apart. The place helpers pick out file and line
 * number, and Hand copies the result into an entry. Until that copy the pieces are views into the
 * caller's text, which must stay unchanged during the call.
 */
#include "tools/bib_index_logs.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tools {
namespace {

// Empty lines are kept, because the readers report index + 1 as the transcript's line number. A
// newline at the very end adds no line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Stops at the first character that is no digit, so "3 of file refs.bib" gives 3, and text without
// a leading digit gives 0. It also stops once value reaches 429496729, before the multiplication
// could wrap.
uint32_t Number(std::string_view text) {
  uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9' || value > UINT32_MAX / 10 - 1) break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

// Needs a room of at least 1; longer text is cut to room - 1 bytes so that the terminator fits.
void Copy(char* to, std::size_t room, std::string_view from) {
  const std::size_t length = std::min(from.size(), room - 1);
  std::memcpy(to, from.data(), length);
  to[length] = '\0';
}

void Hand(ToolLogSink sink, void* context, std::string_view file, uint32_t line,
          std::string_view message, bool warning) {
  TexLogError entry{};
  Copy(entry.file, sizeof entry.file, file);
  entry.line = line;
  Copy(entry.message, sizeof entry.message, Trimmed(message));
  // The entry is a local, so a sink that keeps it must copy it.
  sink(context, entry, warning);
}

// "line N of file F" or "while reading file F": the place; false for
// anything else.
bool BibTexPlace(std::string_view text, std::string_view* file, uint32_t* line) {
  constexpr std::string_view kLine = "line ";
  constexpr std::string_view kOfFile = " of file ";
  constexpr std::string_view kReading = "while reading file ";
  if (StartsWith(text, kReading)) {
    *file = Trimmed(text.substr(kReading.size()));
    *line = 0;
    return !file->empty();
  }
  if (!StartsWith(text, kLine)) return false;
  const std::size_t of = text.find(kOfFile);
  if (of == std::string_view::npos) return false;
  *line = Number(text.substr(kLine.size()));
  *file = Trimmed(text.substr(of + kOfFile.size()));
  return !file->empty();
}

// "(file = F, line = N" or "(input = F, line = N": the place.
bool MakeIndexPlace(std::string_view header, std::string_view* file, uint32_t* line) {
  const std::size_t open = header.find('(');
  if (open == std::string_view::npos) return false;
  const std::size_t equals = header.find(" = ", open);
  // The first match wins, so a warning with both input and output is placed in the input file.
  const std::size_t comma = header.find(", line = ", open);
  // Nothing is written to the outputs before this check passes; ReadMakeIndexLog relies on that to
  // keep its transcript defaults. Without the order test, a header whose first " = " is the one
  // inside ", line = " would make the length below wrap.
  if (equals == std::string_view::npos || comma == std::string_view::npos || comma < equals) {
    return false;
  }
  *file = header.substr(equals + 3, comma - equals - 3);
  *line = Number(header.substr(comma + 9));
  return true;
}

}  // namespace

void ReadBibTexLog(std::string_view text, const char* transcript, ToolLogSink sink, void* context) {
  constexpr std::string_view kWarning = "Warning--";
  constexpr std::string_view kDashes = "---";
  const std::vector<std::string_view> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    std::string_view file;
    uint32_t number = 0;
    if (StartsWith(line, kWarning)) {
      const std::string_view next = i + 1 < lines.size() ? lines[i + 1] : std::string_view{};
      if (StartsWith(next, "--") && BibTexPlace(next.substr(2), &file, &number)) {
        Hand(sink, context, file, number, line.substr(kWarning.size()), true);
        ++i;
      } else {
        Hand(sink, context, transcript, static_cast<uint32_t>(i + 1), line.substr(kWarning.size()),
             true);
      }
      continue;
    }
    const std::size_t dashes = line.find(kDashes);
    if (dashes == std::string_view::npos ||
        !BibTexPlace(line.substr(dashes + kDashes.size()), &file, &number)) {
      continue;
    }
    // Dashes at the start of a line mean that the message is the line above; on the first line
    // there is none, and the message stays empty.
    const std::string_view message =
        dashes > 0 ? line.substr(0, dashes) : (i > 0 ? lines[i - 1] : std::string_view{});
    Hand(sink, context, file, number, message, false);
  }
}

void ReadMakeIndexLog(std::string_view text, const char* transcript, ToolLogSink sink,
                      void* context) {
  const std::vector<std::string_view> lines = Lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const bool error = StartsWith(line, "!! ");
    if (!error && !StartsWith(line, "## ")) continue;
    std::string_view message = line.substr(3);
    std::string_view file = transcript;
    uint32_t number = static_cast<uint32_t>(i + 1);
    const std::string_view next = i + 1 < lines.size() ? Trimmed(lines[i + 1]) : std::string_view{};
    if (StartsWith(next, "-- ") && MakeIndexPlace(line, &file, &number)) {
      message = next.substr(3);
      ++i;
    }
    Hand(sink, context, file, number, message, !error);
  }
}

}  // namespace tools
