#pragma once
// What a terminal is sent for each code page 437 byte: its Unicode glyph as
// UTF-8, a line drawing character of the alternate character set, or an
// ASCII stand-in. Never a control byte.
#include <array>
#include <string>

namespace host {

struct TerminalCaps;

struct Glyph {
  std::string bytes;
  bool alternate = false;  // sent while the DEC line drawing set is selected
};

using GlyphTable = std::array<Glyph, 256>;

GlyphTable GlyphsFor(const TerminalCaps& caps);

}  // namespace host
