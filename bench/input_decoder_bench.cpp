// Decoding cost of what a terminal sends most: a large paste, and a stream
// of keys and mouse drags as one read() returns them.
#include <benchmark/benchmark.h>

#include <string>

#include "host/terminal/input_decoder.h"

namespace {

std::string PasteOf(size_t lines) {
  std::string paste = "\x1b[200~";
  for (size_t i = 0; i < lines; ++i)
    paste +=
        "\\section{Gr\xc3\xb6\xc3\x9f"
        "e} text\tand more\r\n";
  return paste + "\x1b[201~";
}

std::string KeysAndDrags(size_t repeats) {
  std::string bytes;
  for (size_t i = 0; i < repeats; ++i) {
    bytes += "abc\x1b[1;5D\x1b[21;5~\x1b[<32;40;12M\x1b[13;5u\x1bx\x7f";
  }
  return bytes;
}

void Decode(benchmark::State& state, const std::string& bytes) {
  host::InputDecoder decoder;
  host::InputEvent event;
  uint64_t now = 0;
  for (auto _ : state) {
    decoder.Feed(bytes, ++now);
    while (decoder.Next(event)) benchmark::DoNotOptimize(event);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Paste(benchmark::State& state) {
  Decode(state, PasteOf(1000));
}
void BM_KeysAndDrags(benchmark::State& state) {
  Decode(state, KeysAndDrags(100));
}

BENCHMARK(BM_Paste);
BENCHMARK(BM_KeysAndDrags);

}  // namespace
