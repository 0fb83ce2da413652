#include "host/terminal/glyph_table.h"

#include <string_view>
#include <utility>

#include "host/cp437.h"
#include "host/terminal/screen_renderer.h"
#include "host/utf8.h"

namespace host {
namespace {

// ASCII stand-ins for 0x00..0x1F and 0x80..0xFF: the letter without its
// accent, the nearest sign, '+' for line crossings and corners, shades from
// light to dark as '.', ':' and '#', '#' for blocks. A scroll bar's track
// (0xB1) and thumb (0xB2) thus stay apart. 0xE1 serves as both beta and the
// German sharp s; its stand-in is the 's' German text needs.
constexpr std::string_view kAsciiLow = " oo*****#oo*****><|!PS-|^v><L-^v";
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--\?\?!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "asGpSsutFOOd8oen"
    "=+><()/~o..vn2# ";
static_assert(kAsciiLow.size() == 32 && kAsciiHigh.size() == 128);

char AsciiOf(uint8_t byte) {
  if (byte < 0x20) return kAsciiLow[byte];
  if (byte == 0x7F) return '^';
  if (byte < 0x80) return static_cast<char>(byte);
  return kAsciiHigh[byte - 0x80];
}

// Code page 437 bytes and the VT100 alternate-set letter (terminfo acsc
// names) of their nearest line drawing character. Double lines have no
// line drawing counterpart and become single ones. The dark shade is a
// block, not the checkerboard the lighter shades share: a scroll bar's
// thumb must differ from its track.
constexpr std::pair<uint8_t, char> kLineDrawing[] = {
    {0x04, '`'}, {0x07, '~'}, {0xF9, '~'}, {0xFA, '~'}, {0x10, '+'}, {0x1A, '+'}, {0x11, ','},
    {0x1B, ','}, {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'}, {0xB0, 'a'}, {0xB1, 'a'},
    {0xB2, '0'}, {0xDB, '0'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'},
    {0x9C, '}'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xC4, 'q'}, {0xCD, 'q'}, {0xDA, 'l'}, {0xC9, 'l'},
    {0xD5, 'l'}, {0xD6, 'l'}, {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'}, {0xB8, 'k'}, {0xC0, 'm'},
    {0xC8, 'm'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD9, 'j'}, {0xBC, 'j'}, {0xBD, 'j'}, {0xBE, 'j'},
    {0xC3, 't'}, {0xC6, 't'}, {0xC7, 't'}, {0xCC, 't'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB9, 'u'}, {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'}, {0xC1, 'v'}, {0xCA, 'v'},
    {0xCF, 'v'}, {0xD0, 'v'}, {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'},
};

// The terminal's character for an alternate-set letter, from acsc pairs
// (letter, character); 0 when the terminal has none.
char AcsCharacter(std::string_view acsChars, char letter) {
  for (size_t i = 0; i + 1 < acsChars.size(); i += 2) {
    if (acsChars[i] == letter) return acsChars[i + 1];
  }
  return 0;
}

bool Printable(char c) {
  return c >= 0x20 && c < 0x7F;
}

}  // namespace

GlyphTable GlyphsFor(const TerminalCaps& caps) {
  GlyphTable table;
  for (int byte = 0; byte < 256; ++byte) {
    const auto code = static_cast<uint8_t>(byte);
    if (caps.glyphs == TerminalCaps::Glyphs::Utf8) {
      AppendUtf8(table[byte].bytes, Cp437ToUnicode(code));
    } else {
      table[byte].bytes = std::string(1, AsciiOf(code));
    }
  }
  if (caps.glyphs == TerminalCaps::Glyphs::LineDrawing) {
    for (const auto& [code, letter] : kLineDrawing) {
      const char shown = AcsCharacter(caps.acsChars, letter);
      if (Printable(shown)) table[code] = Glyph{std::string(1, shown), true};
    }
  }
  return table;
}

}  // namespace host
