// A paste into the editor: the whole burst of a bracketed paste (2,000
// indented lines with tabs, 72 KB) arrives at once, and the time runs from
// handing it to the program until the program waits for the next key. For
// comparison the same keys typed (auto-indent and the tab-stop jump act on
// them). The program runs on the headless backend (no rendering); each
// iteration is a whole run whose start-up and exit are timed apart.
//
// The benchmark time is the paste alone (manual time); the counter
// key_ns is that time per key.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/program.h"
#include "host/headless/headless_backend.h"
#include "host/keystrokes.h"
#include "host/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t kAltX = host::BiosKeystroke(host::PcKey::X, host::kModAlt);
// The unsaved-text question's "Throw away".
constexpr uint16_t kThrowAway = host::BiosKeystroke(host::PcKey::T, 0);
constexpr int kLines = 2000;

std::string PastedText() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    text += std::string(static_cast<size_t>(i % 4) * 4, ' ');
    text += (i % 3 == 0) ? "\\item\t" : "";
    text += "a line of pasted text, " + std::to_string(i) + "\n";
  }
  return text;
}

void RunPaste(benchmark::State& state, bool pasted) {
  setenv("PATH", "", 1);  // no EDIT.RSC search along this machine's PATH
  const std::string text = PastedText();
  for (auto _ : state) {
    host::HeadlessBackend backend;
    Clock::time_point start;
    Clock::duration spent{};
    int phase = 0;
    backend.OnScriptExhausted([&](host::HeadlessBackend& b) {
      if (phase == 0) {
        (pasted ? b.Paste(text) : b.Text(text));
        start = Clock::now();
      } else if (phase == 1) {
        spent = Clock::now() - start;
        b.Key(kAltX);
        b.Key(kThrowAway);
      }
      ++phase;
    });
    const char* arguments[] = {"velkrum-en", "/N9000"};
    host::PcInit(backend);
    app::RunProgram(2, arguments);
    host::PcShutdown();
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
    state.counters["key_ns"] =
        std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(text.size());
  }
}

void BM_PasteBurst(benchmark::State& state) {
  RunPaste(state, true);
}
BENCHMARK(BM_PasteBurst)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SameKeysTyped(benchmark::State& state) {
  RunPaste(state, false);
}
BENCHMARK(BM_SameKeysTyped)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
