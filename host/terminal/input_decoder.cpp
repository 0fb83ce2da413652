#include "host/terminal/input_decoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "host/code_points.h"
#include "host/cp437.h"
#include "host/keystrokes.h"
#include "host/terminal/control_sequence.h"
#include "host/terminal/key_sequences.h"
#include "host/utf8.h"

namespace host {
namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr uint32_t kPasteStart = 200;
constexpr uint32_t kPasteEndNumber = 201;

// What a decoding step returns when the bytes at its position are the start
// of something that needs more of them.
constexpr size_t kIncomplete = std::numeric_limits<size_t>::max();

// Mouse report button numbers (low two bits) as the driver's button bits.
constexpr std::array<uint8_t, 4> kButtonBits = {1, 4, 2, 0};  // left, middle, right, none
constexpr uint8_t kAllButtons = 7;
constexpr uint32_t kMouseWheel = 64;
constexpr uint32_t kMouseExtraButtons = 128;
constexpr uint32_t kX10Offset = 32;  // X10 reports add 32 to every value

// The application keypad's digits and period (SS3 p .. y, SS3 n), which
// type their characters as with NumLock on.
constexpr std::string_view kKeypadFinals = "pqrstuvwxyn";
constexpr std::string_view kKeypadCharacters = "0123456789.";

uint8_t Cell(uint32_t oneBased) {
  return static_cast<uint8_t>(oneBased == 0 ? 0 : std::min<uint32_t>(oneBased - 1, 255));
}

}  // namespace

// The decoding steps. Each looks at the pending bytes from a position on,
// emits what they complete and returns how many it used, or kIncomplete.
struct InputDecoder::Impl {
  InputDecoder& d;

  // Sequences that are not keys: mouse reports, paste brackets and the
  // terminal's answers. A handler returns false to leave the sequence to
  // the key tables.
  struct Answer {
    ControlSequence::Form form;
    char privateMarker;
    char intermediate;
    char final;
    bool (Impl::*handle)(const ControlSequence&);
  };
  static const std::array<Answer, 8> kAnswers;

  std::string_view From(size_t pos) const { return std::string_view(d.pending_).substr(pos); }
  // An erase character other than the two Backspace can send (Ctrl+U, say)
  // says nothing about them: then DEL is Backspace, as on most terminals.
  uint8_t EraseByte() const { return d.config_.erase == 0x08 ? 0x08 : 0x7F; }

  void EmitKeystroke(uint16_t keystroke, bool pasted) {
    if (keystroke != 0) d.events_.push_back(InputEvent::MakeKey(keystroke, pasted));
  }
  void EmitKey(PcKey key, unsigned modifiers, bool pasted = false) {
    EmitKeystroke(BiosKeystroke(key, modifiers), pasted);
  }
  void EmitRefused(bool pasted) {
    InputEvent refused;
    refused.kind = InputEvent::Kind::Refused;
    refused.pasted = pasted;
    d.events_.push_back(refused);
  }
  void EmitCharacter(char32_t character, unsigned modifiers, bool pasted) {
    if (character < 0x20 || character == 0x7F) return;
    const int byte = character < 0x80 ? static_cast<int>(character) : UnicodeToCp437(character);
    if (byte < 0) {
      // A character the code page lacks is a key of its own, for texts
      // that can hold it.
      const uint16_t key = ExtendedKeyOf(ExtendedCharOf(character));
      if (key != 0 && (modifiers & (kModAlt | kModCtrl)) == 0) {
        EmitKeystroke(key, pasted);
      } else {
        EmitRefused(pasted);
      }
      return;
    }
    EmitKeystroke(BiosKeystrokeForChar(static_cast<char>(byte), modifiers), pasted);
  }

  void Run() {
    size_t pos = 0;
    while (pos < d.pending_.size()) {
      const size_t used = d.inPaste_      ? StepPaste(pos)
                          : d.discarding_ ? StepDiscard(pos)
                                          : StepInput(pos);
      if (used == kIncomplete) break;
      pos += used;
    }
    d.pending_.erase(0, pos);
  }

  size_t StepInput(size_t pos) {
    return static_cast<uint8_t>(d.pending_[pos]) == kEsc ? StepEscape(pos) : StepPlain(pos, 0);
  }

  // A byte or UTF-8 character as typed; `modifiers` has Alt after an ESC.
  size_t StepPlain(size_t pos, unsigned modifiers) {
    const uint8_t b = static_cast<uint8_t>(d.pending_[pos]);
    if (b == 0x08 || b == 0x7F) {
      EmitKey(PcKey::Backspace, (b == EraseByte() ? 0 : kModCtrl) | modifiers);
      return 1;
    }
    if (b < 0x80) {
      if (std::optional<KeyPress> press = KeyPressForChar(static_cast<char>(b))) {
        EmitKey(press->key, press->modifiers | modifiers);
      }
      return 1;
    }
    const Utf8Scan scan = ScanUtf8(From(pos));
    if (scan.status == Utf8Scan::Status::Incomplete) return kIncomplete;
    if (scan.status == Utf8Scan::Status::Invalid) {
      EmitRefused(false);
    } else {
      EmitCharacter(scan.character, modifiers, false);
    }
    return scan.length;
  }

  // ESC starts a sequence, or gives the next key Alt.
  size_t StepEscape(size_t pos) {
    if (pos + 1 == d.pending_.size()) return kIncomplete;
    const uint8_t next = static_cast<uint8_t>(d.pending_[pos + 1]);
    if (next == '[' || next == 'O') return StepSequence(pos, 0);
    if (const size_t used = StepTerminfoEscape(pos); used != 0) return used;
    size_t used = kIncomplete;
    if (next != kEsc) {
      used = StepPlain(pos + 1, kModAlt);
    } else if (pos + 2 == d.pending_.size()) {
      return kIncomplete;
    } else if (const char third = d.pending_[pos + 2]; third == '[' || third == 'O') {
      used = StepSequence(pos + 1, kModAlt);
    } else {
      EmitKey(PcKey::Esc, kModAlt);
      used = 1;
    }
    return used == kIncomplete ? kIncomplete : used + 1;
  }

  // A terminfo key string that is ESC and a byte other than '[' or 'O'
  // (the Linux console's Shift+Tab, ESC TAB) means its key, not Alt with the
  // byte. 0 when none matches.
  size_t StepTerminfoEscape(size_t pos) {
    const std::string_view rest = From(pos);
    for (const auto& [keyString, keystroke] : d.config_.terminfoKeys) {
      if (keyString.size() < 2 || static_cast<uint8_t>(keyString[0]) != kEsc ||
          keyString[1] == '[' || keyString[1] == 'O') {
        continue;
      }
      if (rest.starts_with(keyString)) {
        EmitKeystroke(keystroke, false);
        return keyString.size();
      }
      if (!d.flushing_ && std::string_view(keyString).starts_with(rest)) return kIncomplete;
    }
    return 0;
  }

  size_t StepSequence(size_t pos, unsigned modifiers) {
    ControlSequence sequence;
    const SequenceScan scan = ScanControlSequence(From(pos), sequence);
    switch (scan.status) {
      case SequenceScan::Status::Incomplete:
        return kIncomplete;
      case SequenceScan::Status::Overlong:
        d.discarding_ = true;
        return scan.length;
      case SequenceScan::Status::Invalid:
        // ESC [ or ESC O and then something that is no sequence: Alt+[, Alt+O.
        if (scan.length == 2) EmitCharacter(d.pending_[pos + 1], modifiers | kModAlt, false);
        return scan.length;
      case SequenceScan::Status::Complete:
        Dispatch(sequence, From(pos).substr(0, scan.length), modifiers);
        return scan.length;
    }
    return scan.length;
  }

  void Dispatch(const ControlSequence& sequence, std::string_view bytes, unsigned modifiers) {
    for (const Answer& answer : kAnswers) {
      if (answer.form == sequence.form && answer.privateMarker == sequence.privateMarker &&
          answer.intermediate == sequence.intermediate && answer.final == sequence.final &&
          (this->*answer.handle)(sequence)) {
        return;
      }
    }
    if (std::optional<SequenceKey> key = KeyForSequence(sequence)) {
      if (key->isCharacter) {
        EmitCharacter(key->character, key->modifiers | modifiers, false);
      } else {
        EmitKey(key->key, key->modifiers | modifiers);
      }
      return;
    }
    for (const auto& [keyString, keystroke] : d.config_.terminfoKeys) {
      if (keyString == bytes) {
        EmitKeystroke(keystroke, false);
        return;
      }
    }
    if (sequence.form == ControlSequence::Form::Ss3 && sequence.paramCount == 0) {
      if (const size_t i = kKeypadFinals.find(sequence.final); i != std::string_view::npos) {
        EmitCharacter(kKeypadCharacters[i], modifiers, false);
      }
    }
  }

  // The rest of an overlong sequence, up to and with its final byte.
  size_t StepDiscard(size_t pos) {
    const uint8_t b = static_cast<uint8_t>(d.pending_[pos]);
    if (b >= 0x20 && b <= 0x3F) return 1;
    d.discarding_ = false;
    return b >= 0x40 && b <= 0x7E ? 1 : 0;
  }

  size_t StepPaste(size_t pos) {
    if (++d.pastedBytes_ > d.config_.pasteMaxBytes) {
      d.inPaste_ = false;
      return 0;
    }
    const uint8_t b = static_cast<uint8_t>(d.pending_[pos]);
    const bool afterCr = d.pasteAfterCr_;
    d.pasteAfterCr_ = b == '\r';
    if (b == kEsc) {
      const std::string_view rest = From(pos);
      if (rest.starts_with(kPasteEnd)) {
        d.inPaste_ = false;
        return kPasteEnd.size();
      }
      if (kPasteEnd.starts_with(rest)) {
        d.pasteAfterCr_ = afterCr;
        return kIncomplete;
      }
      return 1;
    }
    if (b == '\n' && afterCr) return 1;
    if (b == '\r' || b == '\n') {
      EmitKey(PcKey::Enter, 0, true);
    } else if (b == '\t') {
      EmitKey(PcKey::Tab, 0, true);
    } else if (b < 0x80) {
      EmitCharacter(b, 0, true);
    } else {
      const Utf8Scan scan = ScanUtf8(From(pos));
      if (scan.status == Utf8Scan::Status::Incomplete) return kIncomplete;
      if (scan.status == Utf8Scan::Status::Invalid) {
        EmitRefused(true);
      } else {
        EmitCharacter(scan.character, 0, true);
      }
      return scan.length;
    }
    return 1;
  }

  // Nothing more came: what is pending is all there is.
  void FlushTimedOut() {
    d.discarding_ = false;
    if (d.pending_.size() >= 2 && static_cast<uint8_t>(d.pending_[0]) == kEsc &&
        d.pending_[1] != '[' && d.pending_[1] != 'O') {
      // The start of a terminfo key string that never finished: the rest
      // is typed with Alt.
      d.flushing_ = true;
      Run();
      d.flushing_ = false;
    }
    const std::string_view bytes = d.pending_;
    if (bytes.empty()) return;
    if (static_cast<uint8_t>(bytes[0]) != kEsc) {
      EmitRefused(false);  // the start of a UTF-8 character
    } else if (bytes.size() == 1) {
      EmitKey(PcKey::Esc, 0);
    } else if (bytes.size() == 2 && static_cast<uint8_t>(bytes[1]) == kEsc) {
      EmitKey(PcKey::Esc, kModAlt);
    } else if (bytes.size() == 2 && (bytes[1] == '[' || bytes[1] == 'O')) {
      EmitCharacter(bytes[1], kModAlt, false);
    } else if (static_cast<uint8_t>(bytes[1]) >= 0x80) {
      EmitRefused(false);
    }
    d.pending_.clear();
  }

  // Wheel reports are buttons 64 (up) and 65 (down) with the modifier bits.
  void EmitWheel(uint32_t button, uint32_t column, uint32_t row) {
    if ((button & kMouseExtraButtons) != 0 || (button & 3) > 1) return;
    const int8_t notches = (button & 1) != 0 ? 1 : -1;
    d.events_.push_back(InputEvent::MakeWheel(notches, Cell(column), Cell(row)));
  }

  bool OnSgrMouse(const ControlSequence& sequence) {
    const uint32_t button = sequence.Param(0, 0);
    if ((button & kMouseWheel) != 0 && sequence.final == 'M') {
      EmitWheel(button, sequence.Param(1, 0), sequence.Param(2, 0));
    }
    if (button & (kMouseWheel | kMouseExtraButtons)) return true;
    // A press and a drag (button + 32) both say the button is down.
    const uint8_t bit = kButtonBits[button & 3];
    if (sequence.final == 'm') {
      d.mouseButtons_ &= static_cast<uint8_t>(~(bit != 0 ? bit : kAllButtons));
    } else if (bit == 0) {
      d.mouseButtons_ = 0;  // motion with no button held
    } else {
      d.mouseButtons_ |= bit;
    }
    d.events_.push_back(InputEvent::MakeMouse(d.mouseButtons_, Cell(sequence.Param(1, 0)),
                                              Cell(sequence.Param(2, 0))));
    return true;
  }

  bool OnX10Mouse(const ControlSequence& sequence) {
    auto value = [&](int i) {
      const uint32_t raw = sequence.Param(i, 0);
      return raw > kX10Offset ? raw - kX10Offset : 0;
    };
    const uint32_t button = value(0);
    if (button & kMouseWheel) {
      EmitWheel(button, value(1), value(2));
      return true;
    }
    const uint8_t bit = kButtonBits[button & 3];
    // X10 releases do not say which button: all are up.
    d.mouseButtons_ = bit == 0 ? 0 : static_cast<uint8_t>(d.mouseButtons_ | bit);
    d.events_.push_back(InputEvent::MakeMouse(d.mouseButtons_, Cell(value(1)), Cell(value(2))));
    return true;
  }

  bool OnPasteBracket(const ControlSequence& sequence) {
    const uint32_t number = sequence.Param(0, 0);
    if (number == kPasteStart) {
      d.inPaste_ = true;
      d.pasteAfterCr_ = false;
      d.pastedBytes_ = 0;
    }
    return number == kPasteStart || number == kPasteEndNumber;
  }

  bool OnFocus(const ControlSequence& sequence) {
    if (sequence.paramCount != 0) return false;
    InputEvent focus;
    focus.kind = InputEvent::Kind::Focus;
    focus.value = sequence.final == 'I' ? 1 : 0;
    d.events_.push_back(focus);
    return true;
  }

  bool OnModeReport(const ControlSequence& sequence) {
    InputEvent report;
    report.kind = InputEvent::Kind::ModeReport;
    report.mode = static_cast<uint16_t>(std::min<uint32_t>(sequence.Param(0, 0), 0xFFFF));
    report.value = static_cast<uint8_t>(std::min<uint32_t>(sequence.Param(1, 0), 0xFF));
    d.events_.push_back(report);
    return true;
  }

  bool OnDeviceAttributes(const ControlSequence&) {
    InputEvent attributes;
    attributes.kind = InputEvent::Kind::DeviceAttributes;
    d.events_.push_back(attributes);
    return true;
  }
};

using Form = ControlSequence::Form;
const std::array<InputDecoder::Impl::Answer, 8> InputDecoder::Impl::kAnswers = {{
    {Form::Csi, '<', 0, 'M', &Impl::OnSgrMouse},
    {Form::Csi, '<', 0, 'm', &Impl::OnSgrMouse},
    {Form::X10Mouse, 0, 0, 'M', &Impl::OnX10Mouse},
    {Form::Csi, 0, 0, '~', &Impl::OnPasteBracket},
    {Form::Csi, 0, 0, 'I', &Impl::OnFocus},
    {Form::Csi, 0, 0, 'O', &Impl::OnFocus},
    {Form::Csi, '?', '$', 'y', &Impl::OnModeReport},
    {Form::Csi, '?', 0, 'c', &Impl::OnDeviceAttributes},
}};

InputDecoder::InputDecoder(DecoderConfig config) : config_(std::move(config)) {}

void InputDecoder::Feed(std::string_view bytes, uint64_t nowMs) {
  if (bytes.empty() || !inPaste_) Advance(nowMs);
  if (bytes.empty()) return;
  lastInputMs_ = nowMs;
  pending_.append(bytes);
  Impl{*this}.Run();
  if (!pending_.empty() || discarding_) pendingSince_ = nowMs;
}

void InputDecoder::Advance(uint64_t nowMs) {
  if (MillisecondsUntilTimeout(nowMs) != 0) return;
  if (inPaste_) {
    // The end marker was lost; a part of it still pending is ordinary input.
    inPaste_ = false;
    Impl{*this}.Run();
    if (MillisecondsUntilTimeout(nowMs) != 0) return;
  }
  Impl{*this}.FlushTimedOut();
}

int64_t InputDecoder::MillisecondsUntilTimeout(uint64_t nowMs) const {
  const auto remaining = [nowMs](uint64_t since, uint32_t limit) {
    const uint64_t waited = nowMs > since ? nowMs - since : 0;
    return waited >= limit ? 0 : static_cast<int64_t>(limit - waited);
  };
  // Within a paste the gaps between reads are no ESC timeout: the bytes are
  // text until the end marker, or until the burst has plainly stopped.
  if (inPaste_) return remaining(lastInputMs_, config_.pasteIdleMs);
  if (pending_.empty() && !discarding_) return -1;
  const uint32_t limit = InSequence() ? std::max(config_.escTimeoutMs, config_.sequenceTimeoutMs)
                                      : config_.escTimeoutMs;
  return remaining(pendingSince_, limit);
}

bool InputDecoder::InSequence() const {
  if (discarding_) return true;
  // ESC ESC [ is Alt with a sequence.
  const size_t start = pending_.starts_with("\x1b\x1b") ? 1 : 0;
  return pending_.size() >= start + 2 && static_cast<uint8_t>(pending_[start]) == kEsc &&
         (pending_[start + 1] == '[' || pending_[start + 1] == 'O');
}

bool InputDecoder::Next(InputEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

}  // namespace host
