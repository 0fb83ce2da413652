#pragma once
// A text's lines as strings, so that a test compares a whole text at once,
// and lines written as strings for a text. A string holds code page bytes;
// an extended character (host/code_points.h) reads as its UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/text_buffer.h"
#include "host/code_points.h"

namespace testsupport {

// The characters of code page bytes.
inline std::u16string CharsOf(const std::string& bytes) {
  std::u16string chars;
  for (const char c : bytes) chars += static_cast<char16_t>(static_cast<unsigned char>(c));
  return chars;
}

// A record that points into `chars` and owns nothing.
inline editor::LineRecord RecordOf(std::u16string& chars) {
  return editor::LineRecord{static_cast<uint16_t>(chars.size()),
                            chars.empty() ? nullptr : chars.data()};
}

inline std::string StringOf(const editor::TextChar* text, uint32_t length) {
  std::string bytes;
  for (uint32_t i = 0; i < length; ++i) {
    if (text[i] < host::kFirstExtendedChar) {
      bytes += static_cast<char>(text[i]);
    } else {
      char utf8[4];
      bytes.append(utf8, host::EncodeTextAsBytes(&text[i], 1, utf8));
    }
  }
  return bytes;
}

inline std::string StringOf(const editor::LineRecord& line) {
  return StringOf(line.text, line.length);
}

// A zero-terminated string of text characters, as StringOf gives it.
inline std::string StringOfTerminated(const editor::TextChar* text) {
  uint32_t length = 0;
  while (text[length] != 0) ++length;
  return StringOf(text, length);
}

// Puts the characters of code page bytes, cut to fit, and a terminator into
// a string of `size` text characters.
inline void SetTerminated(editor::TextChar* to, size_t size, const std::string& bytes) {
  size_t i = 0;
  for (; i + 1 < size && i < bytes.size(); ++i) to[i] = static_cast<unsigned char>(bytes[i]);
  to[i] = 0;
}

inline std::vector<std::string> LinesOf(const editor::EditWindow* window) {
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < window->lineCount; ++i) lines.push_back(StringOf(window->lines[i]));
  return lines;
}

}  // namespace testsupport
