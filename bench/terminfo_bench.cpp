// Reading the terminal's terminfo entry at start-up: ReadTerminfo as the
// program calls it for TERM=xterm-256color (finding the file along the
// search directories, reading and parsing it, and asking for every
// capability the program uses), and parsing alone on the bytes of that
// entry. The entry is the system's own; the benchmark is skipped without it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminfo_file.h"

namespace {

constexpr const char* kTerminal = "xterm-256color";

void BM_ReadTerminfo(benchmark::State& state) {
  setenv("TERM", kTerminal, 1);
  for (auto _ : state) {
    host::TerminfoEntry entry = host::ReadTerminfo();
    if (!entry.found) {
      state.SkipWithError("no terminfo entry for xterm-256color");
      break;
    }
    benchmark::DoNotOptimize(entry);
  }
}
BENCHMARK(BM_ReadTerminfo);

void BM_ParseEntry(benchmark::State& state) {
  std::string bytes;
  for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::ifstream in(std::string(directory) + "/x/" + kTerminal, std::ios::binary);
    if (in) {
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      break;
    }
  }
  if (bytes.empty()) {
    state.SkipWithError("no terminfo entry for xterm-256color");
    return;
  }
  for (auto _ : state) {
    host::TerminfoFile file = host::TerminfoFile::Parse(bytes);
    benchmark::DoNotOptimize(file.String("kLFT5"));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ParseEntry);

}  // namespace
