// What a search costs on a large text: 65,000 lines, 4 MB. A search for a
// string the text does not hold walks every position; replacing a word that
// occurs 50,000 times without confirmation rebuilds 50,000 lines. Both are
// set against one plain pass over the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/editor_startup.h"
#include "editor/editor_state.h"
#include "editor/search.h"
#include "editor/text_buffer.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "tests/support/key_strokes.h"
#include "ui/key_names.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/ui_startup.h"
#include "ui/windows.h"
#include "tests/support/text_lines.h"

namespace editor {
namespace {

using testsupport::Stroke;

constexpr int kLines = 65000;
constexpr int kWordLines = 50000;  // lines that hold the replaced word once
constexpr size_t kTextBytes = 4u << 20;

constexpr const char* kWords[] = {"the",  "quick",  "brown", "fox",   "jumps",  "over",
                                  "lazy", "dog",    "\\TeX", "macro", "{page}", "line",
                                  "text", "editor", "beta",  "gamma", "delta",  "sigma"};

// Lines of ordinary words, about 64 characters each; line i holds "alpha" as
// its second word when i mod 13 is below 10, which makes 50,000 of them.
std::vector<std::string> MakeLines() {
  constexpr size_t kAverage = kTextBytes / kLines;
  std::vector<std::string> lines(kLines);
  unsigned seed = 12345;
  for (int i = 0; i < kLines; ++i) {
    std::string& line = lines[i];
    const size_t target = kAverage - 8 + i % 17;
    if (i % 13 < 10) line = "the alpha ";
    while (line.size() < target) {
      seed = seed * 1103515245u + 12345u;
      line += kWords[(seed >> 16) % (sizeof kWords / sizeof kWords[0])];
      line += ' ';
    }
    line.pop_back();
  }
  return lines;
}

// A headless PC that answers every message box with Enter, and the text.
class Bench {
 public:
  Bench() : lines_(MakeLines()) {
    host::PcInit(backend_);
    ui::ResetUiModules();
    if (ui::StartUi() != ui::UiStart::kStarted) std::abort();
    ResetEditorModules();
    backend_.OnScriptExhausted([](host::HeadlessBackend& b) { b.Key(Stroke(ui::keys::Enter)); });
    window_ = CreateText(kLines);
    if (window_ == nullptr || !InsertLines(window_, 1, kLines - 1)) std::abort();
    window_->width = 79;
    window_->height = 23;
    Restore();
  }
  ~Bench() {
    ClearText(window_, true);
    ui::WinCloseAll();
    StopEditorModules();
    ui::StopUi();
    host::PcShutdown();
  }

  void Restore() {
    for (int i = 0; i < kLines; ++i) {
      std::u16string line = testsupport::CharsOf(lines_[i]);
      const LineRecord record = testsupport::RecordOf(line);
      if (!ReplaceLine(window_, static_cast<uint16_t>(i), &record)) std::abort();
    }
    window_->cursor() = {0, 0};
  }

  void Store(const char* search, const char* replace, uint8_t modes, bool noConfirmation) {
    EditorState& state = Editor();
    testsupport::SetTerminated(state.searchText, kSearchTextSize, search);
    testsupport::SetTerminated(state.replaceText, kSearchTextSize, replace);
    state.modeFlags = modes;
    state.optionFlags = noConfirmation ? kOptionNoConfirmation : 0;
  }

  size_t Bytes() const {
    size_t bytes = 0;
    for (uint32_t i = 0; i < window_->lineCount; ++i) bytes += window_->lines[i].length;
    return bytes;
  }

  EditWindow& Window() { return *window_; }

 private:
  host::HeadlessBackend backend_;
  std::vector<std::string> lines_;
  EditWindow* window_ = nullptr;
};

// Every position of the text is tested; the one message box at the end is
// part of the figure.
void BM_SearchNotFound(benchmark::State& state) {
  Bench bench;
  bench.Store("zebra crossing", "", state.range(0) != 0 ? kModeIgnoreCase : 0, false);
  for (auto _ : state) {
    bench.Window().cursor() = {0, 0};
    RepeatSearch(bench.Window());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.Bytes()));
}
BENCHMARK(BM_SearchNotFound)->ArgName("ignore_case")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 50,000 replacements of "alpha", by a word of the same length and by a
// longer one, from the start of the text.
void BM_ReplaceAllWithoutConfirmation(benchmark::State& state) {
  Bench bench;
  bench.Store("alpha", state.range(0) != 0 ? "omega-prime" : "omega",
              kModeReplace | kModeIgnoreCase, true);
  const size_t bytes = bench.Bytes();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Restore();
    state.ResumeTiming();
    RepeatSearch(bench.Window());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["replaced"] = kWordLines;
}
BENCHMARK(BM_ReplaceAllWithoutConfirmation)
    ->ArgName("longer")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The floor: every byte of every line read once and compared with one
// character.
void BM_OnePassOverTheBytes(benchmark::State& state) {
  Bench bench;
  const EditWindow& window = bench.Window();
  for (auto _ : state) {
    size_t count = 0;
    for (uint32_t i = 0; i < window.lineCount; ++i) {
      const LineRecord& line = window.lines[i];
      for (uint16_t c = 0; c < line.length; ++c) count += line.text[c] == 'z';
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.Bytes()));
}
BENCHMARK(BM_OnePassOverTheBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace editor
