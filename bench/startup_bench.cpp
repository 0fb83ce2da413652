// Start-up: the time from calling app::RunProgram until the first frame has
// been rendered for the terminal (the main screen with an empty text), and
// the bytes of that frame. The program runs on a harness backend whose
// Present renders through a ScreenRenderer with default caps; the first key
// it is asked for is Alt+X, which ends the run.
//
// The benchmark time is the time to the first frame (manual time); the
// counters are bytes (the first frame), render_us (of that time, the part
// spent rendering it) and run_us (the whole run, start to exit).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "host/backend.h"
#include "host/pc.h"
#include "host/terminal/screen_renderer.h"
#include "tests/support/key_strokes.h"
#include "ui/key_names.h"

namespace {

using testsupport::Stroke;

using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kColumns = 80;

class FirstFrameBackend : public host::Backend {
 public:
  host::ScreenGeometry Geometry() override {
    host::ScreenGeometry geometry;
    geometry.usable = true;
    geometry.rows = kRows;
    geometry.columns = kColumns;
    geometry.colour = true;
    geometry.mouse = true;
    return geometry;
  }

  void Present(const host::VideoState& video) override {
    const Clock::time_point start = Clock::now();
    out_.clear();
    renderer_.Render(video, kRows, kColumns, out_);
    presented_ = true;
    if (frames_++ == 0) {
      firstFrame = Clock::now();
      firstFrameRender = firstFrame - start;
      firstFrameBytes = out_.size();
    }
  }

  void Collect(std::vector<host::InputEvent>& out, uint32_t timeoutTicks) override {
    if (!presented_) return;
    presented_ = false;
    if (timeoutTicks > 0) ++ticks_;
    // Alt+X ends the run; should a box ask something, Esc closes it.
    if (++keys_ > 6) {
      std::fprintf(stderr, "startup_bench: the program does not end\n");
      std::abort();
    }
    out.push_back(
        host::InputEvent::MakeKey(keys_ % 2 == 1 ? ui::keys::AltX : Stroke(ui::keys::Esc)));
  }

  uint32_t Ticks() override { return ticks_; }
  void Bell() override {}
  void WriteDiagnostic(std::string_view) override {}
  void HandOver() override {}
  void TakeBack() override { renderer_.Invalidate(); }

  Clock::time_point firstFrame{};
  Clock::duration firstFrameRender{};
  size_t firstFrameBytes = 0;

 private:
  host::ScreenRenderer renderer_;
  std::string out_;
  bool presented_ = false;
  int frames_ = 0;
  int keys_ = 0;
  uint32_t ticks_ = 0;
};

void BM_StartupToFirstFrame(benchmark::State& state) {
  double bytes = 0;
  double renderSeconds = 0;
  double runSeconds = 0;
  for (auto _ : state) {
    FirstFrameBackend backend;
    host::PcInit(backend);
    const Clock::time_point start = Clock::now();
    const int code = app::RunProgram();
    const Clock::time_point end = Clock::now();
    host::PcShutdown();
    if (code != 0 || backend.firstFrameBytes == 0) {
      state.SkipWithError("the program did not show its first frame and end");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(backend.firstFrame - start).count());
    bytes += static_cast<double>(backend.firstFrameBytes);
    renderSeconds += std::chrono::duration<double>(backend.firstFrameRender).count();
    runSeconds += std::chrono::duration<double>(end - start).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["bytes"] = bytes / runs;
  state.counters["render_us"] = renderSeconds / runs * 1e6;
  state.counters["run_us"] = runSeconds / runs * 1e6;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
