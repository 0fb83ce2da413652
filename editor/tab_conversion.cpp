// ^K^E and ^K^X: the whole text between tab characters and blanks. The tab
// stops are the multiples of the tab size.
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/tabs.h"
#include "host/memory.h"
#include "ui/message_box.h"

namespace editor {
namespace {

constexpr char kTab = '\t';

bool HasTab(const LineRecord& line) {
  for (uint16_t i = 0; i < line.length; ++i) {
    if (line.text[i] == kTab) return true;
  }
  return false;
}

// Length of the line with every tab expanded to the next tab stop of the
// expanded line (at least one blank).
uint32_t ExpandedLength(const LineRecord& line, uint32_t step) {
  uint32_t length = 0;
  for (uint16_t i = 0; i < line.length; ++i) {
    length = line.text[i] == kTab ? (length / step + 1) * step : length + 1;
  }
  return length;
}

// False when memory is short or the expansion would be longer than a line
// may be; the line is then unchanged.
bool ExpandLine(EditWindow& window, uint16_t index, uint32_t step) {
  const LineRecord& line = window.lines[index];
  const uint32_t length = ExpandedLength(line, step);
  if (length > kMaxLineLength) return false;
  auto* text = static_cast<TextChar*>(host::MemAlloc(length * sizeof(TextChar)));
  if (text == nullptr) return false;
  uint32_t out = 0;
  for (uint16_t i = 0; i < line.length; ++i) {
    if (line.text[i] != kTab) {
      text[out++] = line.text[i];
      continue;
    }
    const uint32_t stop = (out / step + 1) * step;
    while (out < stop) text[out++] = ' ';
  }
  const LineRecord expanded{static_cast<uint16_t>(length), text};
  const bool replaced = ReplaceLine(&window, index, &expanded);
  host::MemFree(text);
  return replaced;
}

// Expands the tabs of every line; false (after the report) when a line
// could not be expanded. The lines before it stay expanded.
bool ExpandAllTabs(EditWindow& window) {
  // A tab size of 0 has no tab stops; a tab then becomes one blank.
  const uint32_t step = Editor().tabSize == 0 ? 1 : Editor().tabSize;
  bool expanded = true;
  for (uint16_t i = 0; i < window.lineCount && expanded; ++i) {
    if (HasTab(window.lines[i])) expanded = ExpandLine(window, i, step);
  }
  window.flags |= kModifiedFlag | kRedrawFlag;
  if (!expanded) ui::ReportError(ui::kErrorNoMemory);
  return expanded;
}

// Replaces each run of at least two blanks that ends in front of a tab stop
// by the tabs that reach that stop. The stops are visited from the right,
// so a deletion never moves a column still to be looked at.
bool CompressLine(EditWindow& window, uint16_t index, uint16_t step) {
  LineRecord& line = window.lines[index];
  uint16_t stop = static_cast<uint16_t>(line.length / step * step);
  while (stop >= step) {
    if (line.text[stop - 1] != ' ' || line.text[stop - 2] != ' ') {
      stop = static_cast<uint16_t>(stop - step);
      continue;
    }
    uint16_t start = static_cast<uint16_t>(stop - 2);
    while (start > 0 && line.text[start - 1] == ' ') --start;
    const auto run = static_cast<uint16_t>(stop - start);
    const auto tabs = static_cast<uint16_t>(1 + (run - 1) / step);
    if (!DeleteText(&window, index, start, static_cast<uint16_t>(run - tabs))) return false;
    LineChanging(&window, index);
    for (uint16_t i = 0; i < tabs; ++i) line.text[start + i] = kTab;
    stop = static_cast<uint16_t>(start / step * step);
  }
  return true;
}

}  // namespace

void TabsToBlanks(EditWindow& window) {
  ExpandAllTabs(window);
}

void BlanksToTabs(EditWindow& window) {
  const uint8_t step = Editor().tabSize;
  if (step < 2) return;
  if (!ExpandAllTabs(window)) return;
  for (uint16_t i = 0; i < window.lineCount; ++i) {
    if (!CompressLine(window, i, step)) {
      ui::ReportError(ui::kErrorNoMemory);
      return;
    }
  }
}

}  // namespace editor
