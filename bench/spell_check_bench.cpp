// What the spell check costs on a 65,000-line LaTeX text that holds no
// unknown word (it never stops): the first check of a run, which opens the
// English dictionary and asks it about every distinct word, and a later
// one, which finds its answers in what the run has learnt. Set against
// `hunspell -d en_US -t -l` on the same file, the usual check in a
// terminal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/spell_check.h"
#include "editor/editor_startup.h"
#include "editor/text_buffer.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "host/spell_dictionary.h"
#include "lang/edition.h"
#include "tests/support/key_strokes.h"
#include "ui/key_names.h"
#include "ui/resource_set.h"
#include "ui/ui_startup.h"
#include "ui/windows.h"

namespace app {
namespace {

using testsupport::Stroke;

constexpr int kLines = 65000;
constexpr std::size_t kDistinctWords = 6000;
constexpr const char* kFile = "/tmp/velkrum-spell-bench.tex";

// Plain lower-case stems of the installed dictionary that it knows as they
// are, every seventh of them.
std::vector<std::string> DictionaryWords() {
  std::ifstream dic("/usr/share/hunspell/en_US.dic");
  auto dictionary = host::SpellDictionary::Open("en_US");
  if (!dic || dictionary == nullptr) {
    std::fputs("the spell check benchmark needs hunspell-en-us\n", stderr);
    std::abort();
  }
  std::vector<std::string> words;
  std::string entry;
  std::getline(dic, entry);
  for (int n = 0; std::getline(dic, entry) && words.size() < kDistinctWords;) {
    const std::string stem = entry.substr(0, entry.find('/'));
    bool plain = stem.size() >= 2;
    for (const char c : stem) plain = plain && c >= 'a' && c <= 'z';
    if (plain && n++ % 7 == 0 && dictionary->Knows(stem)) words.push_back(stem);
  }
  return words;
}

// Lines of about 64 characters: words, with TeX's commands, arguments,
// math and comments among them.
std::vector<std::string> MakeLines() {
  const std::vector<std::string> words = DictionaryWords();
  constexpr const char* kTex[] = {"\\emph{",         "\\cite{knuth84} ", "$x_{i}^2$ ",
                                  "\\ref{fig:one} ", "\\textbf{",        "% zzyzx qqq\n"};
  std::vector<std::string> lines;
  std::string line;
  unsigned seed = 12345;
  while (lines.size() < kLines) {
    seed = seed * 1103515245u + 12345u;
    const unsigned pick = (seed >> 16) % 40;
    if (pick < 6) {
      line += kTex[pick];
      if (pick == 0 || pick == 4) line += words[(seed >> 8) % words.size()] + "} ";
    } else {
      line += words[(seed >> 4) % words.size()] + " ";
    }
    if (line.back() == '\n' || line.size() >= 64) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

class Bench {
 public:
  Bench() : lines_(MakeLines()) {
    host::PcInit(backend_);
    ui::ResetUiModules();
    if (ui::StartUi() != ui::UiStart::kStarted) std::abort();
    editor::ResetEditorModules();
    if (!ui::PushMemorySource(lang::MainSet())) std::abort();
    SpellCheckInit();
    // The one wait of a check that never stops is the message at its end.
    backend_.OnScriptExhausted([this](host::HeadlessBackend& b) {
      ++waits_;
      b.Key(Stroke(ui::keys::Enter));
    });
    text_ = editor::CreateText(kLines);
    if (text_ == nullptr || !editor::InsertLines(text_, 1, kLines - 1)) std::abort();
    text_->width = 79;
    text_->height = 23;
    std::ofstream file(kFile);
    for (int i = 0; i < kLines; ++i) {
      std::u16string characters(lines_[i].begin(), lines_[i].end());
      const editor::LineRecord record{static_cast<uint16_t>(characters.size()), characters.data()};
      if (!editor::ReplaceLine(text_, static_cast<uint16_t>(i), &record)) std::abort();
      file << lines_[i] << '\n';
    }
  }
  ~Bench() {
    editor::ClearText(text_, true);
    SpellCheckInit();
    ui::PopSource();
    ui::WinCloseAll();
    editor::StopEditorModules();
    ui::StopUi();
    host::PcShutdown();
    std::remove(kFile);
  }

  void Check() {
    waits_ = 0;
    text_->cursor() = {0, 0};
    SpellCheck(*text_);
    if (waits_ != 1 || (text_->flags & editor::kModifiedFlag) != 0) {
      std::fputs("the spell check stopped at a word\n", stderr);
      std::abort();
    }
  }

  std::size_t Words() const {
    std::size_t count = 0;
    for (const std::string& line : lines_) {
      std::istringstream in(line);
      for (std::string word; in >> word;) ++count;
    }
    return count;
  }

 private:
  host::HeadlessBackend backend_;
  std::vector<std::string> lines_;
  editor::EditWindow* text_ = nullptr;
  int waits_ = 0;
};

void BM_SpellCheckFirstOfTheRun(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    SpellCheckInit();
    bench.Check();
  }
  state.counters["words"] = static_cast<double>(bench.Words());
}
BENCHMARK(BM_SpellCheckFirstOfTheRun)->Unit(benchmark::kMillisecond);

void BM_SpellCheckLaterInTheRun(benchmark::State& state) {
  Bench bench;
  bench.Check();
  for (auto _ : state) bench.Check();
}
BENCHMARK(BM_SpellCheckLaterInTheRun)->Unit(benchmark::kMillisecond);

// The dictionary's loading alone, part of the first figure: English, and
// German for velkrum-de.
void BM_OpenTheDictionary(benchmark::State& state) {
  const char* name = state.range(0) != 0 ? "de_DE" : "en_US";
  for (auto _ : state) benchmark::DoNotOptimize(host::SpellDictionary::Open(name));
}
BENCHMARK(BM_OpenTheDictionary)->ArgName("german")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Hunspell's own program on the file of the same lines, loading included.
void BM_HunspellTexList(benchmark::State& state) {
  Bench bench;
  const std::string command = std::string("hunspell -d en_US -t -l ") + kFile + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("hunspell could not be run (Debian package hunspell)");
      return;
    }
  }
}
BENCHMARK(BM_HunspellTexList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace app
