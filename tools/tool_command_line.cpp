/*
 * Turns dialog answers into option text, and joins options, file name and cursor place into one
 * command line. The option builders write into a caller's buffer of kExtraOptionsSize bytes and
 * cut what does not fit. BuildToolCommandLine reads the joined text once from left to right, so a
 * placeholder inside an inserted name is not replaced.
 */
#include "tools/tool_command_line.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/memory.h"
#include "tools/runner/dos_command_line.h"

namespace tools {
namespace {

void AppendNumber(char* out, const char* option, long value) {
  // Needs a terminated string in `out` already, which is why the builders that append empty it
  // first.
  const size_t used = std::strlen(out);
  std::snprintf(out + used, kExtraOptionsSize - used, "%s%ld", option, value);
}

void AppendPages(int16_t first, int16_t last, uint8_t orientation, char* out) {
  if (first != 0) AppendNumber(out, " /b", first);
  if (last != 0) AppendNumber(out, " /e", last);
  if (orientation != 0) AppendNumber(out, " /tr", orientation);
}

}  // namespace

void PreviewerExtraOptions(int16_t first, int16_t last, uint8_t orientation, char* out) {
  out[0] = '\0';
  AppendPages(first, last, orientation, out);
}

void PrinterExtraOptions(uint16_t copies, int16_t first, int16_t last, uint8_t orientation,
                         char* out) {
  out[0] = '\0';
  if (copies != 1) AppendNumber(out, " /nf", copies);
  AppendPages(first, last, orientation, out);
}

void MfJobExtraOptions(const char* font, const char* sizes, const char* printer, char* out) {
  std::snprintf(out, kExtraOptionsSize, " f=%s s=%s m=%s", font, sizes, printer);
}

char* BuildToolCommandLine(const char* options, const char* extra, const char* namePart,
                           const ToolPlace& place) {
  const std::string pattern = std::string(options) + extra;
  const std::string_view text(pattern);
  std::string line;
  bool named = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Doubling is no escape: "%%1" gives a '%' and then the name. A '%' at the very end is copied.
    const char what = i + 1 < text.size() && text[i] == '%' ? text[i + 1] : '\0';
    const bool word = (what == '1' && !named) || what == 'F';
    // Judged on the pattern, not on `line`, so quotes that came in with an earlier name do not
    // count.
    const bool inQuotes = word && EndsInsideDosQuotes(text.substr(0, i));
    // At the text's end i + 2 equals its size; compare then sees an empty piece and does not
    // throw.
    const bool quoteFollows = word && text.compare(i + 2, 1, "\"") == 0;
    if (what == '1' && !named) {
      line += DosQuotedWord(namePart, inQuotes, quoteFollows);
      named = true;
    } else if (what == 'L') {
      line += std::to_string(place.line);
    } else if (what == 'F') {
      line += DosQuotedWord(place.file, inQuotes, quoteFollows);
    } else {
      line += text[i];
      continue;
    }
    // Skips the placeholder's second character; the loop's own step skips the '%'.
    ++i;
  }
  if (!named) {
    line += ' ';
    line += DosQuotedWord(namePart, EndsInsideDosQuotes(text), false);
  }
  auto* copy = static_cast<char*>(host::MemAlloc(line.size() + 1));
  if (copy != nullptr) std::memcpy(copy, line.c_str(), line.size() + 1);
  return copy;
}

}  // namespace tools
