#pragma once
// The grammar of the escape sequences a terminal sends: CSI and SS3 with
// their parameters, and the two forms that do not follow it (the Linux
// console's function keys and the X10 mouse report). Finds where a sequence
// ends and what its parts are; what it means is decided elsewhere.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

struct ControlSequence {
  // Sequences longer than this are garbage: they are dropped up to their
  // final byte, so that a stream of parameter bytes cannot grow memory.
  static constexpr size_t kMaxLength = 128;
  static constexpr int kMaxParams = 16;
  static constexpr int kMaxSubParams = 4;
  // Kept per value: larger numbers saturate.
  static constexpr uint32_t kMaxValue = 0xFFFFFF;

  enum class Form : uint8_t {
    Csi,            // ESC [ params intermediates final
    Ss3,            // ESC O params final
    LinuxFunction,  // ESC [ [ final
    X10Mouse,       // ESC [ M and three raw bytes, kept as parameters 0..2
  };

  Form form = Form::Csi;
  char privateMarker = 0;  // '<' '=' '>' '?' leading the parameters, or 0
  char intermediate = 0;   // the intermediate byte (0x20..0x2F), or 0
  char final = 0;
  // Grammatical but not usable: a second intermediate, a private marker
  // byte after the first parameter byte.
  bool malformed = false;
  int paramCount = 0;  // parameters seen, at most kMaxParams kept

  // Parameter `index` (its first sub-parameter); `absent` when it was not
  // given or left empty.
  uint32_t Param(int index, uint32_t absent) const { return SubParam(index, 0, absent); }
  uint32_t SubParam(int index, int sub, uint32_t absent) const;

  // Scanning fills these.
  static constexpr int32_t kEmpty = -1;
  std::array<std::array<int32_t, kMaxSubParams>, kMaxParams> values{};
  std::array<uint8_t, kMaxParams> subCounts{};
};

struct SequenceScan {
  enum class Status : uint8_t {
    Complete,    // `length` bytes form the sequence
    Incomplete,  // all the bytes belong to it and more are needed
    Invalid,     // byte `length` cannot continue it: the bytes before it are dropped
    Overlong,    // longer than kMaxLength without an end; `length` bytes scanned
  };
  Status status;
  size_t length;
};

// Scans the sequence at the start of `bytes`, which begin with ESC [ or ESC O.
SequenceScan ScanControlSequence(std::string_view bytes, ControlSequence& sequence);

}  // namespace host
