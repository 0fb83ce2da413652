// The outline of a document of 20 sources: a main file that \include-s
// 19 chapters of 400 lines each, with sections, labels and citations, read
// from memory (what the list costs beyond reading the files).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "app/tex_outline.h"

namespace {

// Builds a book in memory once and times repeated scans of it, with a callback that serves each
// source the scan asks for by its full path.
std::map<std::string, std::vector<std::string>> Document() {
  std::map<std::string, std::vector<std::string>> files;
  // Adding chapters to the map leaves this reference valid, since std::map never moves its
  // elements.
  std::vector<std::string>& main = files["C:\\THESIS\\MAIN.TEX"];
  main = {"\\documentclass{book}", "\\begin{document}"};
  for (int c = 1; c < 20; ++c) {
    const std::string name = "chapters/ch" + std::to_string(c);
    main.push_back("\\include{" + name + "}");
    std::vector<std::string>& lines =
        files["C:\\THESIS\\chapters\\ch" + std::to_string(c) + ".tex"];
    lines.push_back("\\chapter{Chapter " + std::to_string(c) + "}\\label{ch:" + std::to_string(c) +
                    "}");
    // Starts at 1 because the chapter heading is already the first of the 400 lines; this gives 9
    // sections and 30 equations.
    for (int i = 1; i < 400; ++i) {
      if (i % 40 == 0) {
        lines.push_back("\\section{Section " + std::to_string(i) + "} % a comment");
      } else if (i % 13 == 0) {
        lines.push_back("\\begin{equation}\\label{eq:" + std::to_string(c * 1000 + i) + "} x^2");
      } else {
        lines.push_back(
            "The values of $x_i$ in Table~\\ref{tab:runs} agree \\cite{knuth84} with it.");
      }
    }
  }
  main.push_back("\\bibliography{refs}");
  return files;
}

void BM_OutlineOfTwentyFiles(benchmark::State& state) {
  const auto files = Document();
  size_t entries = 0;
  for (auto _ : state) {
    const app::DocumentScan scan = app::ScanDocument(
        "C:\\THESIS\\MAIN.TEX", [&](const std::string& file, std::vector<std::string>& lines) {
          // The match is exact, so case and backslashes must agree with the keys.
          const auto found = files.find(file);
          if (found == files.end()) return false;
          // Copied, so every iteration finds the sources intact; the copying is timed too.
          lines = found->second;
          return true;
        });
    entries = scan.entries.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_OutlineOfTwentyFiles);

}  // namespace
