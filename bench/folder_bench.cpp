// What a large folder costs: the lists of the file selection dialog (the
// files of a mask, and the subdirectories) in a folder of 5,000 and 20,000
// files, and the command interpreter's expansion of "*.tex" over 2,000
// files, as the key word search hands its file names to grep. The folders
// are made once, in /tmp, and dated an hour back as a folder in use is.
//
// Counters: items (what the lists hold, at most 255 each) and arguments
// (the names the expansion gave the child).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/dos.h"
#include "host/dos_names.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "tools/runner/run_program.h"
#include "ui/controls/file_list.h"
#include "ui/controls/list_box.h"

namespace {

namespace fs = std::filesystem;

// A folder of `count` small TeX files and one subdirectory.
fs::path Folder(int count) {
  const fs::path path = "/tmp/velkrum-folder-bench-" + std::to_string(count);
  if (fs::exists(path / "done")) return path;
  fs::remove_all(path);
  fs::create_directories(path / "figures");
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "file%05d.tex", i);
    std::FILE* file = std::fopen((path / name).c_str(), "wb");
    std::fputs("\\section{A section}\nSome words.\n", file);
    std::fclose(file);
  }
  std::fclose(std::fopen((path / "done").c_str(), "wb"));
  const struct timespec anHourAgo[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 1}};
  utimensat(AT_FDCWD, path.c_str(), anHourAgo, 0);
  return path;
}

// The number of items of a list BuildFileList made.
int Items(void** list) {
  const auto* header = static_cast<const ui::ListHeader*>(list[0]);
  return header->count[0] << 8 | header->count[1];
}

void BM_FileList(benchmark::State& state) {
  const fs::path folder = Folder(static_cast<int>(state.range(0)));
  host::HeadlessBackend backend;
  host::PcInit(backend);
  host::DosInit();
  const std::string mask = host::DosFormOf(folder.string()) + "\\*.TEX";
  const ui::FileListPlace place{2, 2, 16, 14, 8};
  double items = 0;
  for (auto _ : state) {
    void** files = ui::BuildFileList(ui::kListFiles, place, mask.c_str());
    void** directories = ui::BuildFileList(ui::kListDirectories, place, mask.c_str());
    if (files == nullptr || directories == nullptr) {
      state.SkipWithError("a list could not be built");
      break;
    }
    items += Items(files) + Items(directories);
    ui::FreeFileList(files);
    ui::FreeFileList(directories);
  }
  host::PcShutdown();
  state.counters["items"] = items / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FileList)->ArgName("files")->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_WildcardExpansion(benchmark::State& state) {
  const fs::path folder = Folder(static_cast<int>(state.range(0)));
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  host::HeadlessBackend backend;
  size_t arguments = 0;
  backend.OnChildRun([&arguments](const host::ChildProgram& child) {
    arguments = child.arguments.size() - 1;
    return 0;
  });
  host::PcInit(backend);
  host::DosInit();
  for (auto _ : state) {
    const int result = tools::RunProgram("", "/c true *.tex", nullptr, tools::kRunScreenPrepared);
    if (result != 0) {
      state.SkipWithError("the command line did not run");
      break;
    }
  }
  host::PcShutdown();
  fs::current_path(before);
  state.counters["arguments"] = static_cast<double>(arguments);
}
BENCHMARK(BM_WildcardExpansion)->ArgName("files")->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
