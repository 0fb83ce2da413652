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

char* BuildToolCommandLine(const char* options, const char* extra, const char* namePart) {
  std::string line = std::string(options) + extra;
  const std::size_t placeholder = line.find("%1");
  const bool inQuotes = EndsInsideDosQuotes(std::string_view(line).substr(0, placeholder));
  if (placeholder == std::string::npos) {
    line += ' ';
    line += DosQuotedWord(namePart, inQuotes, false);
  } else {
    const bool quoteFollows = line.compare(placeholder + 2, 1, "\"") == 0;
    line.replace(placeholder, 2, DosQuotedWord(namePart, inQuotes, quoteFollows));
  }
  auto* copy = static_cast<char*>(host::MemAlloc(line.size() + 1));
  if (copy != nullptr) std::memcpy(copy, line.c_str(), line.size() + 1);
  return copy;
}

}  // namespace tools
