/*
 * Converts text and file names between code page 437 and UTF-8, and tests whether runs of bytes
 * are UTF-8. Both directions rest on Cp437ToUnicode: encoding calls it for each high byte,
 * decoding searches a reverse index built from it on first use. Runs of ASCII are copied or
 * skipped whole, being the same in both encodings. Utf8Check carries an unfinished character from
 * one call of Feed to the next.
 */
#include "host/cp437_utf8.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "host/cp437.h"
#include "host/utf8.h"

namespace host {
namespace {

// The glyphs of 0x80..0xFF by code point: those below U+0100 in a direct
// table, the rest sorted for a binary search.
struct GlyphIndex {
  // Holds the byte by code point, or -1 for a character the code page lacks: U+00E9 (é) gives
  // 0x82, U+00A9 gives -1.
  std::array<int16_t, 256> latin{};
  std::array<std::pair<char32_t, uint8_t>, 128> others{};
  std::size_t otherCount = 0;

  GlyphIndex() {
    latin.fill(-1);
    for (int c = 0; c < 0x80; ++c) latin[c] = static_cast<int16_t>(c);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(byte));
      if (glyph < 0x100) {
        latin[glyph] = static_cast<int16_t>(byte);
      } else {
        others[otherCount++] = {glyph, static_cast<uint8_t>(byte)};
      }
    }
    // Only the filled part is sorted: the zero pairs behind it would move to the front and push
    // glyphs out of the searched range.
    std::sort(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(otherCount));
  }
};

const GlyphIndex& Index() {
  static const GlyphIndex index;
  return index;
}

// Writes three bytes at most, enough for the code page's glyphs, which all lie below U+10000;
// U+00E9 becomes C3 A9.
char* PutUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The number of ASCII bytes at the start of a run, eight at a time.
std::size_t AsciiPrefix(const char* bytes, std::size_t count) {
  std::size_t i = 0;
  while (count - i >= 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    // The mask tests the top bit of all eight bytes, whatever the byte order; the loop below then
    // finds the exact end.
    if ((word & 0x8080808080808080u) != 0) break;
    i += 8;
  }
  while (i < count && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace

int Cp437ByteOfGlyph(char32_t character) {
  const GlyphIndex& index = Index();
  if (character < 0x100) return index.latin[character];
  const auto* begin = index.others.begin();
  const auto* end = begin + index.otherCount;
  // Byte 0 sorts before the bytes stored here, so the search lands on the glyph's own pair if
  // there is one.
  const auto* found = std::lower_bound(begin, end, std::pair<char32_t, uint8_t>{character, 0});
  return found != end && found->first == character ? found->second : -1;
}

char* EncodeCp437AsUtf8(const char* bytes, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count;) {
    const std::size_t ascii = AsciiPrefix(bytes + i, count - i);
    std::memcpy(out, bytes + i, ascii);
    out += ascii;
    i += ascii;
    // The prefix ended here, so this byte is 0x80 or above; control bytes were copied unchanged
    // and do not become glyphs such as ☺.
    if (i < count) out = PutUtf8(Cp437ToUnicode(static_cast<uint8_t>(bytes[i++])), out);
  }
  return out;
}

void Utf8Check::Feed(const char* bytes, std::size_t count) {
  std::size_t i = 0;
  if (!pending_.empty()) {
    // At most three bytes finish the character begun before.
    while (i < count && pending_.size() < 4) {
      pending_ += bytes[i++];
      const Utf8Scan scan = ScanUtf8(pending_);
      if (scan.status == Utf8Scan::Status::Incomplete) continue;
      if (scan.status == Utf8Scan::Status::Invalid) fits_ = false;
      pending_.clear();
      break;
    }
  }
  while (fits_ && i < count) {
    i += AsciiPrefix(bytes + i, count - i);
    if (i == count) break;
    // Set before the scan, so that an unfinished or invalid character counts too.
    highBytes_ = true;
    const Utf8Scan scan = ScanUtf8(std::string_view(bytes + i, count - i));
    if (scan.status == Utf8Scan::Status::Incomplete) {
      // With é fed as C3, then A9, C3 waits here: FitsSoFar holds, but Fits only once A9 has come.
      pending_.assign(bytes + i, count - i);
      break;
    }
    if (scan.status == Utf8Scan::Status::Invalid) {
      fits_ = false;
      break;
    }
    i += scan.length;
  }
  if (!fits_) pending_.clear();
}

std::string DosNameOfHostName(std::string_view hostName) {
  std::string view;
  view.reserve(hostName.size());
  for (std::size_t i = 0; i < hostName.size();) {
    const auto lead = static_cast<unsigned char>(hostName[i]);
    if (lead < 0x80) {
      view += hostName[i++];
      continue;
    }
    const Utf8Scan scan = ScanUtf8(hostName.substr(i));
    const int byte =
        scan.status == Utf8Scan::Status::Complete ? Cp437ByteOfGlyph(scan.character) : -1;
    if (byte >= 0) {
      view += static_cast<char>(byte);
      i += scan.length;
      continue;
    }
    // The euro sign, E2 82 AC, becomes ■E2■82■AC; where no complete character starts, one byte is
    // spelled out and scanning resumes at the next.
    const std::size_t length = scan.status == Utf8Scan::Status::Complete ? scan.length : 1;
    for (std::size_t k = 0; k < length; ++k) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto b = static_cast<unsigned char>(hostName[i + k]);
      view += kNameStandIn;
      view += kHex[b >> 4];
      view += kHex[b & 0x0F];
    }
    i += length;
  }
  return view;
}

std::string HostNameOfDosName(std::string_view dosName) {
  std::string name(dosName.size() * 3, '\0');
  char* end = EncodeCp437AsUtf8(dosName.data(), dosName.size(), name.data());
  name.resize(static_cast<std::size_t>(end - name.data()));
  return name;
}

uint8_t Cp437Lower(uint8_t byte) {
  // (upper, lower): Ç ç, Ü ü, É é, Ä ä, Å å, Æ æ, Ö ö, Ñ ñ
  // clang-format off
  static constexpr std::array<std::pair<uint8_t, uint8_t>, 8> kPairs = {{
      {0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
      {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}}};
  // clang-format on
  if (byte >= 'A' && byte <= 'Z') return static_cast<uint8_t>(byte + ('a' - 'A'));
  for (const auto& [upper, lower] : kPairs) {
    if (byte == upper) return lower;
  }
  return byte;
}

bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string locale(value);
    std::transform(locale.begin(), locale.end(), locale.begin(),
                   [](char c) { return static_cast<char>(Cp437Lower(static_cast<uint8_t>(c))); });
    // The first variable that is not empty settles it: LC_ALL=C gives false even when LANG names
    // UTF-8.
    return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace host
