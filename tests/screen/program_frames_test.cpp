// The whole program, driven by seeded random sessions of keys (moves, jumps
// through the text, typing, replace-alls, marked blocks, bursts of keys that
// arrive together), renders every frame for a terminal of 80 x 24 or 80 x 25
// and the frame is replayed into a reference terminal: after each one the
// terminal must show exactly what a full repaint would, video memory cell
// by cell and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "app/program.h"
#include "bench/rendering_backend.h"
#include "editor/text_buffer.h"
#include "host/backend.h"
#include "host/cp437.h"
#include "host/pc.h"
#include "host/terminal/screen_renderer.h"
#include "tests/host/reference_terminal.h"
#include "tests/support/key_strokes.h"
#include "tests/support/scratch_directory.h"
#include "ui/key_names.h"

namespace {

using testsupport::Stroke;
namespace keys = ui::keys;

// Renders each frame and replays it into the reference terminal; what went
// wrong after the first frame that left the terminal other than video
// memory is kept. Keys are handed out only after a frame, a whole step's
// keys at once for a burst.
class ReplayingBackend : public host::Backend {
 public:
  using Feeder = std::function<std::vector<uint16_t>()>;

  ReplayingBackend(int rows, int columns, const host::TerminalCaps& caps)
      : rows_(rows),
        columns_(columns),
        renderer_(caps),
        terminal_(rows, columns, caps.backColourErase) {}

  void SetFeeder(Feeder feeder) { feeder_ = std::move(feeder); }
  const std::string& Failure() const { return failure_; }

  host::ScreenGeometry Geometry() override {
    host::ScreenGeometry geometry;
    geometry.usable = true;
    geometry.rows = rows_;
    geometry.columns = columns_;
    return geometry;
  }

  void Present(const host::VideoState& video) override {
    std::string out;
    renderer_.Render(video, rows_, columns_, out);
    terminal_.Feed(out);
    ++frames_;
    presented_ = true;
    if (!failure_.empty()) return;
    const std::string mismatch = Mismatch(video);
    if (!mismatch.empty()) {
      failure_ =
          "frame " + std::to_string(frames_) + ": " + mismatch + "\nits bytes: " + Escaped(out);
    }
  }

  void Collect(std::vector<host::InputEvent>& out, uint32_t timeoutTicks) override {
    if (!presented_) return;
    presented_ = false;
    if (timeoutTicks > 0) ++ticks_;
    for (const uint16_t key : feeder_()) out.push_back(host::InputEvent::MakeKey(key));
  }

  uint32_t Ticks() override { return ticks_; }
  void Bell() override {}
  void WriteDiagnostic(std::string_view) override {}
  void HandOver() override {}
  void TakeBack() override { renderer_.Invalidate(); }

 private:
  std::string Mismatch(const host::VideoState& video) const {
    for (int row = 0; row < std::min(rows_, video.rows); ++row) {
      for (int column = 0; column < std::min(columns_, video.columns); ++column) {
        const host::TerminalCell want = host::ColourCellOf(video.At(row, column));
        const host::TerminalCell have = terminal_.At(row, column);
        if (!host::SameCell(want, have)) {
          return "cell " + std::to_string(row) + "," + std::to_string(column) + ": want " +
                 host::Describe(want) + ", have " + host::Describe(have);
        }
      }
    }
    if (terminal_.CursorVisible() && (terminal_.CursorRow() != video.cursorRow ||
                                      terminal_.CursorColumn() != video.cursorColumn)) {
      return "cursor at " + std::to_string(terminal_.CursorRow()) + "," +
             std::to_string(terminal_.CursorColumn()) + ", want " +
             std::to_string(video.cursorRow) + "," + std::to_string(video.cursorColumn);
    }
    if (terminal_.LinesScrolledOff() > 0) return "the terminal scrolled";
    return "";
  }

  static std::string Escaped(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
      if (c == '\x1b') {
        text += "\\e";
      } else if (static_cast<unsigned char>(c) < 0x20) {
        text += "\\x" + std::to_string(c / 16) + "0123456789abcdef"[c % 16];
      } else {
        text += c;
      }
    }
    return text;
  }

  int rows_;
  int columns_;
  host::ScreenRenderer renderer_;
  host::ReferenceTerminal terminal_;
  Feeder feeder_;
  std::string failure_;
  int frames_ = 0;
  bool presented_ = false;
  uint32_t ticks_ = 0;
};

constexpr const char* kWords[] = {
    "the",  "value",  "of", "\\emph{all}", "runs", "and",  "$x_i$",         "agree",
    "with", "theory", "we", "find",        "that", "each", "\\cite{knuth}", "took"};

// Lines of 0 to 110 characters, every word from kWords, so that a replace
// finds matches all over the text and some lines are wider than the window.
std::string LineOfText(std::mt19937& random) {
  const int length = std::uniform_int_distribution<int>(0, 9)(random) == 0
                         ? 0
                         : std::uniform_int_distribution<int>(5, 110)(random);
  std::string line;
  while (static_cast<int>(line.size()) < length) {
    if (!line.empty()) line += ' ';
    line += kWords[std::uniform_int_distribution<size_t>(0, std::size(kWords) - 1)(random)];
  }
  return line;
}

// Texts of 30 to 400 lines: the scroll bar's thumb moves often in the short
// ones.
void LoadText(editor::EditWindow& text, std::mt19937& random) {
  const int lines = std::uniform_int_distribution<int>(30, 400)(random);
  ASSERT_TRUE(editor::InsertLines(&text, 1, static_cast<uint16_t>(lines - 1)));
  for (int i = 0; i < lines; ++i) {
    const std::string bytes = LineOfText(random);
    std::u16string line(bytes.begin(), bytes.end());
    editor::LineRecord record{static_cast<uint16_t>(line.size()), line.data()};
    ASSERT_TRUE(editor::ReplaceLine(&text, static_cast<uint16_t>(i), &record));
  }
  text.flags |= editor::kRedrawFlag;
}

std::vector<uint16_t> Typed(const std::string& text) {
  std::vector<uint16_t> strokes;
  for (const char c : text) strokes.push_back(Stroke(static_cast<uint8_t>(c)));
  return strokes;
}

// What the screen shows, row after row, as code page 437 bytes.
std::string ScreenText() {
  const host::VideoState& video = host::Video();
  std::string text;
  for (const uint16_t cell : video.cells) text += static_cast<char>(host::CellChar(cell));
  return text;
}

// Stands for the keys that tick the search dialog's "Replace without
// confirmation" when it is not ticked yet.
constexpr uint16_t kNoConfirmation = 0xFFFF;

// One random step of a session: the keys it types, one after the other or
// all together (a burst, which the program takes before it draws again).
struct Step {
  std::vector<uint16_t> keys;
  bool together = false;
};

Step RandomStep(std::mt19937& random) {
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  static constexpr uint16_t kMoves[] = {
      keys::Down,     keys::Down,  keys::Up,        keys::PgDn, keys::PgUp,  keys::CtrlW,
      keys::CtrlZ,    keys::Left,  keys::Right,     keys::End,  keys::Home,  keys::CtrlPgUp,
      keys::CtrlPgDn, keys::Enter, keys::Backspace, keys::Del,  keys::CtrlY, keys::CtrlRight};
  switch (pick(0, 11)) {
    case 0: {  // a replace of every match from the top
      const std::string word = kWords[pick(0, std::size(kWords) - 1)];
      const std::string replacement = pick(0, 1) ? word.substr(0, word.size() / 2) : word + "ing";
      std::vector<uint16_t> strokes = {Stroke(keys::CtrlQ), Stroke(keys::CtrlA)};
      for (const uint16_t key : Typed(word)) strokes.push_back(key);
      strokes.push_back(Stroke(keys::Tab));
      for (const uint16_t key : Typed(replacement)) strokes.push_back(key);
      strokes.push_back(kNoConfirmation);
      strokes.push_back(Stroke(keys::Enter));
      return {strokes};
    }
    case 1:  // a jump to the text's start or end, or a window's top or bottom
      return {{Stroke(keys::CtrlQ), Stroke("rcex"[pick(0, 3)])}};
    case 2:
      return {Typed(
          std::string(static_cast<size_t>(pick(1, 6)), static_cast<char>('a' + pick(0, 25))))};
    case 3:
    case 4: {
      std::vector<uint16_t> strokes;
      for (int i = pick(4, 30); i > 0; --i)
        strokes.push_back(Stroke(kMoves[pick(0, std::size(kMoves) - 1)]));
      return {strokes, true};
    }
    case 5:  // a block's beginning or end marked, or its marks hidden
      return {{Stroke(keys::CtrlK), Stroke("bkbkh"[pick(0, 4)])}};
    default: {
      std::vector<uint16_t> strokes;
      for (int i = pick(1, 3); i > 0; --i)
        strokes.push_back(Stroke(kMoves[pick(0, std::size(kMoves) - 1)]));
      return {strokes};
    }
  }
}

struct Session {
  int rows;
  int columns;
  host::TerminalCaps caps;
  unsigned seed;
};

std::string SessionFailure(const Session& session, int steps) {
  testsupport::ScratchDirectory scratch("velkrum-frames", {"HOME"});
  setenv("HOME", scratch.Root().c_str(), 1);
  ReplayingBackend backend(session.rows, session.columns, session.caps);
  std::mt19937 random(session.seed);
  bool loaded = false;
  int stepsLeft = steps;
  bench::QuitKeys quit;
  Step pending;
  backend.SetFeeder([&]() -> std::vector<uint16_t> {
    editor::EditWindow& text = *app::Program().loop.text;
    if (!loaded) {
      LoadText(text, random);
      loaded = true;
    }
    if (quit.Begun() || !backend.Failure().empty()) {
      text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
      return {quit.Next()};
    }
    std::vector<uint16_t>& queued = pending.keys;
    if (queued.empty()) {
      if (stepsLeft-- == 0) {
        text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
        return {quit.Next()};
      }
      pending = RandomStep(random);
    }
    if (queued.front() == kNoConfirmation) {
      queued.erase(queued.begin());
      if (ScreenText().find("[ ] Replace without") != std::string::npos) {
        queued.insert(queued.begin(), {Stroke(keys::Tab), Stroke('f')});
      }
    }
    const auto end = pending.together ? queued.end() : queued.begin() + 1;
    std::vector<uint16_t> given(queued.begin(), end);
    queued.erase(queued.begin(), end);
    return given;
  });
  if (bench::RunProgramOn(backend) != 0) return "the program did not end well";
  return backend.Failure();
}

struct Terminal {
  const char* name;
  bool backColourErase;
  bool eraseCharacters;
  bool leftRightMargins;
};

class SessionTest : public ::testing::TestWithParam<std::tuple<int, Terminal>> {};
INSTANTIATE_TEST_SUITE_P(
    Sizes, SessionTest,
    ::testing::Combine(::testing::Values(24, 25),
                       ::testing::Values(Terminal{"Bce", true, true, false},
                                         Terminal{"NoBceNoEch", false, false, false},
                                         Terminal{"Margins", true, true, true})),
    [](const auto& info) {
      return "Rows" + std::to_string(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

TEST_P(SessionTest, EveryFrameLeavesTheScreenAFullRepaintWould) {
  const auto [rows, terminal] = GetParam();
  host::TerminalCaps caps;
  caps.backColourErase = terminal.backColourErase;
  caps.eraseCharacters = terminal.eraseCharacters;
  caps.leftRightMargins = terminal.leftRightMargins;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    const std::string failure = SessionFailure({rows, 80, caps, seed}, 150);
    EXPECT_EQ(failure, "") << "seed " << seed;
  }
}

}  // namespace
