#pragma once
// What the editing commands ask of a single character of a text.
#include "editor/text_buffer.h"

namespace editor {

// Whether the character separates words (for the word movements, ^T, the
// tab stops and the whole-word search): a code page character when the
// word separator set holds it, an extended one when it is punctuation or
// a space (host::SeparatesWords).
bool IsWordSeparator(TextChar character);

}  // namespace editor
