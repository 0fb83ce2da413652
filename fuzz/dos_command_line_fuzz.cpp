// Feeds arbitrary bytes to the DOS command line splitter as a plain
// program's command line and as the command interpreter's, and checks what
// no text may do: an unquoted word never holds a blank, and in the
// interpreter's line never a redirection character; no word is longer
// than the line.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/runner/dos_command_line.h"

namespace {

void Check(const std::vector<tools::DosWord>& words, std::string_view line, bool redirections) {
  size_t characters = 0;
  for (const tools::DosWord& word : words) {
    characters += word.text.size();
    if (word.quoted) continue;
    if (word.text.find_first_of(" \t") != std::string::npos) std::abort();
    if (redirections && word.text.find_first_of("<>") != std::string::npos) std::abort();
  }
  if (characters > line.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  Check(tools::SplitDosArguments(line), line, false);
  tools::DosCommandLine command;
  const bool ok = tools::ParseDosCommandLine(line, &command);
  Check(command.words, line, true);
  if (command.input.size() + command.output.size() > line.size()) std::abort();
  (void)ok;
  return 0;
}
