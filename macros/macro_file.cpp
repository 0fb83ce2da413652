#include "macros/macro_file.h"

#include <cstdio>
#include <cstring>

#include "host/code_points.h"
#include "host/cp437_utf8.h"
#include "host/dos.h"
#include "host/dos_names.h"
#include "host/dos_safe_write.h"
#include "host/memory.h"
#include "macros/macro_module.h"
#include "ui/controls/path_ops.h"

namespace macros {
namespace {

// The longest line of a sound file is a keys line of 255 "<U+xxxxxx>" forms.
constexpr std::size_t kLineRoom = kMaxMacroKeys * 10 + 1;
constexpr char kKeyOpen = '<';
constexpr char kKeyClose = '>';
// "<U+20AC>": a character the code page lacks, by its code point, since its
// key code holds only for the run that typed it.
constexpr char kCodePointMark[] = "U+";
constexpr int kEndOfInput = -1;

struct MemoryBytes {
  const uint8_t* bytes;
  std::size_t size;
  std::size_t position = 0;
  // Bytes come back as 0 to 255, which keeps 0xFF distinct from kEndOfInput.
  int Next() { return position < size ? bytes[position++] : kEndOfInput; }
};

struct FileBytes {
  std::FILE* file;
  int Next() {
    const int c = std::getc(file);
    return c == EOF ? kEndOfInput : c;
  }
};

enum class LineResult : uint8_t { Line, EndOfInput, TooLong };

// One line without its line end (LF or CR LF); a last line may lack it.
template <typename Bytes>
LineResult ReadLine(Bytes& in, char (&line)[kLineRoom], std::size_t& length) {
  length = 0;
  int c = in.Next();
  // End of input is reported only when no byte was left: an unterminated last line still counts as
  // a line, and the next call reports the end.
  if (c == kEndOfInput) return LineResult::EndOfInput;
  for (; c != kEndOfInput && c != '\n'; c = in.Next()) {
    if (length == kLineRoom - 1) return LineResult::TooLong;
    line[length++] = static_cast<char>(c);
  }
  if (length > 0 && line[length - 1] == '\r') --length;
  line[length] = '\0';
  return LineResult::Line;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One to four hexadecimal digits at *text; false when there are none or more.
bool ParseHex(const char*& text, uint16_t& value) {
  unsigned result = 0;
  int digits = 0;
  // Stops at the first character that is no hex digit, the terminating NUL included, and leaves
  // `text` there for the caller to check the separator.
  for (int d; (d = HexValue(*text)) >= 0; ++text) {
    if (++digits > 4) return false;
    result = result * 16 + static_cast<unsigned>(d);
  }
  value = static_cast<uint16_t>(result);
  return digits > 0;
}

// The key of "U+" and four to six hex digits: a code point the code page
// has no glyph of, and a character this run can type.
bool ParseCodePoint(const char*& text, uint16_t& key) {
  if (std::strncmp(text, kCodePointMark, 2) != 0) return false;
  text += 2;
  char32_t codePoint = 0;
  int digits = 0;
  for (int d; (d = HexValue(*text)) >= 0; ++text) {
    if (++digits > 6) return false;
    codePoint = codePoint * 16 + static_cast<char32_t>(d);
  }
  if (digits < 4 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
      host::Cp437ByteOfGlyph(codePoint) >= 0) {
    return false;
  }
  key = host::ExtendedKeyOf(host::ExtendedCharOf(codePoint));
  return key != 0;
}

// "first,second,count" and nothing else; the count 0 to 255.
bool ParseNumbers(const char* text, TriggerPair& trigger, uint8_t& count) {
  if (!ParseHex(text, trigger.first) || *text++ != ',') return false;
  if (!ParseHex(text, trigger.second) || *text++ != ',') return false;
  unsigned value = 0;
  int digits = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + static_cast<unsigned>(*text - '0');
    // Three digits bound the value to 999 before the range check, so it cannot overflow: "300" is
    // refused by the check, "0005" here.
    if (++digits > 3) return false;
  }
  if (digits == 0 || *text != '\0' || value > kMaxMacroKeys) return false;
  count = static_cast<uint8_t>(value);
  return true;
}

// Exactly `count` keys fill the line. Control characters never stand for
// themselves: the writer gives them as "<xxxx>".
bool ParseKeys(const char* text, std::size_t length, uint8_t count, uint16_t* keys) {
  const char* end = text + length;
  for (int i = 0; i < count; ++i) {
    if (text == end) return false;
    const auto c = static_cast<uint8_t>(*text);
    if (c == kKeyOpen) {
      ++text;
      const bool parsed = *text == kCodePointMark[0] ? ParseCodePoint(text, keys[i])
                                                     : ParseHex(text, keys[i]);
      if (!parsed || text == end || *text++ != kKeyClose) return false;
    } else if (c >= 32) {
      keys[i] = c;
      ++text;
    } else {
      return false;
    }
  }
  return text == end;
}

// On damage `line` is the number (from 1) of the line that breaks the
// format, or of the line missing at the end.
template <typename Bytes>
MacroStatus ReadMacros(Bytes& in, unsigned& line) {
  char text[kLineRoom];
  std::size_t length = 0;
  line = 0;
  const auto next = [&] {
    ++line;
    return ReadLine(in, text, length);
  };
  for (;;) {
    const LineResult nameLine = next();
    if (nameLine == LineResult::EndOfInput || (nameLine == LineResult::Line && length == 0)) {
      return kMacroDone;
    }
    if (nameLine == LineResult::TooLong || length > kMacroNameSize - 1 ||
        std::memchr(text, '\0', length) != nullptr) {
      return kMacroFileDamaged;
    }
    char name[kMacroNameSize];
    std::memcpy(name, text, length + 1);

    TriggerPair trigger{};
    uint8_t count = 0;
    if (next() != LineResult::Line || !ParseNumbers(text, trigger, count)) {
      return kMacroFileDamaged;
    }
    uint16_t keys[kMaxMacroKeys];
    if (next() != LineResult::Line || !ParseKeys(text, length, count, keys)) {
      return kMacroFileDamaged;
    }
    if (AddMacro(name, trigger, keys, count) == kMacroNoMemory) return kMacroNoMemory;
  }
}

// `name` as a full path from the working directory, as the marks keep it.
void FullName(const char* name, char (&path)[host::kDosPathSize]) {
  path[0] = '\0';
  std::strncat(path, name, sizeof path - 1);
  ui::ResolvePath(path, ".\\");
}

int MarkOf(const char (&path)[host::kDosPathSize]) {
  const MacroModule& m = Module();
  for (int i = 0; i < m.partlyLoadedCount; ++i) {
    if (host::SameNameIgnoringCase(m.partlyLoaded[i], path)) return i;
  }
  return -1;
}

void MarkPartlyLoaded(const char* name) {
  char path[host::kDosPathSize];
  FullName(name, path);
  MacroModule& m = Module();
  if (MarkOf(path) >= 0) return;
  if (m.partlyLoadedCount == kPartlyLoadedRoom) {
    m.partlyLoadedOverflow = true;
    return;
  }
  std::memcpy(m.partlyLoaded[m.partlyLoadedCount++], path, sizeof path);
}

// The file holds exactly what the list holds of it now.
void MarkWhole(const char* name) {
  char path[host::kDosPathSize];
  FullName(name, path);
  MacroModule& m = Module();
  const int mark = MarkOf(path);
  if (mark < 0) return;
  std::memmove(m.partlyLoaded[mark], m.partlyLoaded[mark + 1],
               sizeof m.partlyLoaded[0] * static_cast<std::size_t>(m.partlyLoadedCount - mark - 1));
  --m.partlyLoadedCount;
}

bool WriteMacro(std::FILE* file, const Macro& macro) {
  std::fprintf(file, "%s\r\n%04x,%04x,%u\r\n", macro.name, macro.trigger.first,
               macro.trigger.second, static_cast<unsigned>(macro.count));
  for (int i = 0; i < macro.count; ++i) {
    const uint16_t key = macro.keys[i];
    if (key >= 32 && key <= 255 && key != kKeyOpen) {
      std::fputc(key, file);
    } else if (const char16_t extended = host::ExtendedCharOfKey(key); extended != 0) {
      std::fprintf(file, "<U+%04X>", static_cast<unsigned>(host::CodePointOfExtended(extended)));
    } else {
      std::fprintf(file, "<%04x>", key);
    }
  }
  std::fputs("\r\n", file);
  return std::ferror(file) == 0;
}

}  // namespace

bool SetMacroFileName(const char* name) {
  if (name[0] == '\0') {
    host::MemFree(Module().fileName);
    Module().fileName = nullptr;
    return true;
  }
  const std::size_t size = std::strlen(name) + 1;
  // The old name is freed only after the copy is made: a failed allocation keeps it, and `name`
  // may itself be the pointer from MacroFileName().
  auto* copy = static_cast<char*>(host::MemAlloc(size));
  if (copy == nullptr) return false;
  std::memcpy(copy, name, size);
  host::MemFree(Module().fileName);
  Module().fileName = copy;
  return true;
}

// The module owns the string; the pointer is good until the name is next set or the module is
// reset.
const char* MacroFileName() {
  return Module().fileName;
}

MacroStatus LoadMacroFile(const char* name, unsigned* damagedLine) {
  std::FILE* file = host::DosOpen(name, "rb");
  if (file == nullptr) return kMacroFileUnreadable;
  FileBytes in{file};
  unsigned line = 0;
  MacroStatus status = ReadMacros(in, line);
  if (status == kMacroDone && std::ferror(file) != 0) status = kMacroFileDamaged;
  std::fclose(file);
  if (status == kMacroDone) {
    MarkWhole(name);
  } else {
    MarkPartlyLoaded(name);
  }
  if (status == kMacroFileDamaged && damagedLine != nullptr) *damagedLine = line;
  return status;
}

MacroStatus LoadMacroBytes(const uint8_t* bytes, std::size_t size, unsigned* damagedLine) {
  MemoryBytes in{bytes, size};
  unsigned line = 0;
  const MacroStatus status = ReadMacros(in, line);
  if (status == kMacroFileDamaged && damagedLine != nullptr) *damagedLine = line;
  return status;
}

bool MacroFileLoadedPartly(const char* name) {
  if (Module().partlyLoadedOverflow) return true;
  char path[host::kDosPathSize];
  FullName(name, path);
  return MarkOf(path) >= 0;
}

// An empty list writes nothing and succeeds; loading the resulting empty file gives kMacroDone.
bool WriteMacroList(std::FILE* file) {
  for (const Macro* macro = Module().list; macro != nullptr; macro = macro->next) {
    if (!WriteMacro(file, *macro)) return false;
  }
  return true;
}

MacroStatus SaveMacroFile(const char* name) {
  const auto write = [](std::FILE* file, const void*) { return WriteMacroList(file); };
  switch (host::DosWriteFileSafely(name, write, nullptr, nullptr)) {
    case host::SafeWriteResult::kWritten:
      MarkWhole(name);
      return kMacroDone;
    case host::SafeWriteResult::kWriteFailed:
      return kMacroWriteError;
    default:
      return kMacroCannotCreate;
  }
}

}  // namespace macros
