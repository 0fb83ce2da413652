// What keeping the history costs on a text of 65,000 lines: a typed
// character and a deleted line (^Y), each dispatched as a key with the
// history kept (history:1) and without it (history:0, as before undo
// existed), and the history's bytes after 10,000 typed characters (a
// paragraph wrapped at column 72, counter history_bytes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "editor/editor_startup.h"
#include "editor/editor_state.h"
#include "editor/key_table.h"
#include "editor/text_buffer.h"
#include "editor/undo.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "tests/support/text_lines.h"
#include "ui/insert_mode.h"
#include "ui/key_names.h"
#include "ui/screen.h"
#include "ui/ui_startup.h"
#include "ui/windows.h"

namespace editor {
namespace {

constexpr int kLines = 65000;

class Bench {
 public:
  explicit Bench(bool history) {
    host::PcInit(backend_);
    ui::ResetUiModules();
    if (ui::StartUi() != ui::UiStart::kStarted) std::abort();
    ResetEditorModules();
    ui::InsertMode().on = true;
    window_ = CreateText(kMaxCapacity);
    if (window_ == nullptr || !InsertLines(window_, 1, kLines - 1)) std::abort();
    for (int i = 0; i < kLines; ++i) {
      std::u16string line =
          testsupport::CharsOf("line " + std::to_string(i) + " of a text with some words in it");
      const LineRecord record = testsupport::RecordOf(line);
      if (!ReplaceLine(window_, static_cast<uint16_t>(i), &record)) std::abort();
    }
    window_->width = 79;
    window_->height = 23;
    window_->cursor() = {0, kLines / 2};
    window_->topLine = kLines / 2 - 10;
    if (history) KeepHistory(*window_);
  }
  ~Bench() {
    ClearText(window_, true);
    ui::WinCloseAll();
    StopEditorModules();
    ui::StopUi();
    host::PcShutdown();
  }
  EditWindow& Window() { return *window_; }

 private:
  host::HeadlessBackend backend_;
  EditWindow* window_ = nullptr;
};

// A run of typed characters in the middle of the text; every 60 keys a ^Y
// (not timed) takes the line away and ends the run.
void BM_TypeChar(benchmark::State& state) {
  Bench bench(state.range(0) != 0);
  EditWindow& window = bench.Window();
  int typed = 0;
  for (auto _ : state) {
    Dispatch(window, 'a' + typed % 26);
    if (++typed % 60 == 0) {
      state.PauseTiming();
      Dispatch(window, ui::keys::CtrlBackspace);
      state.ResumeTiming();
    }
  }
  state.counters["history_bytes"] = static_cast<double>(HistoryBytes(window));
}
BENCHMARK(BM_TypeChar)->ArgName("history")->Arg(0)->Arg(1);

// ^Y on a line in the middle of the text; the text is made anew (not
// timed) before it runs short.
void BM_DeleteLine(benchmark::State& state) {
  Bench bench(state.range(0) != 0);
  EditWindow& window = bench.Window();
  for (auto _ : state) {
    if (window.lineCount < kLines / 2 + 100) {
      state.PauseTiming();
      if (!InsertLines(&window, kLines / 2, static_cast<uint16_t>(kLines - window.lineCount))) {
        std::abort();
      }
      state.ResumeTiming();
    }
    window.cursor() = {0, kLines / 2};
    Dispatch(window, ui::keys::CtrlBackspace);
  }
}
BENCHMARK(BM_DeleteLine)->ArgName("history")->Arg(0)->Arg(1);

// 10,000 characters typed as one paragraph with word wrap at column 72;
// the counter is what the history holds for them afterwards.
void BM_HistoryOfTenThousandCharacters(benchmark::State& state) {
  for (auto _ : state) {
    Bench bench(true);
    EditWindow& window = bench.Window();
    Editor().wrapColumn = 72;
    const std::string words = "the quick brown fox jumps over the lazy dog ";
    for (int i = 0; i < 10000; ++i) Dispatch(window, static_cast<uint8_t>(words[i % words.size()]));
    EndCommandSteps();
    state.counters["history_bytes"] = static_cast<double>(HistoryBytes(window));
    state.counters["steps"] = UndoSteps(window);
  }
}
BENCHMARK(BM_HistoryOfTenThousandCharacters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace editor
