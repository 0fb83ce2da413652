#pragma once
// A text line's characters as Unicode code points and back: the one place
// that knows how a line stores its characters. Today a line holds code page
// 437 bytes whether its file was UTF-8 (decoded on loading) or bytes of an
// unknown code page (shown through code page 437 all the same).
#include <string>
#include <string_view>

#include "editor/text_buffer.h"

namespace editor {

// The line's characters, one code point each, column for column.
void LineCodePoints(const LineRecord& line, std::u32string& out);

// The stored characters of `text` (code points) as a line holds them; false,
// with `out` unspecified, when one of them has no place in a line.
bool LineCharactersOf(std::u32string_view text, std::string& out);

}  // namespace editor
