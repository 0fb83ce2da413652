/*
 * Reads a line character by character in Scan, which collects one word at a time and files it as
 * an argument or as the file of a pending redirection. DosQuotedWord is the inverse: it adds the
 * quotes and backslashes that Scan takes away, so a change to the quoting rules in one must be
 * matched in the other and in EndsInsideDosQuotes.
 */
#include "tools/runner/dos_command_line.h"

namespace tools {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

enum class Target : uint8_t { Word, Input, Output };

// The one scanner behind both entry points; `redirections` makes '<' and
// '>' operators.
bool Scan(std::string_view line, bool redirections, DosCommandLine* command) {
  DosWord word;
  // Kept apart from word.text being empty, so that a pair of quotes with nothing inside still
  // yields an empty word.
  bool inWord = false;
  bool inQuotes = false;
  Target target = Target::Word;
  bool ok = true;
  const auto finish = [&] {
    if (!inWord) return;
    if (target == Target::Input) {
      command->input = word.text;
    } else if (target == Target::Output) {
      command->output = word.text;
    } else {
      command->words.push_back(word);
    }
    target = Target::Word;
    word = DosWord{};
    inWord = false;
  };
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (!inQuotes && IsBlank(c)) {
      finish();
      ++i;
      continue;
    }
    if (!inQuotes && redirections && (c == '<' || c == '>')) {
      finish();
      // finish resets target only when it stores a word, so a target still pending here had no
      // file name.
      if (target != Target::Word) ok = false;  // "> >": the first has no file
      if (c == '<') {
        target = Target::Input;
        ++i;
      } else {
        const bool append = i + 1 < line.size() && line[i + 1] == '>';
        command->appendOutput = append;
        target = Target::Output;
        i += append ? 2 : 1;
      }
      continue;
    }
    inWord = true;
    if (c == '\\') {
      size_t run = 0;
      while (i + run < line.size() && line[i + run] == '\\') ++run;
      // With three backslashes before a quote, one backslash and a literal quote are added and the
      // quote is skipped. With two, one backslash is added and the quote is left for the next
      // round, where it switches inQuotes.
      if (i + run < line.size() && line[i + run] == '"') {
        word.text.append(run / 2, '\\');
        i += run;
        if (run % 2 == 1) {
          word.text += '"';
          ++i;
        }
      } else {
        word.text.append(run, '\\');
        i += run;
      }
      continue;
    }
    if (c == '"') {
      inQuotes = !inQuotes;
      word.quoted = true;
      ++i;
      continue;
    }
    word.text += c;
    ++i;
  }
  finish();
  return ok && target == Target::Word;
}

}  // namespace

std::vector<DosWord> SplitDosArguments(std::string_view line) {
  DosCommandLine command;
  // The result can be ignored: without redirections target stays Word and Scan returns true.
  Scan(line, false, &command);
  return command.words;
}

bool ParseDosCommandLine(std::string_view line, DosCommandLine* command) {
  *command = DosCommandLine{};
  return Scan(line, true, command);
}

bool IsWildcard(const DosWord& word) {
  return !word.quoted && word.text.find_first_of("*?") != std::string::npos;
}

std::string DosQuotedWord(std::string_view word, bool inQuotes, bool quoteFollows) {
  // Backslashes are plain until a quote follows them, so only a trailing
  // run can meet a quote the line puts after the word.
  const bool trailingBackslash = !word.empty() && word.back() == '\\';
  const bool needsQuotes = word.find_first_of(" \t\"<>*?") != std::string_view::npos ||
                           (trailingBackslash && quoteFollows);
  if (!inQuotes && !needsQuotes) return std::string(word);
  const bool ownQuotes = !inQuotes;
  std::string out;
  if (ownQuotes) out += '"';
  std::size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Doubles the pending backslashes and adds one for the quote, so one backslash and a quote
      // become three backslashes and a quote.
      out.append(2 * backslashes + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled only when a quote comes next, either the closing one added
  // below or the line's own; otherwise Scan would read them back doubled.
  out.append((ownQuotes || quoteFollows ? 2 : 1) * backslashes, '\\');
  if (ownQuotes) out += '"';
  return out;
}

bool EndsInsideDosQuotes(std::string_view line) {
  bool inQuotes = false;
  std::size_t backslashes = 0;
  for (const char c : line) {
    if (c == '"' && backslashes % 2 == 0) inQuotes = !inQuotes;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return inQuotes;
}

}  // namespace tools
