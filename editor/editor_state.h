#pragma once
// The editor state that all texts share: the search and replace strings, the
// tabulator and wrap settings and the editor's mode and option flags. It
// lives for the whole run; only the tab size, the wrap column and option
// bits 1 and 2 are ever written from the configuration.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

// EditorState::modeFlags
inline constexpr uint8_t kModeAutoIndent = 0x01;
inline constexpr uint8_t kModeFixedTab = 0x02;
inline constexpr uint8_t kModeUnindent = 0x04;
inline constexpr uint8_t kModeReplace = 0x08;  // the last search dialog chose Replace
inline constexpr uint8_t kModeSearchFromTop = 0x10;
inline constexpr uint8_t kModeSearchInBlock = 0x20;
inline constexpr uint8_t kModeIgnoreCase = 0x40;
inline constexpr uint8_t kModeWholeWords = 0x80;

// EditorState::optionFlags
inline constexpr uint8_t kOptionNoConfirmation = 0x01;  // replace without asking
inline constexpr uint8_t kOptionBackupCopies = 0x02;
inline constexpr uint8_t kOptionControlChars = 0x04;  // control characters may be typed

// Room of the search and replace strings, terminator included.
inline constexpr int kSearchTextSize = 30;

struct EditorState {
  TextChar searchText[kSearchTextSize];  // zero-terminated
  TextChar replaceText[kSearchTextSize];
  uint8_t tabSize;
  uint16_t wrapColumn;  // 0: no word wrap
  uint8_t modeFlags;
  uint8_t optionFlags;
};

EditorState& Editor();

// Empty strings, tab size 8, no wrap, auto-indent, unindent, search from the
// top and ignore case on, backup copies on.
void EditorStateInit();

}  // namespace editor
