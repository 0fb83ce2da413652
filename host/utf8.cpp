/*
 * The lead byte fixes the sequence length and the range of the second byte; each continuation byte
 * then adds six bits. No state is kept between calls, so after Incomplete the caller scans again
 * from the lead byte.
 */
#include "host/utf8.h"

namespace host {

Utf8Scan ScanUtf8(std::string_view bytes) {
  // Needs at least one byte. An ASCII lead ends up as Invalid.
  const uint8_t lead = static_cast<uint8_t>(bytes[0]);
  size_t continuations = 0;
  char32_t character = 0;
  uint8_t secondLow = 0x80;
  uint8_t secondHigh = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    character = lead & 0x0F;
    // After E0, a second byte below A0 would encode a value under 0x800, which fits in two bytes;
    // after ED, one above 9F would give a surrogate.
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    character = lead & 0x07;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return {Utf8Scan::Status::Invalid, 0, 1};
  }
  for (size_t i = 1; i <= continuations; ++i) {
    if (i == bytes.size()) return {Utf8Scan::Status::Incomplete, 0, i};
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    const uint8_t low = i == 1 ? secondLow : 0x80;
    const uint8_t high = i == 1 ? secondHigh : 0xBF;
    // The offending byte is not counted, as it may start the next character: E2 41 is refused with
    // length 1.
    if (b < low || b > high) return {Utf8Scan::Status::Invalid, 0, i};
    character = (character << 6) | (b & 0x3F);
  }
  return {Utf8Scan::Status::Complete, character, continuations + 1};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace host
