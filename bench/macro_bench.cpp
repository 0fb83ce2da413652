// What macros cost. Playing: a macro of 255 typing keys (four lines of
// text, each ended by Enter) played by its trigger key into an empty text,
// timed from handing the trigger to the program until the program waits for
// the next key, with the frames and terminal bytes it sent in between (the
// text is emptied again between plays, outside the timing). The whole
// program runs on a harness backend whose Present renders video memory
// through a ScreenRenderer. Loading: a macro file of 200 macros of 100 keys
// each, read from disk and from memory.
//
// Counters: frames (frames per play; the aim is 1), bytes (terminal bytes
// per play), keys_per_s (macro keys delivered per second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/rendering_backend.h"
#include "editor/text_buffer.h"
#include "host/keystrokes.h"
#include "macros/macro_file.h"
#include "macros/macro_key_source.h"
#include "macros/macro_list.h"
#include "ui/key_names.h"
#include "ui/keyboard.h"

namespace {

// Keystrokes the harness types, and the trigger as the macro module sees it.
constexpr uint16_t kF9 = host::BiosKeystroke(host::PcKey::F9, 0);  // no command of its own
constexpr uint16_t kCtrlHome = host::BiosKeystroke(host::PcKey::Home, host::kModCtrl);
constexpr uint16_t kTrigger = ui::keys::F9;

// Four lines of 62 characters, each ended by Enter, and three more letters.
std::vector<uint16_t> TypingKeys() {
  const std::string line = "The quick brown fox jumps over the lazy dog; \\emph{again} now.";
  std::vector<uint16_t> keys;
  for (int i = 0; i < 4; ++i) {
    keys.insert(keys.end(), line.begin(), line.end());
    keys.push_back(ui::keys::Enter);
  }
  keys.insert(keys.end(), {'e', 'n', 'd'});
  keys.resize(macros::kMaxMacroKeys);
  return keys;
}

void BM_PlayTypingMacro(benchmark::State& state) {
  bench::RenderingBackend backend;
  const std::vector<uint16_t> keys = TypingKeys();
  enum class Step { Define, Play, Reset, Quit } step = Step::Define;
  bench::QuitKeys quit;
  size_t plays = 0;
  bool timing = true;
  backend.SetFeeder([&]() -> uint16_t {
    editor::EditWindow& text = *app::Program().loop.text;
    backend.CountFrames(false);
    switch (step) {
      case Step::Define:
        if (macros::AddMacro("typing", {kTrigger, 0}, keys.data(), macros::kMaxMacroKeys) !=
            macros::kMacroDone) {
          std::abort();
        }
        step = Step::Play;
        return kCtrlHome;
      case Step::Reset:
        if (!timing) state.ResumeTiming();
        timing = true;
        step = Step::Play;
        [[fallthrough]];
      case Step::Play:
        if (text.lineCount > 1) {
          state.PauseTiming();
          timing = false;
          if (!editor::DeleteLines(&text, 1, static_cast<uint16_t>(text.lineCount - 1)) ||
              !editor::DeleteText(&text, 0, 0, text.lines[0].length)) {
            std::abort();
          }
          text.topLine = 0;
          text.cursor() = {0, 0};
          text.flags |= editor::kRedrawFlag;
          step = Step::Reset;
          return kCtrlHome;
        }
        if (!state.KeepRunning()) {
          step = Step::Quit;
          text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
          return quit.Next();
        }
        ++plays;
        backend.CountFrames(true);
        return kF9;
      case Step::Quit:
        return quit.Next();
    }
    return quit.Next();
  });
  if (bench::RunProgramOn(backend) != 0 || plays == 0) {
    state.SkipWithError("the program ended early");
    return;
  }
  const double n = static_cast<double>(plays);
  state.counters["frames"] = static_cast<double>(backend.Counted().frames) / n;
  state.counters["bytes"] = static_cast<double>(backend.Counted().bytes) / n;
  state.counters["keys_per_s"] =
      benchmark::Counter(n * macros::kMaxMacroKeys, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayTypingMacro)->Unit(benchmark::kMicrosecond);

// 200 macros of 100 keys: letters, blanks and a few keys written as <xxxx>.
std::string MacroFileOf200() {
  std::string file;
  for (int m = 0; m < 200; ++m) {
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, "%04x,%04x,100\r\n", ui::keys::F1 + m,
                  m % 3 == 0 ? 'x' : 0);
    file += "macro number " + std::to_string(m) + "\r\n" + numbers;
    for (int k = 0; k < 100; ++k) file += k % 10 == 9 ? "<0d00>" : std::string(1, 'a' + k % 26);
    file += "\r\n";
  }
  return file;
}

void BM_LoadMacroFile(benchmark::State& state) {
  ui::InputInit();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("velkrum-macro-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path path = dir / "MACROS.DAT";
  std::ofstream(path, std::ios::binary) << MacroFileOf200();
  const std::string dosName = "C:" + path.string();
  for (auto _ : state) {
    macros::MacroInit();
    if (macros::LoadMacroFile(dosName.c_str()) != macros::kMacroDone) std::abort();
  }
  if (macros::MacroCount() != 200) std::abort();
  macros::MacroShutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadMacroFile)->Unit(benchmark::kMicrosecond);

void BM_ParseMacroBytes(benchmark::State& state) {
  ui::InputInit();
  const std::string file = MacroFileOf200();
  for (auto _ : state) {
    macros::MacroInit();
    if (macros::LoadMacroBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size()) !=
        macros::kMacroDone) {
      std::abort();
    }
  }
  macros::MacroShutdown();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseMacroBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
