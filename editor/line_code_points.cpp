#include "editor/line_code_points.h"

#include "host/cp437.h"
#include "host/cp437_utf8.h"

namespace editor {

void LineCodePoints(const LineRecord& line, std::u32string& out) {
  out.resize(line.length);
  for (uint16_t i = 0; i < line.length; ++i) {
    const auto byte = static_cast<uint8_t>(line.text[i]);
    // Control bytes are themselves here (a tab is a blank, not the glyph ○).
    out[i] = byte < 0x80 ? char32_t{byte} : host::Cp437ToUnicode(byte);
  }
}

bool LineCharactersOf(std::u32string_view text, std::string& out) {
  out.clear();
  for (const char32_t c : text) {
    const int byte = host::Cp437ByteOfGlyph(c);
    if (byte <= 0) return false;
    out.push_back(static_cast<char>(byte));
  }
  return true;
}

}  // namespace editor
