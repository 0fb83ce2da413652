#include "app/scan_command_line.h"

#include <cstddef>
#include <cstring>

#include "host/memory.h"

namespace app {
namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';

// Writes into `out`, or only counts while `out` is null.
struct Writer {
  char* out;
  std::size_t length = 0;
  void Put(char c) {
    if (out != nullptr) out[length] = c;
    ++length;
  }
  void Put(const char* text) {
    while (*text != '\0') Put(*text++);
  }
  void PutRun(char c, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) Put(c);
  }
};

// The key word as the text of a quoted argument: a quote becomes \" with
// the backslashes before it doubled, and so do backslashes before the
// closing quote that follows when `quoteFollows`.
void PutQuotedText(Writer& w, const char* text, bool quoteFollows) {
  while (*text != '\0') {
    std::size_t backslashes = 0;
    while (text[backslashes] == kBackslash) ++backslashes;
    const char next = text[backslashes];
    if (next == kQuote) {
      w.PutRun(kBackslash, 2 * backslashes + 1);
      w.Put(kQuote);
      text += backslashes + 1;
    } else if (next == '\0') {
      w.PutRun(kBackslash, quoteFollows ? 2 * backslashes : backslashes);
      text += backslashes;
    } else {
      w.PutRun(kBackslash, backslashes);
      w.Put(next);
      text += backslashes + 1;
    }
  }
}

void PutKeyWord(Writer& w, const char* keyWord, bool inQuotes, char nextInTemplate) {
  if (inQuotes) {
    PutQuotedText(w, keyWord, nextInTemplate == kQuote);
    return;
  }
  w.Put(kQuote);
  PutQuotedText(w, keyWord, true);
  w.Put(kQuote);
}

void Build(Writer& w, const char* parameters, const char* const values[3]) {
  bool used[3] = {false, false, false};
  bool inQuotes = false;
  for (const char* p = parameters; *p != '\0';) {
    const int slot = p[0] == '%' && p[1] >= '1' && p[1] <= '3' ? p[1] - '1' : -1;
    if (slot >= 0 && !used[slot]) {
      used[slot] = true;
      if (slot == 0) {
        PutKeyWord(w, values[0], inQuotes, p[2]);
      } else {
        w.Put(values[slot]);
      }
      p += 2;
      continue;
    }
    // Quotes as the runner splits the line: a quote after an odd run of
    // backslashes is a character, not a quote.
    if (*p == kBackslash) {
      std::size_t run = 0;
      while (p[run] == kBackslash) ++run;
      for (std::size_t i = 0; i < run; ++i) w.Put(kBackslash);
      p += run;
      if (*p == kQuote && run % 2 == 1) {
        w.Put(kQuote);
        ++p;
      }
      continue;
    }
    if (*p == kQuote) inQuotes = !inQuotes;
    w.Put(*p++);
  }
  for (int slot = 0; slot < 3; ++slot) {
    if (used[slot]) continue;
    w.Put(' ');
    if (slot == 0) {
      PutKeyWord(w, values[0], inQuotes, '\0');
    } else {
      w.Put(values[slot]);
    }
  }
}

}  // namespace

char* BuildScanCommandLine(const char* parameters, const char* keyWord, const char* files,
                           const char* resultFile) {
  const char* const values[3] = {keyWord, files, resultFile};
  Writer count{nullptr};
  Build(count, parameters, values);
  auto* line = static_cast<char*>(host::MemAlloc(count.length + 1));
  if (line == nullptr) return nullptr;
  Writer write{line};
  Build(write, parameters, values);
  line[write.length] = '\0';
  return line;
}

}  // namespace app
