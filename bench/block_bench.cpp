// What a block of 10,000 lines costs: ^K^C and ^K^V of the whole block,
// against copying the same bytes once in one piece and line by line into
// blocks of their own (what a copy cannot do with less).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editor/blocks.h"
#include "editor/text_buffer.h"
#include "host/memory.h"
#include "tests/support/text_lines.h"

namespace editor {
namespace {

constexpr uint16_t kBlockLines = 10000;

// Lines of 20 to 79 characters, like a TeX source.
std::string LineText(int n) {
  std::string line(static_cast<size_t>(20 + (n * 37) % 60), 'x');
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + (n + i) % 26);
  return line;
}

// The block's lines and two more lines below them; the block covers the
// first kBlockLines lines, from column 0 of the first to column 0 of the
// line below them.
EditWindow* BlockText() {
  EditWindow* window = CreateText(3 * kBlockLines);
  if (window == nullptr || !InsertLines(window, 1, kBlockLines + 1)) std::abort();
  for (uint16_t i = 0; i < window->lineCount; ++i) {
    std::u16string line = testsupport::CharsOf(LineText(i));
    const LineRecord record = testsupport::RecordOf(line);
    if (!ReplaceLine(window, i, &record)) std::abort();
  }
  window->blockBegin() = TextPosition{0, 0};
  window->blockEnd() = TextPosition{0, kBlockLines};
  return window;
}

size_t BlockBytes(const EditWindow& window) {
  size_t bytes = 0;
  for (uint16_t i = 0; i < kBlockLines; ++i) bytes += window.lines[i].length;
  return bytes;
}

// The copy goes in front of the line below the block and becomes the block;
// deleting it again (not timed) restores the text.
void BM_CopyBlock(benchmark::State& state) {
  EditWindow* window = BlockText();
  const size_t bytes = BlockBytes(*window);
  for (auto _ : state) {
    window->blockBegin() = TextPosition{0, 0};
    window->blockEnd() = TextPosition{0, kBlockLines};
    window->cursor() = TextPosition{0, kBlockLines};
    CopyBlock(*window);
    state.PauseTiming();
    if (window->lineCount != 2 * kBlockLines + 2) std::abort();
    DeleteBlock(*window);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  ClearText(window, true);
}
BENCHMARK(BM_CopyBlock)->Unit(benchmark::kMicrosecond);

// The block moves down behind the line that follows it and back up: two
// moves per iteration.
void BM_MoveBlockTwice(benchmark::State& state) {
  EditWindow* window = BlockText();
  const size_t bytes = BlockBytes(*window);
  for (auto _ : state) {
    window->cursor() = TextPosition{0, kBlockLines + 1};
    MoveBlock(*window);
    window->cursor() = TextPosition{0, 0};
    MoveBlock(*window);
    if (window->blockBegin() != TextPosition{0, 0}) std::abort();
  }
  state.SetBytesProcessed(static_cast<int64_t>(2 * state.iterations() * bytes));
  ClearText(window, true);
}
BENCHMARK(BM_MoveBlockTwice)->Unit(benchmark::kMicrosecond);

void BM_CopyBytesOnce(benchmark::State& state) {
  EditWindow* window = BlockText();
  const size_t bytes = BlockBytes(*window);
  std::vector<char> source(bytes);
  char* at = source.data();
  for (uint16_t i = 0; i < kBlockLines; ++i) {
    at = static_cast<char*>(std::memcpy(at, window->lines[i].text, window->lines[i].length)) +
         window->lines[i].length;
  }
  std::vector<char> target(bytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  ClearText(window, true);
}
BENCHMARK(BM_CopyBytesOnce)->Unit(benchmark::kMicrosecond);

void BM_CopyBytesLineByLine(benchmark::State& state) {
  EditWindow* window = BlockText();
  const size_t bytes = BlockBytes(*window);
  std::vector<TextChar*> copies(kBlockLines);
  for (auto _ : state) {
    for (uint16_t i = 0; i < kBlockLines; ++i) {
      const LineRecord& line = window->lines[i];
      copies[i] = static_cast<TextChar*>(host::MemAlloc(line.length * sizeof(TextChar)));
      std::memcpy(copies[i], line.text, line.length * sizeof(TextChar));
    }
    benchmark::ClobberMemory();
    state.PauseTiming();
    for (TextChar* copy : copies) host::MemFree(copy);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  ClearText(window, true);
}
BENCHMARK(BM_CopyBytesLineByLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace editor
