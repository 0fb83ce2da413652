// Feeds arbitrary terminal input to the decoder in arbitrary pieces and at
// arbitrary times, and checks what must hold whatever the bytes are.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/input_event.h"
#include "host/terminal/control_sequence.h"
#include "host/terminal/input_decoder.h"

namespace {

// Pending bytes beyond the longest sequence: ESC ESC before it, or a
// UTF-8 character after ESC.
constexpr size_t kPendingSlack = 8;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Layout: byte 0 picks the erase character and the timeout; then pieces of
// [length byte][time step byte][length bytes of input].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  host::DecoderConfig config;
  config.erase = (data[0] & 1) ? 0x08 : 0x7F;
  config.escTimeoutMs = data[0] >> 1;
  config.terminfoKeys = {{"\x1b[[F", 0x4F00}, {"\x1bOw", 0x4700}, {"\x1b\t", 0x0F00}};
  // Small enough for short inputs to reach the end of a paste that lost its
  // end marker, by silence and by size.
  config.pasteIdleMs = 300;
  config.pasteMaxBytes = 64;
  config.sequenceTimeoutMs = 200;
  const int64_t longestWait =
      std::max<int64_t>({config.escTimeoutMs, config.sequenceTimeoutMs, config.pasteIdleMs});
  host::InputDecoder decoder(config);

  uint64_t now = 0;
  size_t fed = 0;
  size_t events = 0;
  auto drain = [&] {
    host::InputEvent event;
    while (decoder.Next(event)) {
      ++events;
      if (event.kind == host::InputEvent::Kind::Key) Check(event.key != 0);
      if (event.kind == host::InputEvent::Kind::Mouse) Check((event.buttons & ~7u) == 0);
    }
    // No step makes two events of one byte.
    Check(events <= fed);
    Check(decoder.PendingBytes() <= host::ControlSequence::kMaxLength + kPendingSlack);
  };

  size_t i = 1;
  while (i + 2 <= size) {
    const size_t length = data[i];
    now += data[i + 1];
    i += 2;
    const size_t take = length < size - i ? length : size - i;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), take), now);
    fed += take;
    i += take;
    drain();
    const int64_t wait = decoder.MillisecondsUntilTimeout(now);
    Check(wait >= -1 && wait <= longestWait);
    if ((length & 1) && wait >= 0) {
      now += static_cast<uint64_t>(wait);
      decoder.Advance(now);
      drain();
    }
  }
  // Whatever waited for a timeout has been completed once it passed, a
  // paste without its end marker included.
  now += static_cast<uint64_t>(longestWait);
  decoder.Advance(now);
  drain();
  now += config.escTimeoutMs;
  decoder.Advance(now);
  drain();
  const int64_t wait = decoder.MillisecondsUntilTimeout(now);
  Check(wait == -1);
  return 0;
}
