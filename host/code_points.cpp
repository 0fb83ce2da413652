/*
 * Turns UTF-8 into a text's 16-bit characters and back. Characters below kFirstExtendedChar are
 * code page bytes; higher ones are numbers from a table that grows as decoding meets new code
 * points. Decoding and both encoders copy ASCII runs in bulk and take what lies between them one
 * character at a time. The encoders look extended characters up in that same table, so such a
 * number has a meaning only within the run of the program that gave it out.
 */
#include "host/code_points.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/cp437.h"
#include "host/cp437_utf8.h"
#include "host/utf8.h"

namespace host {
namespace {

// The two members are inverses and grow together in ExtendedCharOf. Entries are never removed, so
// a number once given out keeps its meaning.
struct CodePointTable {
  std::vector<char32_t> codePoints;  // of kFirstExtendedChar + index
  std::unordered_map<char32_t, char16_t> characters;
};

// Lives as long as the program: a text or a macro may hold its characters
// until the very end.
CodePointTable& Table() {
  static CodePointTable* table = new CodePointTable;
  return *table;
}

// Keeps every number within 16 bits: the last index gives 0xFFFF.
constexpr std::size_t kMostExtendedChars = 0x10000 - kFirstExtendedChar;

struct Range {
  char32_t first;
  char32_t last;
};

// Needs sorted ranges that do not overlap. The search finds the first range that does not end
// before `c`, so one more test decides: for 0x00A0 in kNotOneCell it finds 0x00AD, which starts
// too late, and the answer is false.
bool InRanges(char32_t c, const Range* begin, const Range* end) {
  const Range* found = std::lower_bound(
      begin, end, c, [](const Range& r, char32_t value) { return r.last < value; });
  return found != end && found->first <= c;
}

// Sorted. Controls, format characters and combining marks take no cell of
// their own; the wide ranges take two.
constexpr Range kNotOneCell[] = {
    {0x0080, 0x009F}, {0x00AD, 0x00AD},   {0x0300, 0x036F},    {0x0483, 0x0489}, {0x0591, 0x05BD},
    {0x0610, 0x061A}, {0x064B, 0x065F},   {0x0E31, 0x0E31},    {0x0E34, 0x0E3A}, {0x1100, 0x115F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},   {0x200B, 0x200F},    {0x2028, 0x202E}, {0x2060, 0x206F},
    {0x20D0, 0x20FF}, {0x231A, 0x231B},   {0x2329, 0x232A},    {0x23E9, 0x23EC}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653},   {0x26AA, 0x26AB},    {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26F2, 0x26F5}, {0x2705, 0x2705},   {0x270A, 0x270B},    {0x274C, 0x274C}, {0x2753, 0x2755},
    {0x2795, 0x2797}, {0x27B0, 0x27B0},   {0x2B1B, 0x2B1C},    {0x2E80, 0x303E}, {0x3041, 0x33FF},
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},    {0xA960, 0xA97F}, {0xAC00, 0xD7A3},
    {0xD800, 0xDFFF}, {0xE000, 0xF8FF},   {0xF900, 0xFAFF},    {0xFE00, 0xFE0F}, {0xFE10, 0xFE19},
    {0xFE20, 0xFE2F}, {0xFE30, 0xFE6F},   {0xFEFF, 0xFEFF},    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},
    {0xFFF0, 0xFFFF}, {0x1F000, 0x1FAFF}, {0x20000, 0x10FFFF},
};

constexpr Range kSeparators[] = {
    {0x00A0, 0x00A0}, {0x00A1, 0x00BF}, {0x2000, 0x206F}, {0x3000, 0x303F}, {0xFF01, 0xFF0F},
};

}  // namespace

// Gives a code point the same number each time. The lookup comes before the test for a full table,
// so known code points still work then; a new one gets 0.
char16_t ExtendedCharOf(char32_t codePoint) {
  CodePointTable& table = Table();
  const auto found = table.characters.find(codePoint);
  if (found != table.characters.end()) return found->second;
  if (table.codePoints.size() == kMostExtendedChars) return 0;
  const auto character = static_cast<char16_t>(kFirstExtendedChar + table.codePoints.size());
  table.codePoints.push_back(codePoint);
  table.characters.emplace(codePoint, character);
  return character;
}

// The character must be one that ExtendedCharOf has given out, as the index is not checked.
char32_t CodePointOfExtended(char16_t character) {
  return Table().codePoints[character - kFirstExtendedChar];
}

// The table lists the exceptions, so a code point in none of its ranges counts as one cell.
bool ShowsInOneCell(char32_t codePoint) {
  return !InRanges(codePoint, std::begin(kNotOneCell), std::end(kNotOneCell));
}

// Knows no ASCII separators: a space, 0x20, gives false.
bool SeparatesWords(char32_t codePoint) {
  return InRanges(codePoint, std::begin(kSeparators), std::end(kSeparators));
}

namespace {

// Writes one to four bytes and returns the place after them; the caller provides the room. 0x20AC
// becomes E2 82 AC.
char* PutUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

constexpr uint64_t kHighBits = 0x8080808080808080u;
// Of four 16-bit characters, the bits that make one 0x80 or more.
constexpr uint64_t kNotAscii16 = 0xFF80FF80FF80FF80u;

// Widens the ASCII bytes at the start of bytes[0, count) into `out`, at most
// `room`, eight at a time where it can; returns how many.
std::size_t WidenAscii(const char* bytes, std::size_t count, char16_t* out, std::size_t room) {
  const std::size_t most = std::min(count, room);
  std::size_t i = 0;
  while (most - i >= 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    // One high bit refuses the whole group; the loop below then takes the ASCII bytes in front of
    // it.
    if ((word & kHighBits) != 0) break;
    for (int k = 0; k < 8; ++k) out[i + k] = static_cast<unsigned char>(bytes[i + k]);
    i += 8;
  }
  while (i < most && static_cast<unsigned char>(bytes[i]) < 0x80) {
    out[i] = static_cast<unsigned char>(bytes[i]);
    ++i;
  }
  return i;
}

// Narrows the characters below 0x80 at the start of text[0, count) into
// `out`, eight at a time where it can; returns how many.
std::size_t NarrowAscii(const char16_t* text, std::size_t count, char* out) {
  std::size_t i = 0;
  while (count - i >= 8) {
    uint64_t words[2];
    std::memcpy(words, text + i, sizeof words);
    // A 16-bit character passes only up to 0x7F: 0x0080 and 0x0141 both leave bits under the mask.
    if (((words[0] | words[1]) & kNotAscii16) != 0) break;
    for (int k = 0; k < 8; ++k) out[i + k] = static_cast<char>(text[i + k]);
    i += 8;
  }
  while (i < count && text[i] < 0x80) {
    out[i] = static_cast<char>(text[i]);
    ++i;
  }
  return i;
}

// The code point a text character stands for in UTF-8.
char32_t CodePointOf(char16_t character) {
  if (character < 0x80) return character;
  if (character < kFirstExtendedChar) return Cp437ToUnicode(static_cast<uint8_t>(character));
  return CodePointOfExtended(character);
}

}  // namespace

// Stops when the bytes or the room run out; `used` tells where to go on. `lost` is only ever set
// here, so the caller must clear it first and can gather it over several calls.
std::size_t DecodeUtf8Text(const char* bytes, std::size_t count, char16_t* out, std::size_t room,
                           std::size_t* used, bool* lost) {
  std::size_t i = 0;
  std::size_t written = 0;
  while (i < count && written < room) {
    const std::size_t ascii = WidenAscii(bytes + i, count - i, out + written, room - written);
    i += ascii;
    written += ascii;
    // The ASCII run may have reached either limit, and the code below needs a byte to read and
    // room for one character.
    if (i == count || written == room) break;
    const Utf8Scan scan = ScanUtf8(std::string_view(bytes + i, count - i));
    if (scan.status != Utf8Scan::Status::Complete) {
      out[written++] = kExtendedStandIn;
      *lost = true;
      // An invalid sequence costs its own length, an unfinished one all that is left. A caller
      // reading in blocks can hold such a tail back with Utf8TailLength.
      i += scan.status == Utf8Scan::Status::Invalid ? scan.length : count - i;
      continue;
    }
    // The code page comes first, so a character it has takes no table entry: U+00E9 becomes 0x82.
    const int byte = Cp437ByteOfGlyph(scan.character);
    char16_t character = byte >= 0 ? static_cast<char16_t>(byte) : ExtendedCharOf(scan.character);
    // Zero means that the table is full.
    if (character == 0) {
      character = kExtendedStandIn;
      *lost = true;
    }
    out[written++] = character;
    i += scan.length;
  }
  *used = i;
  return written;
}

// Counts the bytes of an unfinished character at the end. For E2 82 it steps back over 82, finds
// the lead byte E2 and returns 2; with AC added the character is complete and the result is 0.
std::size_t Utf8TailLength(const char* bytes, std::size_t count) {
  // A character is at most four bytes: its start lies in the last three.
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, count); ++back) {
    const auto b = static_cast<unsigned char>(bytes[count - back]);
    if (b < 0x80) return 0;
    if (b >= 0xC0) {
      const Utf8Scan scan = ScanUtf8(std::string_view(bytes + count - back, back));
      return scan.status == Utf8Scan::Status::Incomplete ? back : 0;
    }
  }
  // Reached when the bytes looked at are all continuation bytes, or there are none.
  return 0;
}

// Needs room for up to four bytes a character, and returns the end of what it wrote.
char* EncodeTextAsUtf8(const char16_t* text, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count;) {
    const std::size_t ascii = NarrowAscii(text + i, count - i, out);
    out += ascii;
    i += ascii;
    if (i < count) out = PutUtf8(CodePointOf(text[i++]), out);
  }
  return out;
}

// Code page characters stay single bytes and only extended ones become UTF-8, so the output can
// mix both: 0x82 is written as it is here, but as C3 A9 by EncodeTextAsUtf8.
char* EncodeTextAsBytes(const char16_t* text, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count;) {
    const std::size_t ascii = NarrowAscii(text + i, count - i, out);
    out += ascii;
    i += ascii;
    if (i == count) break;
    const char16_t c = text[i++];
    if (c < kFirstExtendedChar) {
      *out++ = static_cast<char>(c);
    } else {
      out = PutUtf8(CodePointOfExtended(c), out);
    }
  }
  return out;
}

}  // namespace host
