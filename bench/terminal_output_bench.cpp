// What presenting costs the terminal: bytes per frame (the counter) and
// render time, for the frames an editor sends most and for a full repaint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "host/terminal/screen_renderer.h"

namespace host {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// Menu bar, a framed window of text lines of varying length, status line.
VideoState EditorScreen() {
  VideoState video;
  video.Resize(kRows, kColumns);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      uint16_t cell = MakeCell(' ', 0x1A);
      if (row == 0 || row == kRows - 1) {
        cell = MakeCell(static_cast<uint8_t>('A' + column % 26), 0x2E);
      } else if (column == 0 || column == kColumns - 1) {
        cell = MakeCell(0xBA, 0x1A);
      } else if (column < 10 + (row * 7) % 50) {
        cell = MakeCell(static_cast<uint8_t>('a' + (row + column) % 26), 0x1A);
      }
      video.cells[row * kColumns + column] = cell;
    }
  }
  video.cursorRow = 5;
  video.cursorColumn = 12;
  return video;
}

void ReportBytes(benchmark::State& state, size_t bytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// A cell away from the cursor changes (a clock, a status flag): the cursor
// goes there and back.
void BM_OneChangedCell(benchmark::State& state) {
  VideoState video = EditorScreen();
  ScreenRenderer renderer;
  std::string out;
  renderer.Render(video, kRows, kColumns, out);
  size_t bytes = 0;
  bool set = false;
  for (auto _ : state) {
    set = !set;
    video.cells[17 * kColumns + 40] = MakeCell(set ? 'x' : 'y', 0x1A);
    out.clear();
    renderer.Render(video, kRows, kColumns, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, bytes);
}
BENCHMARK(BM_OneChangedCell);

// The editor's text area, rows 1..23, scrolls up by one and shows a new
// line at the bottom.
void BM_OneRowScroll(benchmark::State& state) {
  VideoState video = EditorScreen();
  ScreenRenderer renderer;
  std::string out;
  renderer.Render(video, kRows, kColumns, out);
  size_t bytes = 0;
  int line = 0;
  for (auto _ : state) {
    const auto rowAt = [&](int row) { return video.cells.begin() + row * kColumns; };
    std::copy(rowAt(2), rowAt(24), rowAt(1));
    ++line;
    for (int column = 1; column < kColumns - 1; ++column) {
      const bool text = column < 20 + line % 50;
      video.cells[23 * kColumns + column] =
          MakeCell(text ? static_cast<uint8_t>('a' + (line + column) % 26) : ' ', 0x1A);
    }
    out.clear();
    renderer.Render(video, kRows, kColumns, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, bytes);
}
BENCHMARK(BM_OneRowScroll);

// The editor's own layout scrolling line after line: a status line in
// other colours whose line number counts up, the text in rows 2..24 with a
// scroll bar in the last column (arrows at its ends, a thumb that moves
// down a row every fourth line). Arg 1: the terminal has left and right
// margins, so the scroll bar can stay while the text scrolls.
void BM_EditorScrollWithScrollBar(benchmark::State& state) {
  constexpr uint8_t kText = 0x1A;
  constexpr uint8_t kStatus = 0x2F;
  constexpr int kTop = 2;
  constexpr int kBottom = kRows - 1;
  constexpr int kBar = kColumns - 1;
  VideoState video;
  video.Resize(kRows, kColumns);
  std::fill(video.cells.begin(), video.cells.end(), MakeCell(' ', kText));
  for (int column = 0; column < kColumns; ++column) {
    video.cells[column] = MakeCell(static_cast<uint8_t>('A' + column % 26), 0x70);
    video.cells[kColumns + column] = MakeCell(' ', kStatus);
  }
  const auto showLineNumber = [&](int line) {
    const std::string number = "Line " + std::to_string(line);
    for (size_t i = 0; i < number.size(); ++i) {
      video.cells[kColumns + 2 + i] = MakeCell(static_cast<uint8_t>(number[i]), kStatus);
    }
  };
  const auto showBar = [&](int line) {
    const int thumb = kTop + 1 + (line / 4) % (kBottom - kTop - 1);
    for (int row = kTop; row <= kBottom; ++row) {
      const uint8_t glyph = row == kTop ? 0x1E : row == kBottom ? 0x1F : row == thumb ? 0xB2 : 0xB1;
      video.cells[row * kColumns + kBar] = MakeCell(glyph, kText);
    }
  };
  const auto writeLine = [&](int row, int line) {
    for (int column = 0; column < kBar; ++column) {
      const bool text = column < 30 + (line * 17) % 45;
      video.cells[row * kColumns + column] =
          MakeCell(text ? static_cast<uint8_t>('a' + (line + column) % 26) : ' ', kText);
    }
  };
  int line = 0;
  for (int row = kTop; row <= kBottom; ++row) writeLine(row, line++);
  showLineNumber(line);
  showBar(line);
  TerminalCaps caps;
  caps.leftRightMargins = state.range(0) == 1;
  ScreenRenderer renderer(caps);
  std::string out;
  renderer.Render(video, kRows, kColumns, out);
  size_t bytes = 0;
  for (auto _ : state) {
    for (int row = kTop; row < kBottom; ++row) {
      std::copy_n(video.cells.begin() + (row + 1) * kColumns, kBar,
                  video.cells.begin() + row * kColumns);
    }
    writeLine(kBottom, line++);
    showLineNumber(line);
    showBar(line);
    out.clear();
    renderer.Render(video, kRows, kColumns, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, bytes);
}
BENCHMARK(BM_EditorScrollWithScrollBar)->ArgName("margins")->Arg(0)->Arg(1);

void BM_FullPaint(benchmark::State& state) {
  const VideoState video = EditorScreen();
  ScreenRenderer renderer;
  std::string out;
  size_t bytes = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    out.clear();
    renderer.Render(video, kRows, kColumns, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, bytes);
}
BENCHMARK(BM_FullPaint);

}  // namespace
}  // namespace host
