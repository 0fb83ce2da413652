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
// part spent in ScreenRenderer::Render). The benchmarks with a "utf8"
// argument of 1 run on the same text as a UTF-8 file with "5€" and umlauts
// at the start of every line that has text. The text is called Noname.TEX
// and so is drawn in the colours of TeX sources; the benchmarks with a
// "colours" argument compare them with the plain drawing on a text of
// 65,000 lines, edited near its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/program.h"
#include "bench/rendering_backend.h"
#include "editor/editor_view.h"
#include "editor/tex_line_states.h"
#include "editor/text_buffer.h"
#include "editor/text_file.h"
#include "host/memory.h"
#include "host/pc.h"
#include "tests/support/key_strokes.h"
#include "tests/support/text_lines.h"
#include "ui/key_names.h"

namespace {

using bench::RenderingBackend;
using testsupport::Stroke;

constexpr int kTextLines = 500;
constexpr int kLongTextLines = 65000;
// Set by a benchmark before its run: the text's length, and whether TeX
// sources are coloured.
int g_textLines = kTextLines;
bool g_texColours = true;

// Average and largest frame after a measured key, and its render time.
void Report(benchmark::State& state, const bench::FrameCount& counted) {
  const double frames = counted.frames == 0 ? 1.0 : static_cast<double>(counted.frames);
  state.counters["bytes"] = static_cast<double>(counted.bytes) / frames;
  state.counters["max_bytes"] = static_cast<double>(counted.maxBytes);
  state.counters["render_ns"] =
      std::chrono::duration<double, std::nano>(counted.renderTime).count() / frames;
}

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

// Set by a benchmark before its run: the text is the UTF-8 one.
bool g_utf8Text = false;

// The UTF-8 text goes through a file, as a user's text does.
void LoadUtf8Text(editor::EditWindow& text) {
  char name[] = "/tmp/velkrum-editor-bench-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  std::FILE* file = fdopen(fd, "wb");
  for (int i = 0; i < g_textLines; ++i) {
    const std::string line = LineOfText(i);
    std::fprintf(file, "%s%s\n", line.empty() ? "" : "5€ für Größe ", line.c_str());
  }
  std::fclose(file);
  host::MemFree(text.fileName);
  text.fileName = static_cast<char*>(host::MemAlloc(sizeof name));
  std::memcpy(text.fileName, name, sizeof name);
  const uint8_t result = editor::LoadText(&text);
  std::remove(name);
  if (result != 0) std::abort();
}

void LoadText(editor::EditWindow& text) {
  if (g_utf8Text) {
    LoadUtf8Text(text);
    return;
  }
  editor::SetTexColours(g_texColours, "*.TEX");
  if (!editor::InsertLines(&text, 1, static_cast<uint16_t>(g_textLines - 1))) std::abort();
  for (int i = 0; i < g_textLines; ++i) {
    std::u16string line = testsupport::CharsOf(LineOfText(i));
    editor::LineRecord record = testsupport::RecordOf(line);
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
  RenderingBackend backend;
  bool loaded = false;
  bool started = false;    // KeepRunning has been called: the timer exists
  bool resetting = false;  // the keys of a reset are being handed out
  bench::QuitKeys quit;
  std::vector<uint16_t> pending;
  backend.SetFeeder([&]() -> uint16_t {
    // Only the frames of the measured key count.
    backend.CountFrames(false);
    if (quit.Begun()) return quit.Next();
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
      text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
      return quit.Next();
    }
    started = true;
    backend.CountFrames(true);
    return run.key;
  });
  const bool ran = bench::RunProgramOn(backend) == 0 && quit.Begun();
  g_utf8Text = false;
  g_textLines = kTextLines;
  g_texColours = true;
  if (!ran) {
    state.SkipWithError("the program ended early");
    return;
  }
  Report(state, backend.Counted());
}

constexpr uint16_t kEditLine = 120;
constexpr uint16_t kEditTop = 110;
constexpr uint16_t kLongEditLine = 64000;
constexpr uint16_t kLongEditTop = 63990;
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
void RunTyping(benchmark::State& state, Pick pick, uint16_t top = kEditTop) {
  uint16_t line = 0;
  uint16_t column = 0;
  RunKeys(
      state,
      {[&](editor::EditWindow& text) {
         if (line == 0) {
           std::tie(line, column) = pick(text);
         } else {
           if (!editor::DeleteText(&text, line, column,
                                   static_cast<uint16_t>(text.cursor().column - column))) {
             std::abort();
           }
         }
         Place(text, top, line, static_cast<uint16_t>(column + 1));
         return std::vector<uint16_t>{ui::keys::Left};
       },
       [&](editor::EditWindow& text) { return text.cursor().column >= column + kTypedPerReset; },
       Stroke('x')});
}

void BM_TypeCharMidLine(benchmark::State& state) {
  g_utf8Text = state.range(0) == 1;
  RunTyping(state, [](editor::EditWindow& text) {
    const uint16_t line = LongLineNear(text, kEditLine);
    return std::pair<uint16_t, uint16_t>{line, text.lines[line].length / 2};
  });
}
BENCHMARK(BM_TypeCharMidLine)->ArgName("utf8")->DenseRange(0, 1);

// The same in a LaTeX text of 65,000 lines, near its end, with the colours
// of TeX sources on and off.
void BM_TexTypeCharMidLine(benchmark::State& state) {
  g_textLines = kLongTextLines;
  g_texColours = state.range(0) == 1;
  RunTyping(
      state,
      [](editor::EditWindow& text) {
        const uint16_t line = LongLineNear(text, kLongEditLine);
        return std::pair<uint16_t, uint16_t>{line, text.lines[line].length / 2};
      },
      kLongEditTop);
}
BENCHMARK(BM_TexTypeCharMidLine)->ArgName("colours")->DenseRange(0, 1);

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
  g_utf8Text = state.range(0) == 1;
  RunKeys(state, {[](editor::EditWindow& text) {
                    Place(text, 0, 1, 20);
                    return std::vector<uint16_t>{ui::keys::CtrlEnd};
                  },
                  [](editor::EditWindow& text) { return text.cursor().line + 2 >= text.lineCount; },
                  ui::keys::Down});
}
BENCHMARK(BM_KeyDownScroll)->ArgName("utf8")->DenseRange(0, 1);

// Down on the last row in the 65,000-line text, colours on and off.
void BM_TexKeyDownScroll(benchmark::State& state) {
  g_textLines = kLongTextLines;
  g_texColours = state.range(0) == 1;
  RunKeys(state, {[](editor::EditWindow& text) {
                    Place(text, kLongEditTop, kLongEditTop + 1, 20);
                    return std::vector<uint16_t>{ui::keys::CtrlEnd};
                  },
                  [](editor::EditWindow& text) { return text.cursor().line + 2 >= text.lineCount; },
                  ui::keys::Down});
}
BENCHMARK(BM_TexKeyDownScroll)->ArgName("colours")->DenseRange(0, 1);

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
  RenderingBackend backend;
  bench::QuitKeys quit;
  size_t bytes = 0;
  size_t frames = 0;
  uint16_t rows = 0;
  backend.SetFeeder([&]() -> uint16_t {
    if (quit.Begun()) return quit.Next();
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
    return quit.Next();
  });
  if (bench::RunProgramOn(backend) != 0 || !quit.Begun()) {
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
