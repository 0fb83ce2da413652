#pragma once
// UTF-8 both ways: decoding it as terminals and test scripts deliver it,
// encoding it for the terminal and for readable test files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct Utf8Scan {
  enum class Status : uint8_t { Complete, Incomplete, Invalid };
  Status status;
  char32_t character;
  size_t length;  // Invalid: the bytes that form one refused character
};

// Decodes the character at the start of `bytes` (a byte >= 0x80); overlong
// forms, surrogates and values past U+10FFFF are invalid.
Utf8Scan ScanUtf8(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t character);

}  // namespace host
