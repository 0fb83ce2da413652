// From a request to go to a place to the editor shown on that line: the
// program runs in a thread of its own on the rendering backend, listening
// on its socket in a private runtime folder, with two texts of 400 lines
// open; the benchmark's thread sends "go to the other text, line n" as
// `velkrum-en --remote` sends it and waits until a frame is rendered with
// the cursor on that line. The texts alternate, so every request switches
// windows and moves far.
//
// The benchmark time is the whole way (manual time); the counter answer_us
// is the part until the program's answer reached the caller. Starting the
// velkrum-en process that makes the call comes on top.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "bench/rendering_backend.h"
#include "host/pc.h"
#include "host/remote_channel.h"
#include "host/remote_requests.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kLines = 400;

// Collect waits for the socket rather than handing out keys, until the
// benchmark is done; then the quit keys end the run.
class ListeningBackend : public bench::RenderingBackend {
 public:
  std::atomic<bool> quitting{false};

  void Collect(std::vector<host::InputEvent>& out, uint32_t timeoutTicks) override {
    if (quitting) {
      RenderingBackend::Collect(out, timeoutTicks);
      return;
    }
    if (timeoutTicks == 0) return;
    pollfd watch{host::RemoteRequestDescriptor(), POLLIN, 0};
    poll(&watch, watch.fd >= 0 ? 1 : 0, 5);
  }
};

// The frame that shows the cursor on the awaited line.
struct Awaited {
  std::mutex mutex;
  std::condition_variable shown;
  std::string file;
  uint16_t line = 0;
  bool seen = true;
};

void BM_RemoteGoTo(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() /
                        ("velkrum-remote-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  const fs::path saved = fs::current_path();
  fs::current_path(root);
  for (const char* name : {"A.TEX", "B.TEX"}) {
    std::FILE* file = std::fopen(name, "w");
    for (int i = 1; i <= kLines; ++i) std::fprintf(file, "%s line %d of the text\n", name, i);
    std::fclose(file);
  }

  ListeningBackend backend;
  bench::QuitKeys quit;
  backend.SetFeeder([&quit] { return quit.Next(); });
  Awaited awaited;
  backend.WatchFrames([&awaited](const host::VideoState&, const std::string&, Clock::duration) {
    editor::EditWindow* text = app::CurrentText(app::Program().loop.ring);
    if (text == nullptr || text->fileName == nullptr) return;
    const std::lock_guard<std::mutex> lock(awaited.mutex);
    if (awaited.seen || text->cursor().line != awaited.line ||
        !std::string(text->fileName).ends_with(awaited.file)) {
      return;
    }
    awaited.seen = true;
    awaited.shown.notify_one();
  });

  std::thread program([&backend] {
    const char* arguments[] = {"velkrum-en", "A.TEX", "B.TEX"};
    host::PcInit(backend);
    app::RunProgram(3, arguments, true);
    host::PcShutdown();
  });
  const host::ChannelFolder folder = host::FindChannelFolder(false);
  std::error_code notYet;
  while (!fs::exists(folder.path, notYet) || fs::is_empty(folder.path, notYet)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  Clock::duration answer{};
  int sent = 0;
  for (auto _ : state) {
    const bool toA = sent % 2 == 0;
    const uint16_t line = static_cast<uint16_t>(toA ? 350 - sent % 50 : 20 + sent % 50);
    host::GoToRequest request{(root / (toA ? "A.TEX" : "B.TEX")).string(), line, 1u};
    {
      const std::lock_guard<std::mutex> lock(awaited.mutex);
      awaited.file = toA ? "A.TEX" : "B.TEX";
      awaited.line = static_cast<uint16_t>(line - 1);
      awaited.seen = false;
    }
    const Clock::time_point start = Clock::now();
    const host::SendOutcome outcome =
        host::SendGoToRequest(folder.path, request, {}, std::chrono::seconds(5));
    const Clock::time_point answered = Clock::now();
    if (outcome.kind != host::SendOutcome::Kind::Delivered) {
      state.SkipWithError("the request was not delivered");
      break;
    }
    std::unique_lock<std::mutex> lock(awaited.mutex);
    if (!awaited.shown.wait_for(lock, std::chrono::seconds(5), [&] { return awaited.seen; })) {
      state.SkipWithError("the line was never shown");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    answer += answered - start;
    ++sent;
  }
  backend.quitting = true;
  program.join();
  fs::current_path(saved);
  fs::remove_all(root);
  state.counters["answer_us"] =
      sent == 0 ? 0 : std::chrono::duration<double, std::micro>(answer).count() / sent;
}
BENCHMARK(BM_RemoteGoTo)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
