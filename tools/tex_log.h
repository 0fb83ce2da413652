#pragma once
// Reading the errors out of a TeX log. The reader is fed the log's bytes in
// pieces of any size and hands out each error as soon as it is complete:
// its message, the line and the file it belongs to.
//
// TeX reports an error in one of two forms:
//   ! Undefined control sequence.          (the classic form)
//   ./chap.tex:2: Undefined control sequence.   (-file-line-error)
// followed by context lines, the last of which names the line of the file
// TeX was reading ("l.2 \undefinedB"), or "<*>" when it was reading the
// terminal, and then by the help text (up to an empty line) or the "? "
// prompt of an interactive run.
//
// The file of a classic error is the file TeX had open at that point. The
// log shows it only indirectly: TeX writes "(" and the name when it opens a
// file and ")" when it closes it, in among all its other output. The reader
// keeps that nesting: "(" followed by a name (or a quoted name) pushes it,
// ")" pops one. When no file is open (TeX ran past the end of the last one,
// as with a missing "}" at the end of the main file), the file closed last
// stands in. The rule is TeX's own but the log is not made for it, so it has
// limits:
// - Parentheses in ordinary output must pair up. Error lines, their context
//   and help, the runaway text after "Runaway argument?" and the box
//   contents after "Overfull"/"Underfull" (which may hold any source text)
//   are not counted; text a package writes unpaired still misleads it.
// - A name ends at a blank or parenthesis unless TeX quoted it.
// - TeX breaks log lines after 79 characters; a line of exactly that length
//   is read together with the next one. A line that merely happens to be
//   that long is joined as well, which only matters when the next one
//   starts an error.
// The -file-line-error form names the file itself and needs none of this.
//
// Warnings, for a reader given a warning sink, are LaTeX's, a class's and a
// package's ("LaTeX Warning: ...", "Package natbib Warning: ...", with their
// continuation lines up to the empty line after them; the place is the
// file open then and the "on input line N" they end with), and the
// overfull and underfull boxes with the first line they name. A warning
// that asks for another run ("Rerun to get cross-references right") is
// remembered.
#include <cstddef>
#include <cstdint>

namespace tools {

inline constexpr std::size_t kTexLogNameSize = 256;     // room of a name, terminator included
inline constexpr std::size_t kTexLogMessageSize = 128;  // room of a message
inline constexpr std::size_t kTexLogLineSize = 1024;    // longer (joined) lines are cut
inline constexpr int kTexLogDepth = 64;                 // nesting beyond it is counted, not kept
// Where TeX Live breaks a log line (its max_print_line).
inline constexpr std::size_t kTexLogLineWidth = 79;

struct TexLogError {
  char file[kTexLogNameSize];  // the name as the log gives it; empty when it gives none
  uint32_t line;               // 1-based; 0 when the log gives none
  char message[kTexLogMessageSize];
};

using TexLogSink = void (*)(void* context, const TexLogError& error);

class TexLogReader {
 public:
  TexLogReader(TexLogSink sink, void* context, TexLogSink warnings = nullptr)
      : sink_(sink), warningSink_(warnings), context_(context) {}

  void Feed(const char* bytes, std::size_t size);
  // The log has ended: its last line is read and an error still waiting for
  // its line is handed out without one.
  void Finish();
  // Some warning read so far asked for another run.
  bool RerunNeeded() const { return rerun_; }

 private:
  enum class State : uint8_t {
    Normal,        // counting parentheses, watching for errors
    Context,       // after an error line, up to the line that names the place
    Continuation,  // the second half of that context line
    Help,          // up to an empty line or the prompt
    Skip,          // box contents: up to an empty line
    SkipOne,       // the runaway text: one line
    Warning,       // the continuation lines of a warning
  };

  void TakeLine();
  void ReadLine(const char* line, std::size_t length);
  bool StartsError(const char* line, std::size_t length);
  bool StartsWarning(const char* line, std::size_t length);
  void BoxWarning(const char* line, std::size_t length);
  void ContinueWarning(const char* line, std::size_t length);
  void EmitWarning();
  void CountParentheses(const char* line, std::size_t length);
  void Push(const char* name, std::size_t length);
  void Pop();
  const char* CurrentFile() const;
  void Emit();

  TexLogSink sink_;
  TexLogSink warningSink_;
  void* context_;
  State state_ = State::Normal;
  int contextLines_ = 0;

  char line_[kTexLogLineSize] = {};
  std::size_t lineLength_ = 0;  // bytes kept in line_
  std::size_t rawLength_ = 0;   // bytes of the physical line, kept or cut
  bool joining_ = false;        // line_ goes on with the next physical line

  char files_[kTexLogDepth][kTexLogNameSize] = {};
  int depth_ = 0;  // may exceed kTexLogDepth
  char lastClosed_[kTexLogNameSize] = {};

  TexLogError pending_ = {};
  bool havePending_ = false;

  TexLogError warning_ = {};
  std::size_t warningLength_ = 0;
  char continuation_[kTexLogNameSize] = {};  // "(natbib)", or empty: a blank
  bool rerun_ = false;
};

}  // namespace tools
