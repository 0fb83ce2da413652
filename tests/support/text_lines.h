#pragma once
// A text's lines as strings, so that a test compares a whole text at once.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/text_buffer.h"

namespace testsupport {

inline std::vector<std::string> LinesOf(const editor::EditWindow* window) {
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < window->lineCount; ++i) {
    const editor::LineRecord& l = window->lines[i];
    lines.emplace_back(l.text == nullptr ? "" : std::string(l.text, l.length));
  }
  return lines;
}

}  // namespace testsupport
