#pragma once
// Turns the bytes a terminal sends into BIOS keystrokes, mouse reports,
// paste and terminal answers. A pure object: it is fed bytes and the time,
// and never touches a file descriptor or a clock itself.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/input_event.h"

namespace host {

struct DecoderConfig {
  // termios VERASE: this byte is Backspace, the other of 0x08/0x7F is
  // Ctrl+Backspace.
  uint8_t erase = 0x7F;
  // How long a lone ESC waits for the rest of a sequence.
  uint32_t escTimeoutMs = 50;
  // How long a control sequence already begun (ESC [ or ESC O and more)
  // waits for its rest: a slow link splits sequences anywhere, and the rest
  // typed as text would land in the document. Never shorter than the above.
  uint32_t sequenceTimeoutMs = 500;
  // A terminal sends a whole paste in one burst; this long without a byte
  // means its end marker was lost, and what follows is typed again.
  uint32_t pasteIdleMs = 1000;
  // A paste longer than this is taken as one whose end marker was lost.
  size_t pasteMaxBytes = 4u << 20;
  // Key strings of the terminal's terminfo entry (Linux console, rxvt ...)
  // with the BIOS keystroke each stands for; tried when a sequence is not
  // one the generic parser knows.
  std::vector<std::pair<std::string, uint16_t>> terminfoKeys;
};

class InputDecoder {
 public:
  explicit InputDecoder(DecoderConfig config = {});

  // Bytes that arrived at `nowMs` (any monotonic millisecond count). Within
  // a paste they continue it whatever time has passed: a gap seen only
  // because the program was busy is no silence of the terminal's.
  void Feed(std::string_view bytes, uint64_t nowMs);
  // Time has passed without input: completes what waits for a timeout
  // (a lone ESC becomes Esc).
  void Advance(uint64_t nowMs);
  // Milliseconds from `nowMs` until Advance can complete something, or -1
  // when nothing is pending.
  int64_t MillisecondsUntilTimeout(uint64_t nowMs) const;

  // Takes the next decoded event; false when there is none.
  bool Next(InputEvent& event);

  // Bytes held back as the start of an incomplete sequence; bounded by
  // ControlSequence::kMaxLength and a few bytes.
  size_t PendingBytes() const { return pending_.size(); }
  // A bracketed paste has begun and not ended.
  bool InPaste() const { return inPaste_; }

 private:
  struct Impl;

  // The pending bytes are the start of a control sequence, past its ESC.
  bool InSequence() const;

  DecoderConfig config_;
  std::string pending_;        // bytes of an incomplete sequence or character
  uint64_t pendingSince_ = 0;  // when the last of them arrived
  uint64_t lastInputMs_ = 0;   // when the last bytes of all arrived
  std::deque<InputEvent> events_;
  uint8_t mouseButtons_ = 0;  // buttons held, as the mouse reports left them
  bool inPaste_ = false;
  size_t pastedBytes_ = 0;     // of the paste in progress
  bool flushing_ = false;      // nothing more is coming for what is pending
  bool pasteAfterCr_ = false;  // the pasted byte before was CR: a LF is part of its Enter
  bool discarding_ = false;    // dropping the rest of an overlong sequence
};

}  // namespace host
