// What a user waits for when a large text is opened or saved: LoadText and
// SaveText of a text of 65,000 lines (about 4 MB, CR LF line ends) in a
// window of capacity 65,000 (and of such a text in UTF-8, LF line ends, with
// umlauts on every line, and with a euro sign as well), set against what the
// bytes alone cost: reading the file once into memory, cutting that memory
// into lines, a heap block per line (which the text's design asks for),
// writing the bytes once, and writing them once the safe way (a replacement
// that reaches the disk before it takes the old file's place). The part of a save that is the
// text's own is WriteBlock of the whole text into a plain file; the rest is
// the flush to the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/text_buffer.h"
#include "editor/text_file.h"
#include "host/dos.h"
#include "host/memory.h"

namespace {

constexpr uint32_t kLines = 65000;

// The texts measured: plain ASCII with CR LF, and German UTF-8 with LF.
enum class TextKind { kAscii, kUmlauts, kEuro };

// A TeX-like text: lines of 30 to 94 characters, about 62 on average; the
// German ones begin with a few umlauts, and the last one with "5€" too.
std::string TextBytes(TextKind kind) {
  std::mt19937 random(1);
  const std::string words = "\\section{Results} The measured values agree with the model $x^2$. ";
  std::string bytes;
  for (uint32_t i = 0; i < kLines; ++i) {
    const size_t length = 30 + random() % 65;
    std::string line;
    if (kind == TextKind::kUmlauts) line = "Größe für Maße ";
    if (kind == TextKind::kEuro) line = "Größe für 5€ ";
    while (line.size() < length) line += words.substr(random() % 20, 12);
    line.resize(length);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    bytes += line;
    if (i + 1 < kLines) bytes += kind == TextKind::kAscii ? "\r\n" : "\n";
  }
  return bytes;
}

class TextFileBench {
 public:
  explicit TextFileBench(TextKind kind = TextKind::kAscii) {
    editor::EditorStateInit();
    editor::Editor().optionFlags = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("velkrum-text-bench-" + std::to_string(std::random_device{}()) + ".tex"))
                .string();
    bytes_ = TextBytes(kind);
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    std::fwrite(bytes_.data(), 1, bytes_.size(), file);
    std::fclose(file);
    window_ = editor::CreateText(kLines);
    window_->fileName = static_cast<char*>(host::MemAlloc(path_.size() + 1));
    std::memcpy(window_->fileName, path_.c_str(), path_.size() + 1);
  }
  ~TextFileBench() {
    editor::ClearText(window_, true);
    std::remove(path_.c_str());
  }

  editor::EditWindow* window() { return window_; }
  const std::string& path() const { return path_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string path_;
  std::string bytes_;
  editor::EditWindow* window_;
};

void Report(benchmark::State& state, const TextFileBench& bench) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.bytes().size()));
}

// Argument: the TextKind.
void BM_LoadText(benchmark::State& state) {
  TextFileBench bench(static_cast<TextKind>(state.range(0)));
  for (auto _ : state) {
    if (editor::LoadText(bench.window()) != 0) state.SkipWithError("load failed");
  }
  state.counters["lines"] = bench.window()->lineCount;
  Report(state, bench);
}

void BM_SaveText(benchmark::State& state) {
  TextFileBench bench(static_cast<TextKind>(state.range(0)));
  if (editor::LoadText(bench.window()) != 0) state.SkipWithError("load failed");
  for (auto _ : state) {
    if (editor::SaveText(bench.window()) != 0) state.SkipWithError("save failed");
  }
  Report(state, bench);
}

// The floor of a load: the file's bytes read once into memory.
void BM_ReadFileOnce(benchmark::State& state) {
  TextFileBench bench;
  std::vector<char> buffer(bench.bytes().size() + 1);
  for (auto _ : state) {
    std::FILE* file = std::fopen(bench.path().c_str(), "rb");
    const size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    benchmark::DoNotOptimize(read);
  }
  Report(state, bench);
}

// And the floor of turning the bytes into lines: one pass over memory.
void BM_CutMemoryIntoLines(benchmark::State& state) {
  TextFileBench bench;
  const std::string& bytes = bench.bytes();
  for (auto _ : state) {
    size_t lines = 0;
    for (const char* p = bytes.data(); p != nullptr; ++lines) {
      p = static_cast<const char*>(std::memchr(p, '\n', bytes.data() + bytes.size() - p));
      if (p != nullptr) ++p;
    }
    benchmark::DoNotOptimize(lines);
  }
  Report(state, bench);
}

// And the floor of the text's design, one heap block per line: the blocks
// of the last text given back and those of the new one taken and filled.
void BM_AllocateLines(benchmark::State& state) {
  TextFileBench bench;
  const std::string& bytes = bench.bytes();
  std::vector<std::pair<size_t, size_t>> lines;  // start and length of every line
  for (size_t start = 0; start <= bytes.size();) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    lines.emplace_back(start, end - start);
    start = end + 2;
  }
  std::vector<char*> blocks(lines.size(), nullptr);
  for (auto _ : state) {
    for (size_t i = 0; i < lines.size(); ++i) {
      host::MemFree(blocks[i]);
      blocks[i] = nullptr;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      blocks[i] = static_cast<char*>(host::MemAlloc(lines[i].second));
      std::memcpy(blocks[i], bytes.data() + lines[i].first, lines[i].second);
    }
    benchmark::DoNotOptimize(blocks.data());
  }
  for (char* block : blocks) host::MemFree(block);
  Report(state, bench);
}

// The lines written into a plain file: what SaveText costs without the
// flush to the disk and the rename.
void BM_WriteWholeBlock(benchmark::State& state) {
  TextFileBench bench;
  editor::EditWindow* window = bench.window();
  if (editor::LoadText(window) != 0) state.SkipWithError("load failed");
  const uint16_t last = static_cast<uint16_t>(window->lineCount - 1);
  window->blockBegin() = {0, 0};
  window->blockEnd() = {window->lines[last].length, last};
  const std::string out = bench.path() + ".out";
  for (auto _ : state) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    const bool written = editor::WriteBlock(window, file);
    if (std::fclose(file) != 0 || !written) state.SkipWithError("write failed");
  }
  std::remove(out.c_str());
  Report(state, bench);
}

// The floor of writing: the bytes written once from memory, no flush.
void BM_WriteFileOnce(benchmark::State& state) {
  TextFileBench bench;
  const std::string out = bench.path() + ".out";
  for (auto _ : state) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    const size_t written = std::fwrite(bench.bytes().data(), 1, bench.bytes().size(), file);
    if (std::fclose(file) != 0 || written != bench.bytes().size()) state.SkipWithError("failed");
  }
  std::remove(out.c_str());
  Report(state, bench);
}

// The floor of a safe save: the bytes written once into a replacement,
// which then reaches the disk and takes the file's place.
void BM_SafeWriteFileOnce(benchmark::State& state) {
  TextFileBench bench;
  for (auto _ : state) {
    char temp[host::kDosPathSize];
    std::FILE* file = host::DosCreateReplacement(bench.path().c_str(), temp);
    if (file == nullptr) {
      state.SkipWithError("cannot create");
      break;
    }
    const size_t written = std::fwrite(bench.bytes().data(), 1, bench.bytes().size(), file);
    if (std::fclose(file) != 0 || written != bench.bytes().size() ||
        !host::DosReplaceFile(temp, bench.path().c_str(), nullptr)) {
      state.SkipWithError("failed");
    }
  }
  Report(state, bench);
}

BENCHMARK(BM_LoadText)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText)->ArgName("kind")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutMemoryIntoLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocateLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteWholeBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFileOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SafeWriteFileOnce)->Unit(benchmark::kMillisecond);

}  // namespace
