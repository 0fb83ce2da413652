#pragma once
// The backend the whole-program benchmarks run on: a colour PC screen of 25
// x 80 with a mouse, whose Present renders video memory for the terminal
// through a ScreenRenderer with default caps, and whose Collect hands out
// the next key only after a frame was presented, as a user who types slower
// than the screen updates. A benchmark supplies the keys (a feeder, asked
// once per key), may count the frames between two keys (frames, bytes, the
// largest frame, render time), and may watch every frame as it is rendered.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "host/backend.h"
#include "host/keystrokes.h"
#include "host/pc.h"
#include "host/terminal/screen_renderer.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct FrameCount {
  size_t frames = 0;
  size_t bytes = 0;
  size_t maxBytes = 0;  // the largest single frame
  Clock::duration renderTime{};
};

class RenderingBackend : public host::Backend {
 public:
  using Feeder = std::function<uint16_t()>;
  // Called after each frame is rendered: the video memory, the terminal
  // bytes of the frame, and the time the rendering took.
  using FrameWatcher =
      std::function<void(const host::VideoState&, const std::string&, Clock::duration)>;

  void SetFeeder(Feeder feeder) { feeder_ = std::move(feeder); }
  void WatchFrames(FrameWatcher watcher) { watcher_ = std::move(watcher); }

  // While on, every frame presented is counted.
  void CountFrames(bool on) { counting_ = on; }
  const FrameCount& Counted() const { return counted_; }

  // Renders the PC's video memory now, as a Present would; the bytes.
  size_t RenderNow() {
    out_.clear();
    renderer_.Render(host::Video(), kRows, kColumns, out_);
    return out_.size();
  }

  // The next frame is drawn whole, as when the terminal was taken back.
  void ForgetScreen() { renderer_.Invalidate(); }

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
    const Clock::duration spent = Clock::now() - start;
    presented_ = true;
    if (counting_) {
      ++counted_.frames;
      counted_.bytes += out_.size();
      counted_.maxBytes = std::max(counted_.maxBytes, out_.size());
      counted_.renderTime += spent;
      if (dumpFrames_ > 0) {
        --dumpFrames_;
        std::fprintf(stderr, "frame of %zu bytes: %s\n", out_.size(), Escaped(out_).c_str());
      }
    }
    if (watcher_) watcher_(video, out_, spent);
  }

  void Collect(std::vector<host::InputEvent>& out, uint32_t timeoutTicks) override {
    if (!presented_) return;
    presented_ = false;
    if (timeoutTicks > 0) ++ticks_;
    out.push_back(host::InputEvent::MakeKey(feeder_()));
  }

  uint32_t Ticks() override { return ticks_; }
  void Bell() override {}
  // A diagnostic means the run went other than the benchmark expects.
  void WriteDiagnostic(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  void HandOver() override {}
  void TakeBack() override { renderer_.Invalidate(); }

 private:
  // VELKRUM_BENCH_DUMP=n prints the first n counted frames of each run.
  static int DumpCount() {
    const char* value = std::getenv("VELKRUM_BENCH_DUMP");
    return value == nullptr ? 0 : std::atoi(value);
  }
  static std::string Escaped(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
      if (c == '\x1b') {
        text += "\\e";
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
        text += hex;
      } else {
        text += c;
      }
    }
    return text;
  }

  Feeder feeder_;
  FrameWatcher watcher_;
  int dumpFrames_ = DumpCount();
  host::ScreenRenderer renderer_;
  std::string out_;
  bool presented_ = false;
  bool counting_ = false;
  uint32_t ticks_ = 0;
  FrameCount counted_;
};

// The keys that end a run: Alt+X, and Esc should a box ask something
// instead, in turn. A program still running after six of them will not end,
// and the benchmark stops there rather than hang.
class QuitKeys {
 public:
  bool Begun() const { return given_ > 0; }
  uint16_t Next() {
    if (++given_ > 6) {
      std::fprintf(stderr, "the program does not end\n");
      std::abort();
    }
    return given_ % 2 == 1 ? host::BiosKeystroke(host::PcKey::X, host::kModAlt)
                           : host::BiosKeystroke(host::PcKey::Esc, 0);
  }

 private:
  int given_ = 0;
};

// One whole run of the program on `backend`: its exit code.
inline int RunProgramOn(host::Backend& backend, int count = 0,
                        const char* const* arguments = nullptr) {
  host::PcInit(backend);
  const int code = app::RunProgram(count, arguments);
  host::PcShutdown();
  return code;
}

}  // namespace bench
