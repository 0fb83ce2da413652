// What a tool run costs around the tool itself: from the key (F7) to the
// moment the child is started (the command loop, the command line, the
// environment file, the program search along PATH, the change of
// directory), and from the child's end to the editor repainted in full,
// with the terminal bytes of that repaint (aim: one full frame). The whole
// program runs on a harness backend that renders through a ScreenRenderer
// and really runs the child (`true`, without the terminal).
//
// Counters: key_to_child_us, child_us (fork, exec and wait of `true`),
// end_to_repaint_us, repaint_bytes; full_frame_bytes is a full frame of
// the same screen for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/rendering_backend.h"
#include "host/keystrokes.h"
#include "host/terminal/screen_renderer.h"

namespace {

using bench::Clock;
namespace fs = std::filesystem;

constexpr uint16_t kF7 = host::BiosKeystroke(host::PcKey::F7, 0);

double Microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// F7 until the benchmark has run enough, each time timing the way to the
// child and from its end to the first frame after it.
class ToolRunBackend : public bench::RenderingBackend {
 public:
  explicit ToolRunBackend(benchmark::State& state) : state_(state) {
    SetFeeder([this] { return NextKey(); });
    WatchFrames([this](const host::VideoState& video, const std::string& bytes, Clock::duration) {
      if (!awaitingRepaint_) return;
      awaitingRepaint_ = false;
      endToRepaint_ += Clock::now() - childEnd_;
      repaintBytes_ += bytes.size();
      std::string full;
      host::ScreenRenderer fresh;
      fresh.Render(video, bench::kRows, bench::kColumns, full);
      fullFrameBytes_ = full.size();
    });
  }

  int RunChild(const host::ChildProgram& child, const host::ChildWaitAnswer& meanwhile) override {
    const Clock::time_point start = Clock::now();
    keyToChild_ += start - keyTime_;
    const int result = Backend::RunChild(child, meanwhile);
    childEnd_ = Clock::now();
    childTime_ += childEnd_ - start;
    ++runs_;
    // As the terminal backend takes the terminal back: everything anew.
    ForgetScreen();
    awaitingRepaint_ = true;
    return result;
  }

  void Report() {
    const double runs = runs_ == 0 ? 1.0 : static_cast<double>(runs_);
    state_.counters["key_to_child_us"] = Microseconds(keyToChild_) / runs;
    state_.counters["child_us"] = Microseconds(childTime_) / runs;
    state_.counters["end_to_repaint_us"] = Microseconds(endToRepaint_) / runs;
    state_.counters["repaint_bytes"] = static_cast<double>(repaintBytes_) / runs;
    state_.counters["full_frame_bytes"] = static_cast<double>(fullFrameBytes_);
  }

 private:
  uint16_t NextKey() {
    if (quit_.Begun() || !state_.KeepRunning()) return quit_.Next();
    keyTime_ = Clock::now();
    return kF7;
  }

  benchmark::State& state_;
  bench::QuitKeys quit_;
  bool awaitingRepaint_ = false;
  Clock::time_point keyTime_;
  Clock::time_point childEnd_;
  Clock::duration keyToChild_{};
  Clock::duration childTime_{};
  Clock::duration endToRepaint_{};
  size_t repaintBytes_ = 0;
  size_t fullFrameBytes_ = 0;
  long runs_ = 0;
};

void BM_ToolRunAroundTheChild(benchmark::State& state) {
  const fs::path saved = fs::current_path();
  const fs::path dir =
      fs::temp_directory_path() / ("velkrum-tool-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "paper");
  fs::current_path(dir);
  // F7 runs `true` on the paper, reading the (missing) environment file.
  std::ofstream("EDIT.CFG") << "%\n - ~TeX         F7 \ntrue\n\n16640,17\n%\n";
  std::ofstream out(dir / "paper" / "paper.tex");
  for (int i = 0; i < 200; ++i) out << "\\section{Part " << i << "} some text of the paper\n";
  out.close();
  {
    ToolRunBackend backend(state);
    const std::string file = (dir / "paper" / "paper.tex").string();
    const char* argv[] = {"velkrum-en", file.c_str()};
    if (bench::RunProgramOn(backend, 2, argv) != 0) state.SkipWithError("the program failed");
    backend.Report();
  }
  fs::current_path(saved);
  fs::remove_all(dir);
}
BENCHMARK(BM_ToolRunAroundTheChild)->Unit(benchmark::kMicrosecond);

}  // namespace
