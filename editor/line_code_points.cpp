/*
 * Converts a line's 16-bit characters to code points and back, choosing between the code page 437
 * tables and the extended characters for each one.
 */
#include "editor/line_code_points.h"

#include "host/code_points.h"
#include "host/cp437.h"
#include "host/cp437_utf8.h"

namespace editor {

void LineCodePoints(const LineRecord& line, std::u32string& out) {
  out.resize(line.length);
  for (uint16_t i = 0; i < line.length; ++i) {
    const TextChar c = line.text[i];
    // Control bytes are themselves here (a tab is a blank, not the glyph ○).
    if (c < 0x80) {
      out[i] = c;
    } else if (c < host::kFirstExtendedChar) {
      out[i] = host::Cp437ToUnicode(static_cast<uint8_t>(c));
    } else {
      out[i] = host::CodePointOfExtended(c);
    }
  }
}

bool LineCharactersOf(std::u32string_view text, std::u16string& out) {
  out.clear();
  for (const char32_t c : text) {
    const int byte = host::Cp437ByteOfGlyph(c);
    // The code page is asked first; only a character without a byte there is looked up as an
    // extended one, where 0 means none.
    const char16_t character = byte > 0 ? static_cast<char16_t>(byte) : host::ExtendedCharOf(c);
    if (character == 0) return false;
    out.push_back(character);
  }
  return true;
}

}  // namespace editor
