// Reading the errors out of a TeX log: a long log of a large document, with
// nested files, box warnings and errors, fed in the pieces the program
// reads it in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "tools/tex_log.h"

namespace {

constexpr std::size_t kPiece = 16384;

// About 6 MB: a chapter file per thousand lines of output, each with its
// package files, an overfull box and an error.
std::string LargeLog() {
  std::string log = "This is pdfTeX, Version 3.141592653\n(./book.tex\nLaTeX2e <2022-11-01>\n";
  for (int chapter = 0; chapter < 2000; ++chapter) {
    log += "(./chapters/chapter" + std::to_string(chapter) + ".tex\n";
    log += "(/usr/share/texlive/texmf-dist/tex/latex/base/size10.clo\nFile: size10.clo\n)\n";
    for (int line = 0; line < 40; ++line) {
      log += "LaTeX Font Info:    Checking defaults for OML/cmm/m/it on input line 2.\n";
    }
    log +=
        "Overfull \\hbox (3.0pt too wide) in paragraph at lines 5--6\n"
        "[]\\OT1/cmr/m/n/10 text (unbalanced|\n\n";
    log +=
        "! Undefined control sequence.\nl.12 \\foo\n         bar\n"
        "The control sequence at the end of the top line\n"
        "of your error message was never \\def'ed.\n\n";
    log += ") [" + std::to_string(chapter + 1) + "]\n";
  }
  return log + ")\n";
}

void ReadLargeLog(benchmark::State& state) {
  const std::string log = LargeLog();
  int errors = 0;
  for (auto _ : state) {
    errors = 0;
    tools::TexLogReader reader(
        [](void* count, const tools::TexLogError&) { ++*static_cast<int*>(count); }, &errors);
    for (std::size_t at = 0; at < log.size(); at += kPiece) {
      reader.Feed(log.data() + at, std::min(kPiece, log.size() - at));
    }
    reader.Finish();
    benchmark::DoNotOptimize(errors);
  }
  if (errors != 2000) state.SkipWithError("the errors were not all found");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * log.size()));
}
BENCHMARK(ReadLargeLog)->Unit(benchmark::kMillisecond);

}  // namespace
