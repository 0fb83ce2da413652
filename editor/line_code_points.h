#pragma once
// A text line's characters as Unicode code points and back: the one place
// that knows how a line stores its characters (editor/text_buffer.h): a
// code page 437 byte as the code page shows it, whether the file was UTF-8
// or bytes of an unknown code page, or an extended character of a UTF-8
// text (host/code_points.h).
#include <string>
#include <string_view>

#include "editor/text_buffer.h"

namespace editor {

// The line's characters, one code point each, column for column.
void LineCodePoints(const LineRecord& line, std::u32string& out);

// The characters of `text` (code points) as a line holds them; false, with
// `out` unspecified, when one of them has no place in a line.
bool LineCharactersOf(std::u32string_view text, std::u16string& out);

}  // namespace editor
