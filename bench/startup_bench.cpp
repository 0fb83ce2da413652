// Start-up, memory and quit: the time from calling app::RunProgram until
// the first frame has been rendered for the terminal (the main screen with
// no file, a small German LaTeX file, or a text of 65,000 lines opened with
// /N65535), and the bytes of that frame. The program runs on a harness
// backend whose Present renders through a ScreenRenderer with default caps;
// the first key it is asked for is Alt+X, which ends the run. PATH is the
// default of a Debian system, along which the program looks for EDIT.RSC
// and EDIT.CFG (neither is there).
//
// The benchmark time is the time to the first frame (manual time); the
// counters are bytes (the first frame), render_us (of that time, the part
// spent rendering it), run_us (the whole run, start to exit), quit_us (from
// Alt+X to the end of the run) and heap_kib (the heap in use once the first
// frame is shown, beyond what it was before the run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/rendering_backend.h"
#include "host/dos.h"
#include "host/pc.h"
#include "ui/find_on_path.h"

namespace {

using bench::Clock;

// What one run saw: its first frame, and the moment it was asked for the
// first key (Alt+X), with the heap in use then.
struct FirstFrame {
  int frames = 0;
  Clock::time_point shown{};
  Clock::duration render{};
  size_t bytes = 0;
  Clock::time_point quitKey{};
  size_t heapInUse = 0;
};

// A backend that records `seen` and ends the run at the first key.
void Watch(bench::RenderingBackend& backend, bench::QuitKeys& quit, FirstFrame& seen) {
  backend.WatchFrames(
      [&seen](const host::VideoState&, const std::string& bytes, Clock::duration render) {
        if (seen.frames++ > 0) return;
        seen.shown = Clock::now();
        seen.render = render;
        seen.bytes = bytes.size();
      });
  backend.SetFeeder([&seen, &quit] {
    if (!quit.Begun()) {
      seen.quitKey = Clock::now();
      seen.heapInUse = mallinfo2().uordblks;
    }
    return quit.Next();
  });
}

constexpr char kDebianPath[] = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

// The files a run may open, written once.
const std::string& SmallFile() {
  static const std::string name = [] {
    std::string path = "/tmp/velkrum-startup-bench-brief.tex";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\begin{document}\n", file);
    for (int i = 0; i < 40; ++i) {
      std::fprintf(file,
                   "Zeile %d: Gr\xC3\xBC\xC3\x9F"
                   "e aus M\xC3\xBCnchen, sch\xC3\xB6ne "
                   "\xC3\x84pfel und \xC3\x96l f\xC3\xBCr %d Tage.\n",
                   i, i);
    }
    std::fputs("\\end{document}\n", file);
    std::fclose(file);
    return path;
  }();
  return name;
}

const std::string& LargeFile() {
  static const std::string name = [] {
    std::string path = "/tmp/velkrum-startup-bench-large.tex";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < 65000; ++i) {
      std::fprintf(file, "line %05d of a long text with some words to fill it up to sixty\n", i);
    }
    std::fclose(file);
    return path;
  }();
  return name;
}

// A folder of 20,000 small TeX files, dated an hour back as a folder in
// use is, with the small file in it.
const std::string& LargeFolder() {
  static const std::string name = [] {
    const std::filesystem::path path = "/tmp/velkrum-startup-bench-folder";
    if (!std::filesystem::exists(path / "brief.tex")) {
      std::filesystem::remove_all(path);
      std::filesystem::create_directories(path);
      for (int i = 0; i < 20000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "file%05d.tex", i);
        std::FILE* file = std::fopen((path / name).c_str(), "wb");
        std::fputs("Some words.\n", file);
        std::fclose(file);
      }
      std::filesystem::copy_file(SmallFile(), path / "brief.tex");
    }
    const struct timespec anHourAgo[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 1}};
    utimensat(AT_FDCWD, path.c_str(), anHourAgo, 0);
    return path.string();
  }();
  return name;
}

// Arg 0: no file; 1: the small file; 2: the 65,000-line text (with the heap
// it takes a line, heap_b_per_line); 3: the small file inside a folder of
// 20,000 files, the working folder.
void BM_StartupToFirstFrame(benchmark::State& state) {
  setenv("PATH", kDebianPath, 1);
  std::vector<std::string> arguments = {"velkrum-en"};
  const std::filesystem::path before = std::filesystem::current_path();
  if (state.range(0) == 3) {
    std::filesystem::current_path(LargeFolder());
    arguments.push_back("brief.tex");
  }
  if (state.range(0) == 1) arguments.push_back(SmallFile());
  if (state.range(0) == 2) {
    arguments.push_back("/N65535");
    arguments.push_back(LargeFile());
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  double bytes = 0;
  double renderSeconds = 0;
  double runSeconds = 0;
  double quitSeconds = 0;
  double heap = 0;
  for (auto _ : state) {
    bench::RenderingBackend backend;
    bench::QuitKeys quit;
    FirstFrame seen;
    Watch(backend, quit, seen);
    host::PcInit(backend);
    app::ReleaseProgramTexts();
    const size_t heapBefore = mallinfo2().uordblks;
    const Clock::time_point start = Clock::now();
    const int code = app::RunProgram(static_cast<int>(argv.size()), argv.data());
    const Clock::time_point end = Clock::now();
    host::PcShutdown();
    if (code != 0 || seen.bytes == 0) {
      state.SkipWithError("the program did not show its first frame and end");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(seen.shown - start).count());
    bytes += static_cast<double>(seen.bytes);
    renderSeconds += std::chrono::duration<double>(seen.render).count();
    runSeconds += std::chrono::duration<double>(end - start).count();
    quitSeconds += std::chrono::duration<double>(end - seen.quitKey).count();
    heap += static_cast<double>(seen.heapInUse - heapBefore);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["bytes"] = bytes / runs;
  state.counters["render_us"] = renderSeconds / runs * 1e6;
  state.counters["run_us"] = runSeconds / runs * 1e6;
  state.counters["quit_us"] = quitSeconds / runs * 1e6;
  state.counters["heap_kib"] = heap / runs / 1024;
  if (state.range(0) == 2) state.counters["heap_b_per_line"] = heap / runs / 65000;
  std::filesystem::current_path(before);
}
BENCHMARK(BM_StartupToFirstFrame)
    ->ArgName("file")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Of that start, the search along PATH for the resource and configuration
// files (neither is there), each run with nothing learnt of the
// directories before.
void BM_FindStartupFilesOnPath(benchmark::State& state) {
  setenv("PATH", kDebianPath, 1);
  for (auto _ : state) {
    host::DosInit();
    benchmark::DoNotOptimize(ui::FindOnPath("EDIT.RSC"));
    benchmark::DoNotOptimize(ui::FindOnPath("EDIT.CFG"));
  }
}
BENCHMARK(BM_FindStartupFilesOnPath)->Unit(benchmark::kMicrosecond);
