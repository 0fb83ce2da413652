#pragma once
// Code page 437 text and names as UTF-8, losslessly in both directions.
//
// Only the exact glyph of a byte counts here: the 128 glyphs of 0x80..0xFF
// stand for their bytes, and ASCII (controls included) for itself. The
// typing aliases of UnicodeToCp437 and the glyphs of the control bytes do
// not, since a byte decoded from them would be written back as another
// character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The byte whose glyph is exactly `character`: the character itself below
// 0x80, 0x80..0xFF for the glyphs of those bytes, else -1.
int Cp437ByteOfGlyph(char32_t character);

// Writes the UTF-8 form of `count` code page bytes to `out`, which has room
// for 3 × count bytes; returns the end of what was written.
char* EncodeCp437AsUtf8(const char* bytes, std::size_t count, char* out);

// Whether a run of bytes, fed in pieces of any size, is UTF-8, and whether
// it holds any byte beyond ASCII.
class Utf8Check {
 public:
  void Feed(const char* bytes, std::size_t count);
  // Whether everything fed so far is UTF-8, a character left unfinished at
  // the end counting as one that is not.
  bool Fits() const { return fits_ && pending_.empty(); }
  // The same for a run that goes on: a character left unfinished counts as
  // one that may still be UTF-8.
  bool FitsSoFar() const { return fits_; }
  bool HighBytes() const { return highBytes_; }

 private:
  bool fits_ = true;
  bool highBytes_ = false;
  std::string pending_;  // the start of a character whose end has not been fed
};

// The file names of the host are UTF-8; the DOS view shows them as code
// page characters. A character that has no code page byte (or a byte that
// is not UTF-8) appears as kNameStandIn followed by each of its bytes in two
// upper-case hex digits, so that the view leads back to the name: only a
// host name that spells out such a stand-in itself ("caf■E9") can share
// the view of another, and then, as the exact name, it is the one opened.
inline constexpr char kNameStandIn = static_cast<char>(0xFE);  // the glyph ■

// The DOS view of a host name.
std::string DosNameOfHostName(std::string_view hostName);
// The host name a DOS name is created as: its code page characters in UTF-8.
std::string HostNameOfDosName(std::string_view dosName);

// The letters of code page 437 in lower case (ASCII and the accented
// letters that have both cases in the code page); other bytes as they are.
uint8_t Cp437Lower(uint8_t byte);

// Whether new texts, and texts of plain ASCII, are taken as UTF-8: the
// locale's character set is UTF-8 (the first of LC_ALL, LC_CTYPE and LANG
// that is set decides, as for setlocale).
bool LocaleIsUtf8();

}  // namespace host
