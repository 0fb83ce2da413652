#include "tools/tex_log.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tools {
namespace {

// An error's context is a few pairs of lines; a log that never names the
// place is read normally again after this many.
constexpr int kMaxContextLines = 40;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number that starts `text`, at most 2^32 − 1; `used` gets its digits.
uint32_t NumberAt(std::string_view text, std::size_t* used) {
  uint64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[i] - '0'), UINT32_MAX);
  }
  *used = i;
  return static_cast<uint32_t>(value);
}

void CopyCut(char* to, std::size_t room, std::string_view from) {
  const std::size_t length = std::min(from.size(), room - 1);
  std::memcpy(to, from.data(), length);
  to[length] = '\0';
}

// "NAME:LINE: MESSAGE", as -file-line-error writes it. The name must look
// like a file's (a '.' or '/' in it) and may not begin like a context line
// ("<argument> ...", "\macro #1->..."), so that other output is not taken
// for it.
bool FileLineForm(std::string_view line, std::string_view* name, uint32_t* number,
                  std::string_view* message) {
  if (line.empty() || line[0] == ' ' || line[0] == '<' || line[0] == '\\') return false;
  for (std::size_t colon = line.find(':'); colon != std::string_view::npos;
       colon = line.find(':', colon + 1)) {
    std::size_t digits = 0;
    const uint32_t value = NumberAt(line.substr(colon + 1), &digits);
    const std::size_t after = colon + 1 + digits;
    if (digits == 0 || line.substr(after, 2) != ": ") continue;
    const std::string_view candidate = line.substr(0, colon);
    if (candidate.find_first_of("./") == std::string_view::npos) return false;
    *name = candidate;
    *number = value;
    *message = line.substr(after + 2);
    return true;
  }
  return false;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The number after the first `marker` in `text`; 0 when there is none.
uint32_t NumberAfter(std::string_view text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return 0;
  std::size_t digits = 0;
  return NumberAt(text.substr(at + marker.size()), &digits);
}

// "LaTeX Warning: ", "LaTeX Font Warning: ", "Package NAME Warning: ",
// "Class NAME Warning: ": the text after it in `message`, and the word
// that marks its continuation lines ("(NAME)"; none for LaTeX's own,
// whose continuation lines are indented).
bool WarningForm(std::string_view line, std::string_view* message, std::string_view* name) {
  constexpr std::string_view kMarker = " Warning: ";
  const std::size_t marker = line.find(kMarker);
  if (marker == std::string_view::npos) return false;
  const std::string_view source = line.substr(0, marker);
  if (source == "LaTeX") {
    *name = {};
  } else if (StartsWith(source, "LaTeX ") || StartsWith(source, "Package ") ||
             StartsWith(source, "Class ")) {
    *name = source.substr(source.find(' ') + 1);
    if (name->empty() || name->find(' ') != std::string_view::npos) return false;
  } else {
    return false;
  }
  *message = line.substr(marker + kMarker.size());
  return true;
}

}  // namespace

void TexLogReader::Feed(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\n') {
      TakeLine();
    } else if (c != '\r') {
      if (lineLength_ < kTexLogLineSize - 1) line_[lineLength_++] = c;
      ++rawLength_;
    }
  }
}

void TexLogReader::Finish() {
  if (lineLength_ > 0 || joining_) ReadLine(line_, lineLength_);
  lineLength_ = 0;
  rawLength_ = 0;
  joining_ = false;
  Emit();
  if (state_ == State::Warning) EmitWarning();
  state_ = State::Normal;
}

// A physical line of full width was broken by TeX and goes on in the next.
void TexLogReader::TakeLine() {
  const bool broken = rawLength_ == kTexLogLineWidth;
  rawLength_ = 0;
  if (broken) {
    joining_ = true;
    return;
  }
  ReadLine(line_, lineLength_);
  lineLength_ = 0;
  joining_ = false;
}

void TexLogReader::ReadLine(const char* bytes, std::size_t length) {
  const std::string_view line(bytes, length);
  switch (state_) {
    case State::Warning:
      if (length > 0 &&
          (continuation_[0] == '\0' ? line[0] == ' ' : StartsWith(line, continuation_))) {
        ContinueWarning(bytes, length);
        return;
      }
      EmitWarning();
      state_ = State::Normal;
      if (length == 0) return;
      [[fallthrough]];
    case State::Normal:
      if (StartsError(bytes, length)) return;
      if (StartsWarning(bytes, length)) return;
      if (StartsWith(line, "Runaway ")) {
        state_ = State::SkipOne;
      } else if (StartsWith(line, "Overfull \\") || StartsWith(line, "Underfull \\")) {
        BoxWarning(bytes, length);
        state_ = State::Skip;
      } else {
        CountParentheses(bytes, length);
      }
      return;
    case State::Context:
      if (StartsWith(line, "l.") && line.size() > 2 && IsDigit(line[2])) {
        std::size_t digits = 0;
        const uint32_t number = NumberAt(line.substr(2), &digits);
        if (pending_.line == 0) pending_.line = number;
        Emit();
        state_ = State::Continuation;
      } else if (StartsWith(line, "<*>")) {
        Emit();
        state_ = State::Continuation;
      } else if (!StartsError(bytes, length) && ++contextLines_ > kMaxContextLines) {
        Emit();
        state_ = State::Normal;
      }
      return;
    case State::Continuation:
      state_ = State::Help;
      return;
    case State::Help:
      if (length == 0 || line[0] == '?') {
        state_ = State::Normal;
      } else {
        StartsError(bytes, length);
      }
      return;
    case State::Skip:
      if (length == 0) state_ = State::Normal;
      return;
    case State::SkipOne:
      state_ = State::Normal;
      return;
  }
}

bool TexLogReader::StartsError(const char* bytes, std::size_t length) {
  const std::string_view line(bytes, length);
  std::string_view name;
  std::string_view message;
  uint32_t number = 0;
  const bool classic = StartsWith(line, "! ");
  if (!classic && !FileLineForm(line, &name, &number, &message)) return false;
  Emit();
  if (classic) {
    message = line.substr(2);
    // "!  ==> Fatal error occurred, ..." closes the log of a failed run; it
    // is no error of the text.
    if (StartsWith(message, " ")) {
      state_ = State::Normal;
      return true;
    }
    name = CurrentFile();
  }
  CopyCut(pending_.file, sizeof pending_.file, name);
  CopyCut(pending_.message, sizeof pending_.message, message);
  pending_.line = number;
  havePending_ = true;
  state_ = State::Context;
  contextLines_ = 0;
  return true;
}

bool TexLogReader::StartsWarning(const char* bytes, std::size_t length) {
  std::string_view message;
  std::string_view name;
  if (!WarningForm(std::string_view(bytes, length), &message, &name)) return false;
  CopyCut(warning_.file, sizeof warning_.file, CurrentFile());
  warning_.line = 0;
  warningLength_ = 0;
  warning_.message[0] = '\0';
  continuation_[0] = '\0';
  if (!name.empty() && name.size() + 3 <= sizeof continuation_) {
    continuation_[0] = '(';
    std::memcpy(continuation_ + 1, name.data(), name.size());
    continuation_[name.size() + 1] = ')';
    continuation_[name.size() + 2] = '\0';
  }
  ContinueWarning(message.data(), message.size());
  state_ = State::Warning;
  return true;
}

// Appends a line of the warning, without its continuation mark and blanks,
// one blank between the lines.
void TexLogReader::ContinueWarning(const char* bytes, std::size_t length) {
  std::string_view text(bytes, length);
  if (continuation_[0] != '\0' && StartsWith(text, continuation_)) {
    text.remove_prefix(std::strlen(continuation_));
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.empty()) return;
  std::size_t& used = warningLength_;
  if (used > 0 && used + 1 < sizeof warning_.message) warning_.message[used++] = ' ';
  const std::size_t room = sizeof warning_.message - 1 - used;
  const std::size_t take = std::min(room, text.size());
  std::memcpy(warning_.message + used, text.data(), take);
  used += take;
  warning_.message[used] = '\0';
}

void TexLogReader::BoxWarning(const char* bytes, std::size_t length) {
  const std::string_view line(bytes, length);
  CopyCut(warning_.file, sizeof warning_.file, CurrentFile());
  warning_.line = NumberAfter(line, "at lines ");
  if (warning_.line == 0) warning_.line = NumberAfter(line, "at line ");
  CopyCut(warning_.message, sizeof warning_.message, line);
  warningLength_ = std::strlen(warning_.message);
  EmitWarning();
}

// Hands the warning out with " on input line N." taken off into its line.
void TexLogReader::EmitWarning() {
  std::string_view message(warning_.message, warningLength_);
  if (message.find("Rerun") != std::string_view::npos ||
      message.find("rerun") != std::string_view::npos) {
    rerun_ = true;
  }
  constexpr std::string_view kInputLine = " on input line ";
  const std::size_t at = message.rfind(kInputLine);
  if (at != std::string_view::npos) {
    if (warning_.line == 0) warning_.line = NumberAfter(message.substr(at), kInputLine);
    warning_.message[at] = '\0';
  }
  if (warningSink_ != nullptr) warningSink_(context_, warning_);
}

void TexLogReader::CountParentheses(const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] == ')') {
      Pop();
      continue;
    }
    if (bytes[i] != '(') continue;
    std::size_t start = i + 1;
    std::size_t end = start;
    if (start < length && bytes[start] == '"') {
      ++start;
      end = start;
      while (end < length && bytes[end] != '"') ++end;
      Push(bytes + start, end - start);
      i = end;  // the closing quote
      continue;
    }
    while (end < length && bytes[end] != ' ' && bytes[end] != '(' && bytes[end] != ')') ++end;
    Push(bytes + start, end - start);
    i = end - 1;
  }
}

void TexLogReader::Push(const char* name, std::size_t length) {
  if (depth_ < kTexLogDepth) {
    CopyCut(files_[depth_], kTexLogNameSize, std::string_view(name, length));
  }
  if (depth_ < INT32_MAX) ++depth_;
}

// Only a name like a file's (a '.' or '/' in it) is remembered as the file
// closed last: TeX's remarks in parentheses, "(Please type a command ...)",
// close no file.
void TexLogReader::Pop() {
  if (depth_ == 0) return;
  --depth_;
  if (depth_ >= kTexLogDepth) {
    lastClosed_[0] = '\0';
  } else if (std::strpbrk(files_[depth_], "./") != nullptr) {
    std::memcpy(lastClosed_, files_[depth_], kTexLogNameSize);
  }
}

const char* TexLogReader::CurrentFile() const {
  if (depth_ == 0) return lastClosed_;
  return depth_ <= kTexLogDepth ? files_[depth_ - 1] : "";
}

void TexLogReader::Emit() {
  if (!havePending_) return;
  havePending_ = false;
  sink_(context_, pending_);
}

}  // namespace tools
