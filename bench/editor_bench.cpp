// What a key in the editor costs: the time from handing the key to the
// program until it waits for the next one (command, redraw, status line,
// and rendering the frame for the terminal), and the terminal bytes of the
// frame the key leaves. The whole program runs on a harness backend whose
// Present renders video memory through a ScreenRenderer with default caps
// and whose Collect hands out one key per frame, as a user who types slower
// than the screen updates.
//
// Counters: bytes (terminal bytes of the frame after the key, average),
// max_bytes (the largest such frame), render_ns (of the time per key, the
// part spent in ScreenRenderer::Render).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/program.h"
#include "editor/editor_view.h"
#include "editor/text_buffer.h"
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
constexpr int kTextLines = 500;

// The PC's screen as a terminal gets it, and a keyboard that hands out the
// next key only after the program has shown a frame.
class HarnessBackend : public host::Backend {
 public:
  using Feeder = std::function<uint16_t()>;
  void SetFeeder(Feeder feeder) { feeder_ = std::move(feeder); }

  // The frame after the key handed out next is counted.
  void CountNextFrame() { countNext_ = true; }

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
    if (countNext_) {
      countNext_ = false;
      ++countedFrames_;
      countedBytes_ += out_.size();
      maxBytes_ = std::max(maxBytes_, out_.size());
      renderTime_ += spent;
      if (dumpFrames_ > 0) {
        --dumpFrames_;
        std::fprintf(stderr, "frame of %zu bytes: %s\n", out_.size(), Escaped(out_).c_str());
      }
    }
  }

  void Collect(std::vector<host::InputEvent>& out, uint32_t timeoutTicks) override {
    if (!presented_) return;
    presented_ = false;
    if (timeoutTicks > 0) ++ticks_;
    out.push_back(host::InputEvent::MakeKey(feeder_()));
  }

  uint32_t Ticks() override { return ticks_; }
  void Bell() override { ++bells_; }
  void WriteDiagnostic(std::string_view text) override { diagnostics_.append(text); }
  void HandOver() override {}
  void TakeBack() override { renderer_.Invalidate(); }

  // Renders the PC's video memory now, as a Present would; the bytes.
  size_t RenderNow() {
    out_.clear();
    renderer_.Render(host::Video(), kRows, kColumns, out_);
    return out_.size();
  }

  void Report(benchmark::State& state) const {
    const double frames = countedFrames_ == 0 ? 1.0 : static_cast<double>(countedFrames_);
    state.counters["bytes"] = static_cast<double>(countedBytes_) / frames;
    state.counters["max_bytes"] = static_cast<double>(maxBytes_);
    state.counters["render_ns"] =
        std::chrono::duration<double, std::nano>(renderTime_).count() / frames;
  }
  const std::string& Diagnostics() const { return diagnostics_; }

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
  int dumpFrames_ = DumpCount();
  host::ScreenRenderer renderer_;
  std::string out_;
  bool presented_ = false;
  bool countNext_ = false;
  uint32_t ticks_ = 0;
  int bells_ = 0;
  std::string diagnostics_;
  size_t countedFrames_ = 0;
  size_t countedBytes_ = 0;
  size_t maxBytes_ = 0;
  Clock::duration renderTime_{};
};

// A LaTeX-looking text: lines of 20 to 76 characters and every eleventh
// empty, words drawn by a fixed pseudo-random sequence so that no two lines
// share a prefix (the renderer must not find moved rows that are not there).
std::string LineOfText(int index) {
  static constexpr const char* kWords[] = {
      "\\section{Results}",
      "the",
      "measured",
      "values",
      "of",
      "\\emph{all}",
      "runs",
      "are",
      "shown",
      "in",
      "Table~\\ref{tab:runs}",
      "and",
      "$x_i^2$",
      "agree",
      "with",
      "theory.",
      "\\cite{knuth84}",
      "we",
      "find",
      "that",
      "each",
      "run",
      "took",
      "longer",
      "than",
      "expected;",
      "see",
      "\\S\\,3.",
      "Hence",
      "$n \\log n$",
      "steps",
      "suffice.",
  };
  if (index % 11 == 5) return "";
  uint32_t seed = static_cast<uint32_t>(index) * 2654435761u + 12345u;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  const size_t target = 20 + next() % 57;
  std::string line;
  while (line.size() < target) {
    if (!line.empty()) line += ' ';
    line += kWords[next() % 32];
  }
  line.resize(std::min<size_t>(line.size(), 76));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

editor::EditWindow& CurrentText() {
  return *app::Program().loop.text;
}

void LoadText(editor::EditWindow& text) {
  if (!editor::InsertLines(&text, 1, kTextLines - 1)) std::abort();
  for (int i = 0; i < kTextLines; ++i) {
    std::string line = LineOfText(i);
    editor::LineRecord record{static_cast<uint16_t>(line.size()), line.data()};
    if (!editor::ReplaceLine(&text, static_cast<uint16_t>(i), &record)) {
      std::fprintf(stderr, "editor_bench: cannot load line %d\n", i);
      std::abort();
    }
  }
}

// Places the view and cursor directly; the next frame draws the whole text.
void Place(editor::EditWindow& text, uint16_t topLine, uint16_t line, uint16_t column) {
  text.topLine = topLine;
  text.firstColumn = 0;
  text.cursor() = {column, line};
  text.flags |= editor::kRedrawFlag;
}

// One run of keys of one kind. `reset` brings the text to where the
// measured keys start (directly and/or by keys, whose frames are neither
// timed nor counted); it runs first and whenever `needsReset` says so.
struct KeyRun {
  std::function<std::vector<uint16_t>(editor::EditWindow&)> reset;
  std::function<bool(editor::EditWindow&)> needsReset;
  uint16_t key;
};

void RunKeys(benchmark::State& state, const KeyRun& run) {
  HarnessBackend backend;
  bool loaded = false;
  bool started = false;    // KeepRunning has been called: the timer exists
  bool resetting = false;  // the keys of a reset are being handed out
  bool finished = false;
  int quitKeys = 0;
  std::vector<uint16_t> pending;
  backend.SetFeeder([&]() -> uint16_t {
    if (finished) {
      if (++quitKeys > 4) {
        std::fprintf(stderr, "editor_bench: the program does not end\n");
        std::abort();
      }
      return quitKeys % 2 == 0 ? Stroke(ui::keys::Esc) : ui::keys::AltX;
    }
    editor::EditWindow& text = CurrentText();
    if (!loaded) {
      LoadText(text);
      loaded = true;
    }
    if (!pending.empty()) {
      const uint16_t key = pending.front();
      pending.erase(pending.begin());
      return key;
    }
    if (resetting) {
      resetting = false;
      if (started) state.ResumeTiming();
    } else if (!started || run.needsReset(text)) {
      if (started) state.PauseTiming();
      pending = run.reset(text);
      resetting = true;
      const uint16_t key = pending.front();
      pending.erase(pending.begin());
      return key;
    }
    if (!state.KeepRunning()) {
      finished = true;
      text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
      ++quitKeys;
      return ui::keys::AltX;
    }
    started = true;
    backend.CountNextFrame();
    return run.key;
  });
  host::PcInit(backend);
  const int code = app::RunProgram();
  host::PcShutdown();
  if (code != 0 || !finished) {
    state.SkipWithError("the program ended early");
    return;
  }
  backend.Report(state);
}

constexpr uint16_t kEditLine = 120;
constexpr uint16_t kEditTop = 110;
constexpr uint16_t kTypedPerReset = 32;

// The longest line near kEditLine, so that typing happens mid-line.
uint16_t LongLineNear(const editor::EditWindow& text, uint16_t from) {
  uint16_t best = from;
  for (uint16_t line = from; line < from + 10; ++line) {
    if (text.lines[line].length > text.lines[best].length) best = line;
  }
  return best;
}

// A character typed in insert mode in the middle of a long line: the rest
// of the line moves right by one.
// Types x again and again at one place of one line; `pick` chooses the line
// and the column once, and between rounds the typed characters go again.
template <typename Pick>
void RunTyping(benchmark::State& state, Pick pick) {
  uint16_t line = 0;
  uint16_t column = 0;
  RunKeys(state, {[&](editor::EditWindow& text) {
                    if (line == 0) {
                      std::tie(line, column) = pick(text);
                    } else {
                      if (!editor::DeleteText(&text, line, column,
                                              static_cast<uint16_t>(text.cursor().column - column))) {
                        std::abort();
                      }
                    }
                    Place(text, kEditTop, line, static_cast<uint16_t>(column + 1));
                    return std::vector<uint16_t>{ui::keys::Left};
                  },
                  [&](editor::EditWindow& text) {
                    return text.cursor().column >= column + kTypedPerReset;
                  },
                  Stroke('x')});
}

void BM_TypeCharMidLine(benchmark::State& state) {
  RunTyping(state, [](editor::EditWindow& text) {
    const uint16_t line = LongLineNear(text, kEditLine);
    return std::pair<uint16_t, uint16_t>{line, text.lines[line].length / 2};
  });
}
BENCHMARK(BM_TypeCharMidLine);

// A character typed at the end of a line: nothing moves.
void BM_TypeCharLineEnd(benchmark::State& state) {
  RunTyping(state, [](editor::EditWindow& text) {
    uint16_t line = kEditLine;
    while (text.lines[line].length == 0 || text.lines[line].length > 40) ++line;
    return std::pair<uint16_t, uint16_t>{line, text.lines[line].length};
  });
}
BENCHMARK(BM_TypeCharLineEnd);

// Right along a line, column 0 to 70.
void BM_KeyRight(benchmark::State& state) {
  RunKeys(state,
          {[](editor::EditWindow& text) {
             Place(text, kEditTop, kEditLine, 1);
             return std::vector<uint16_t>{ui::keys::Home};
           },
           [](editor::EditWindow& text) { return text.cursor().column >= 70; }, ui::keys::Right});
}
BENCHMARK(BM_KeyRight);

// Down inside the window: from its first row to its last.
void BM_KeyDown(benchmark::State& state) {
  RunKeys(state, {[](editor::EditWindow& text) {
                    Place(text, kEditTop, kEditTop + 1, 20);
                    return std::vector<uint16_t>{ui::keys::CtrlHome};
                  },
                  [](editor::EditWindow& text) {
                    return text.cursor().line + 1 >= text.topLine + text.height;
                  },
                  ui::keys::Down});
}
BENCHMARK(BM_KeyDown);

// Down on the last row of the window: the text scrolls up by one row.
void BM_KeyDownScroll(benchmark::State& state) {
  RunKeys(state, {[](editor::EditWindow& text) {
                    Place(text, 0, 1, 20);
                    return std::vector<uint16_t>{ui::keys::CtrlEnd};
                  },
                  [](editor::EditWindow& text) { return text.cursor().line + 2 >= text.lineCount; },
                  ui::keys::Down});
}
BENCHMARK(BM_KeyDownScroll);

// PgDn: a new page in every text row.
void BM_KeyPageDown(benchmark::State& state) {
  RunKeys(state, {[](editor::EditWindow& text) {
                    Place(text, 0, 1, 20);
                    return std::vector<uint16_t>{ui::keys::CtrlPgUp};
                  },
                  [](editor::EditWindow& text) {
                    return text.cursor().line + 2 * text.height >= text.lineCount;
                  },
                  ui::keys::PgDn});
}
BENCHMARK(BM_KeyPageDown);

// RedrawText of the whole window without interruption, alternating between
// two pages so that every row changes. With `render`, each redraw is also
// rendered for the terminal. Runs inside the program, while the editor
// waits for a key (its screen window is the current one).
void RedrawWindow(benchmark::State& state, bool render) {
  HarnessBackend backend;
  bool done = false;
  int quitKeys = 0;
  size_t bytes = 0;
  size_t frames = 0;
  uint16_t rows = 0;
  backend.SetFeeder([&]() -> uint16_t {
    if (done) {
      if (++quitKeys > 4) {
        std::fprintf(stderr, "editor_bench: the program does not end\n");
        std::abort();
      }
      return quitKeys % 2 == 0 ? Stroke(ui::keys::Esc) : ui::keys::AltX;
    }
    editor::EditWindow& text = CurrentText();
    rows = text.height;
    if (text.lineCount == 1) {
      LoadText(text);
      Place(text, kEditTop, kEditTop, 0);
      return ui::keys::Left;  // the loaded text is shown
    }
    constexpr uint16_t kPages[2] = {kEditTop, kEditTop + 200};
    int page = 0;
    for (auto _ : state) {
      page ^= 1;
      text.topLine = kPages[page];
      text.cursor() = {0, kPages[page]};
      editor::RedrawText(text, false);
      if (render) {
        bytes += backend.RenderNow();
        ++frames;
      }
      benchmark::DoNotOptimize(host::Video().cells.data());
    }
    if (!render) {  // the bytes of one such redraw, untimed
      for (const uint16_t top : kPages) {
        text.topLine = top;
        text.cursor() = {0, top};
        editor::RedrawText(text, false);
        bytes = backend.RenderNow();
      }
      frames = 1;
    }
    done = true;
    ++quitKeys;
    return ui::keys::AltX;
  });
  host::PcInit(backend);
  const int code = app::RunProgram();
  host::PcShutdown();
  if (code != 0 || !done) {
    state.SkipWithError("the program ended early");
    return;
  }
  state.counters["bytes"] = frames == 0 ? 0.0 : static_cast<double>(bytes) / frames;
  state.counters["rows"] = rows;
}

void BM_RedrawText(benchmark::State& state) {
  RedrawWindow(state, false);
}
BENCHMARK(BM_RedrawText);
void BM_RedrawTextAndRender(benchmark::State& state) {
  RedrawWindow(state, true);
}
BENCHMARK(BM_RedrawTextAndRender);

}  // namespace
