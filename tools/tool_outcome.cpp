/*
 * Turns the result of a tool run into one line of text: a name, then how the run went.
 * ToolOutcomeText gets the name from ToolDisplayName, falls back on the program's file name when
 * that is empty, and takes the first case that fits the result. Both build their text in a string
 * and leave the cutting to Put.
 */
#include "tools/tool_outcome.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "lang/edition.h"
#include "tools/runner/run_program.h"

namespace tools {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Cuts to room - 1 characters so that the terminator fits: with room 4, "done" becomes "don". A
// room of 0 writes nothing, not even the terminator.
void Put(std::string_view text, char* out, std::size_t room) {
  if (room == 0) return;
  const std::size_t length = text.size() < room ? text.size() : room - 1;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

// "1 error", "2 errors".
std::string Counted(uint32_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string_view BaseName(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

void ToolDisplayName(const char* entryName, char* out, std::size_t room) {
  std::string name;
  for (const char* c = entryName; *c != '\0'; ++c) {
    if (*c != '~') name += *c;
  }
  // The ends are trimmed first, since trailing blanks would otherwise pass for the gap before the
  // key. "- ~L~aTeX  F9" goes from "- LaTeX  F9" to "- LaTeX" to "LaTeX".
  std::string_view text = Trimmed(name);
  // The menu writes the key after a gap of blanks, in a column of its own.
  const std::size_t gap = text.rfind("  ");
  if (gap != std::string_view::npos) text = Trimmed(text.substr(0, gap));
  if (text.substr(0, 2) == "- ") text = Trimmed(text.substr(2));
  Put(text, out, room);
}

void ToolOutcomeText(const ToolOutcome& outcome, char* out, std::size_t room) {
  const lang::EditionTexts& words = lang::Texts();
  char name[64];
  ToolDisplayName(outcome.entryName, name, sizeof name);
  std::string line = name[0] != '\0' ? std::string(name) : std::string(BaseName(outcome.program));
  line += ": ";
  const std::string exitCode =
      std::string(words.outcomeExitCode) + " " + std::to_string(outcome.result);
  // Comes before the test for negative results so that a missing program is named whatever the
  // value of kRunNotFound.
  if (outcome.result == kRunNotFound) {
    line += std::string(BaseName(outcome.program)) + " " + words.outcomeNotFound;
  } else if (outcome.result < 0) {
    line += words.outcomeBroken;
  } else if (outcome.counted) {
    line += Counted(outcome.errors, words.outcomeError, words.outcomeErrors) + ", " +
            Counted(outcome.warnings, words.outcomeWarning, words.outcomeWarnings);
    if (outcome.rerun) line += std::string(", ") + words.outcomeRerun;
    // A failure the logs do not show (a file that does not exist, say).
    if (outcome.errors == 0 && outcome.result != 0) line += ", " + exitCode;
  } else {
    line += outcome.result == 0 ? std::string(words.outcomeDone) : exitCode;
  }
  Put(line, out, room);
}

}  // namespace tools
