#pragma once
// What the key sequences of xterm, tmux, rxvt, the Linux console and the
// kitty keyboard protocol stand for: a PC key or a typed character, with
// modifiers.
#include <optional>

#include "host/keystrokes.h"
#include "host/terminal/control_sequence.h"

namespace host {

struct SequenceKey {
  bool isCharacter = false;  // the key types `character` (CSI u, modifyOtherKeys)
  PcKey key = PcKey::Esc;
  char32_t character = 0;
  unsigned modifiers = 0;  // kModShift, kModAlt, kModCtrl
};

// The key `sequence` reports, or nothing when it is not a key sequence this
// decoder knows (or reports a key release).
std::optional<SequenceKey> KeyForSequence(const ControlSequence& sequence);

// The modifier bits of an xterm modifier parameter (1 + bits; a meta bit
// counts as Alt; lock bits are ignored).
unsigned ModifiersFromParameter(uint32_t parameter);

}  // namespace host
