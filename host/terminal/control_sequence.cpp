/*
 * Splits the escape sequence at the head of a buffer into its parts and measures it.
 * ScanControlSequence walks parameter bytes, then intermediates, then one final byte, while a
 * ParameterReader writes the values straight into the ControlSequence; two irregular forms branch
 * off to fixed-length scanners. Nothing is kept between calls, so after Incomplete the scan starts
 * again from the ESC with more bytes.
 */
#include "host/terminal/control_sequence.h"

#include <algorithm>

namespace host {
namespace {

constexpr bool IsParameterByte(uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
constexpr bool IsIntermediateByte(uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
constexpr bool IsFinalByte(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
constexpr bool IsPrivateMarker(uint8_t b) {
  return b >= '<' && b <= '?';
}

constexpr size_t kIntroducerLength = 2;  // ESC [ or ESC O

// Collects digits, ':' and ';' into the sequence's values.
class ParameterReader {
 public:
  explicit ParameterReader(ControlSequence& sequence) : sequence_(sequence) {}

  void Take(uint8_t b) {
    // Runs before the byte is looked at, so a leading ';' leaves an empty parameter 0: ";5" gives
    // kEmpty, 5. Without parameter bytes paramCount stays 0.
    if (!started_) Start();
    if (b == ';') {
      Start();
    } else if (b == ':') {
      StartSub();
    } else if (b >= '0' && b <= '9') {
      int32_t* value = Current();
      if (value == nullptr) return;
      // kEmpty counts as 0, so "12" goes -1, 1, 12. Clamping after each digit keeps a long number
      // from wrapping.
      const int64_t grown =
          (*value == ControlSequence::kEmpty ? 0 : int64_t{*value}) * 10 + (b - '0');
      *value = static_cast<int32_t>(std::min<int64_t>(grown, ControlSequence::kMaxValue));
    } else {
      sequence_.malformed = true;
    }
  }

 private:
  void Start() {
    started_ = true;
    param_ = sequence_.paramCount;
    sub_ = 0;
    if (sequence_.paramCount < ControlSequence::kMaxParams) {
      sequence_.values[param_].fill(ControlSequence::kEmpty);
      sequence_.subCounts[param_] = 1;
    }
    // Counts on past kMaxParams although nothing more is stored, so readers of the arrays must
    // bound their index as SubParam does.
    ++sequence_.paramCount;
  }
  // "38:2::5" stores 38, 2, kEmpty, 5 with a sub-count of 4; a fifth value would be dropped.
  void StartSub() {
    ++sub_;
    if (param_ < ControlSequence::kMaxParams && sub_ < ControlSequence::kMaxSubParams) {
      sequence_.subCounts[param_] = static_cast<uint8_t>(sub_ + 1);
    }
  }
  int32_t* Current() {
    if (param_ >= ControlSequence::kMaxParams || sub_ >= ControlSequence::kMaxSubParams) {
      return nullptr;
    }
    return &sequence_.values[param_][sub_];
  }

  ControlSequence& sequence_;
  bool started_ = false;
  int param_ = 0;
  int sub_ = 0;
};

SequenceScan Scanned(SequenceScan::Status status, size_t length) {
  // Gives a buffer that ends just past the limit the same answer as the checks inside the scanning
  // loops: 128 bytes are still Incomplete, 129 are Overlong.
  if (status == SequenceScan::Status::Incomplete && length > ControlSequence::kMaxLength) {
    return {SequenceScan::Status::Overlong, length};
  }
  return {status, length};
}

SequenceScan ScanLinuxFunction(std::string_view bytes, ControlSequence& sequence) {
  constexpr size_t kLength = 4;  // ESC [ [ A
  if (bytes.size() < kLength) return {SequenceScan::Status::Incomplete, bytes.size()};
  if (!IsFinalByte(bytes[3])) return {SequenceScan::Status::Invalid, 3};
  sequence.form = ControlSequence::Form::LinuxFunction;
  sequence.final = bytes[3];
  return {SequenceScan::Status::Complete, kLength};
}

SequenceScan ScanX10Mouse(std::string_view bytes, ControlSequence& sequence) {
  constexpr size_t kLength = 6;  // ESC [ M button column row
  if (bytes.size() < kLength) return {SequenceScan::Status::Incomplete, bytes.size()};
  sequence.form = ControlSequence::Form::X10Mouse;
  sequence.paramCount = 3;
  for (int i = 0; i < 3; ++i) {
    sequence.values[i].fill(ControlSequence::kEmpty);
    // Through uint8_t, a byte above 0x7F stays positive where char is signed; 0xFF would otherwise
    // become -1, which is kEmpty.
    sequence.values[i][0] = static_cast<uint8_t>(bytes[3 + i]);
    sequence.subCounts[i] = 1;
  }
  return {SequenceScan::Status::Complete, kLength};
}

}  // namespace

uint32_t ControlSequence::SubParam(int index, int sub, uint32_t absent) const {
  if (index >= std::min(paramCount, kMaxParams) || sub >= subCounts[index]) return absent;
  const int32_t value = values[index][sub];
  return value == kEmpty ? absent : static_cast<uint32_t>(value);
}

SequenceScan ScanControlSequence(std::string_view bytes, ControlSequence& sequence) {
  sequence = ControlSequence{};
  // Needs both introducer bytes to be present already.
  const bool csi = bytes[1] == '[';
  sequence.form = csi ? ControlSequence::Form::Csi : ControlSequence::Form::Ss3;
  size_t i = kIntroducerLength;
  if (i == bytes.size()) return {SequenceScan::Status::Incomplete, i};
  if (csi && bytes[i] == '[') return ScanLinuxFunction(bytes, sequence);
  if (csi && IsPrivateMarker(bytes[i])) sequence.privateMarker = bytes[i++];

  ParameterReader reader(sequence);
  for (; i < bytes.size() && IsParameterByte(bytes[i]); ++i) {
    if (i > ControlSequence::kMaxLength) return {SequenceScan::Status::Overlong, i};
    reader.Take(bytes[i]);
  }
  for (; i < bytes.size() && IsIntermediateByte(bytes[i]); ++i) {
    if (i > ControlSequence::kMaxLength) return {SequenceScan::Status::Overlong, i};
    // rxvt ends its Shift+key sequences with '$' (ESC [ 2 $); a '$' that
    // leads a final byte only comes in answers to private-mode queries.
    if (csi && bytes[i] == '$' && sequence.privateMarker == 0) {
      sequence.final = '$';
      return {SequenceScan::Status::Complete, i + 1};
    }
    if (sequence.intermediate != 0) sequence.malformed = true;
    sequence.intermediate = bytes[i];
  }
  if (i == bytes.size()) return Scanned(SequenceScan::Status::Incomplete, i);
  // The offending byte is left out of the length, so an ESC that cuts a sequence short can begin
  // the next one.
  if (!IsFinalByte(bytes[i])) return {SequenceScan::Status::Invalid, i};
  sequence.final = bytes[i];
  // Only an 'M' directly after ESC [ has raw bytes behind it; in ESC [ < 0 ; 5 ; 7 M it is an
  // ordinary final byte.
  if (csi && sequence.final == 'M' && i == kIntroducerLength) return ScanX10Mouse(bytes, sequence);
  return {SequenceScan::Status::Complete, i + 1};
}

}  // namespace host
