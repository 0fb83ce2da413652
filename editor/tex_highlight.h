#pragma once
// Colour classes of a TeX source, line by line. A line's classes depend on
// the line and on what the lines above leave open (math, a verbatim
// environment), carried as one byte from line to line, so a pure function
// of the two serves the drawing, the cache of states (tex_line_states.h)
// and the bracket matching alike.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

enum class TexClass : uint8_t {
  kText,
  kCommand,      // \name and \x, the arguments' delimiters of \verb
  kComment,      // from % to the line's end, a comment environment
  kMath,         // inside math and its delimiters
  kBracket,      // { } [ ] outside comments and verbatim text, escaped ones excepted
  kEnvironment,  // the name in \begin{…} and \end{…}
  kVerbatim,     // the text of \verb and of verbatim environments
  kCount,
};

// What a line hands to the next: kind in the low nibble, the environment's
// row in its table in the high one. Zero is the start of a text.
struct TexLineState {
  uint8_t value = 0;
  friend constexpr bool operator==(TexLineState, TexLineState) = default;
};

// Writes the class of each of the `length` characters into `classes` and
// returns the state at the line's end.
TexLineState HighlightTexLine(const TextChar* text, uint16_t length, TexLineState entry,
                              TexClass* classes);

// A BibTeX database: entry types (@article) as commands, entry keys as
// environment names, field names in the math colour (a database has no
// math to confuse them with), the rest as text. Nothing is carried from
// line to line: an entry's parts stand on their own lines.
void HighlightBibLine(const TextChar* text, uint16_t length, TexClass* classes);

}  // namespace editor
