#pragma once
// The TeX environment file (TEXENV.DAT by default): one NAME=value string
// per line, read as a text, so trailing blanks are gone. Empty lines are
// skipped; a line starting with '+' continues the string before it (the
// rest of the line appended directly), except when no string came before,
// where it is an ordinary line, '+' and all.
#include "editor/text_buffer.h"

namespace tools {

inline constexpr uint16_t kEnvironmentCapacity = 100;  // lines of the file's text

// The file as a text of kEnvironmentCapacity lines. Its name is
// `fileName` itself, not a copy: release the text with CloseEnvironmentText.
// A missing file gives an empty text; null when memory ran out (a file of
// more lines counts as that).
editor::EditWindow* OpenEnvironmentText(const char* fileName);
void CloseEnvironmentText(editor::EditWindow* text);

// The strings of the file, in file order and in its bytes (the characters
// of a UTF-8 file in UTF-8), as a list ended by a null entry: the child
// program's whole environment. An empty list (the file missing or
// without strings) means the child inherits the program's environment.
// Null when memory ran out. Release it with FreeEnvironmentList.
[[nodiscard]] char** ReadEnvironmentList(const char* fileName);
void FreeEnvironmentList(char** list);

}  // namespace tools
