/*
 * Builds the text a tool is started with, in two stages. The option functions write a dialog's
 * answers into a caller's buffer of kExtraOptionsSize bytes, and BuildToolCommandLine joins such
 * text with the entry's own options and the file name in one heap block. The caller owns that
 * block and frees it after the run.
 */
#include "tools/tool_command_line.h"

#include <cstdio>
#include <cstring>

#include "host/memory.h"

namespace tools {
namespace {

// Appends at the terminator strlen finds, so `out` must already hold a string; snprintf cuts
// whatever exceeds the room left.
void AppendNumber(char* out, const char* option, long value) {
  const size_t used = std::strlen(out);
  std::snprintf(out + used, kExtraOptionsSize - used, "%s%ld", option, value);
}

// First page 3, last page 0 and orientation 1 append " /b3 /tr1".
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
  const size_t optionsLength = std::strlen(options);
  const size_t extraLength = std::strlen(extra);
  const size_t nameLength = std::strlen(namePart);
  // The 2 bytes are for the blank and the terminator when there is no "%1"; replacing a "%1" needs
  // less.
  auto* line = static_cast<char*>(host::MemAlloc(optionsLength + extraLength + nameLength + 2));
  if (line == nullptr) return nullptr;
  std::memcpy(line, options, optionsLength);
  std::memcpy(line + optionsLength, extra, extraLength + 1);
  // Searched before the name goes in, so a "%1" inside the name itself is left as it is.
  char* placeholder = std::strstr(line, "%1");
  if (placeholder == nullptr) {
    char* end = line + optionsLength + extraLength;
    *end++ = ' ';
    std::memcpy(end, namePart, nameLength + 1);
    return line;
  }
  // The name takes the two characters of "%1": the rest moves by the
  // difference, within the room allocated for a blank and the name.
  std::memmove(placeholder + nameLength, placeholder + 2, std::strlen(placeholder + 2) + 1);
  // The tail had to move first, or a name longer than two characters would overwrite it.
  std::memcpy(placeholder, namePart, nameLength);
  return line;
}

}  // namespace tools
