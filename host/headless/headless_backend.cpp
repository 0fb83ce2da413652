#include "host/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/code_points.h"
#include "host/cp437.h"
#include "host/keystrokes.h"
#include "host/remote_requests.h"
#include "host/utf8.h"

namespace host {
namespace {

// A program that keeps waiting this long after its script ran out will never
// finish: about eighteen minutes of virtual time, far more than any script
// waits on purpose, and little enough real time for a test to fail fast.
constexpr uint32_t kIdleLimitTicks = 20'000;
// A test's handler that answers every wait keeps a program that never ends
// going for ever; no test needs its script refilled anywhere near this often.
constexpr int kMostRefills = 1'000;

constexpr uint16_t kEnterKeystroke = 0x1C0D;
constexpr uint16_t kTabKeystroke = 0x0F09;

}  // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(Options options)
    : options_(options), terminalRows_(options.rows), terminalColumns_(options.columns) {
  shown_.mode = options_.colour ? 3 : 7;
  shown_.Resize(options_.rows, options_.columns);
}

ScreenGeometry HeadlessBackend::Geometry() {
  ScreenGeometry g;
  g.usable = options_.usable;
  if (!g.usable) {
    g.problem = ScreenProblem::kTooSmall;
    g.terminalColumns = options_.columns;
    g.terminalRows = options_.rows;
  }
  g.rows = options_.rows;
  g.columns = options_.columns;
  g.colour = options_.colour;
  g.mouse = options_.mouse;
  return g;
}

void HeadlessBackend::Push(const InputEvent& event) {
  scriptTime_ = std::max(scriptTime_, now_);
  script_.push_back({scriptTime_, event});
}

void HeadlessBackend::Key(uint16_t keystroke, bool pasted) {
  Push(InputEvent::MakeKey(keystroke, pasted));
}

void HeadlessBackend::Refuse(bool pasted) {
  InputEvent refused;
  refused.kind = InputEvent::Kind::Refused;
  refused.pasted = pasted;
  Push(refused);
}

void HeadlessBackend::Type(std::string_view text, bool pasted) {
  const auto key = [&](uint16_t keystroke) { Push(InputEvent::MakeKey(keystroke, pasted)); };
  for (size_t i = 0; i < text.size();) {
    char32_t c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
    } else {
      const Utf8Scan scan = ScanUtf8(text.substr(i));
      if (scan.status != Utf8Scan::Status::Complete) {
        Refuse(pasted);
        i += scan.length == 0 ? 1 : scan.length;
        continue;
      }
      c = scan.character;
      i += scan.length;
    }
    if (c == '\n') {
      key(kEnterKeystroke);
    } else if (c == '\t') {
      key(kTabKeystroke);
    } else if (c < 0x80) {
      key(BiosKeystrokeForChar(static_cast<char>(c), 0));
    } else if (const int byte = UnicodeToCp437(c); byte >= 0) {
      key(static_cast<uint16_t>(byte));
    } else if (const uint16_t extended = ExtendedKeyOf(ExtendedCharOf(c)); extended != 0) {
      key(extended);
    } else {
      Refuse(pasted);
    }
  }
}

void HeadlessBackend::Text(std::string_view text) {
  Type(text, false);
}
void HeadlessBackend::Paste(std::string_view text) {
  Type(text, true);
}

void HeadlessBackend::Mouse(uint8_t buttons, uint8_t column, uint8_t row) {
  Push(InputEvent::MakeMouse(buttons, column, row));
}

void HeadlessBackend::Wheel(int8_t notches, uint8_t column, uint8_t row) {
  Push(InputEvent::MakeWheel(notches, column, row));
}

void HeadlessBackend::Resize(int rows, int columns) {
  scriptTime_ = std::max(scriptTime_, now_);
  script_.push_back({scriptTime_, InputEvent{}, rows, columns});
}

void HeadlessBackend::Wait(uint32_t ticks) {
  scriptTime_ = std::max(scriptTime_, now_) + ticks;
}

void HeadlessBackend::EndRequest(int signal) {
  scriptTime_ = std::max(scriptTime_, now_);
  script_.push_back({scriptTime_, InputEvent{}, 0, 0, signal});
}

void HeadlessBackend::GoTo(const GoToRequest& request) {
  scriptTime_ = std::max(scriptTime_, now_);
  Scripted step{scriptTime_, InputEvent{}};
  step.goTo = true;
  step.request = request;
  script_.push_back(std::move(step));
}

void HeadlessBackend::EndAsRequested() {
  std::fflush(nullptr);
  std::_Exit(128 + endSignal_);
}

void HeadlessBackend::OnScriptExhausted(std::function<void(HeadlessBackend&)> handler) {
  exhausted_ = std::move(handler);
}

void HeadlessBackend::Present(const VideoState& video) {
  shown_ = video;
  ++presents_;
}

void HeadlessBackend::Collect(std::vector<InputEvent>& out, uint32_t timeoutTicks) {
  if (TooSmall()) {
    TakeNextResize();
    return;
  }
  if (script_.empty() && timeoutTicks > 0 && exhausted_) {
    exhausted_(*this);
    if (!script_.empty() && ++refills_ > kMostRefills) {
      std::fprintf(stderr,
                   "headless backend: the program still waits after %d refills of its script\n",
                   kMostRefills);
      std::abort();
    }
  }
  // A poll without a wait is no sign of life: a wait loop polls before each
  // wait, and must not keep the idle time from ever adding up.
  if (script_.empty()) {
    if (timeoutTicks > 0) WaitWithoutScript(timeoutTicks);
    return;
  }
  idleWithoutScript_ = 0;
  if (script_.front().due > now_ && timeoutTicks > 0) {
    const uint32_t due = script_.front().due;
    now_ = timeoutTicks == kWaitForInput ? due : std::min(now_ + timeoutTicks, due);
  }
  while (endSignal_ == 0 && !script_.empty() && script_.front().due <= now_) {
    const Scripted step = script_.front();
    script_.pop_front();
    if (step.endSignal != 0) {
      endSignal_ = step.endSignal;
      continue;
    }
    if (step.goTo) {
      if (!PostRemoteRequest(step.request)) std::abort();  // a test that floods the queue
      continue;
    }
    if (step.resizeRows == 0) {
      out.push_back(step.event);
      continue;
    }
    ApplyResize(step);
    return;  // like a terminal's resize signal, the change ends the wait
  }
}

bool HeadlessBackend::TooSmall() const {
  return terminalRows_ < kMinScreenRows || terminalColumns_ < kMinScreenColumns;
}

void HeadlessBackend::ApplyResize(const Scripted& step) {
  terminalRows_ = step.resizeRows;
  terminalColumns_ = step.resizeColumns;
  if (TooSmall()) return;
  options_.rows = terminalRows_;
  options_.columns = terminalColumns_;
}

// Below the minimum the program waits: the keys scripted meanwhile come
// when the terminal is large enough again, and only a resize ends the wait.
void HeadlessBackend::TakeNextResize() {
  for (auto step = script_.begin(); step != script_.end(); ++step) {
    if (step->resizeRows != 0) {
      const Scripted resize = *step;
      script_.erase(step);
      now_ = std::max(now_, resize.due);
      ApplyResize(resize);
      return;
    }
  }
  WaitWithoutScript(1);
}

void HeadlessBackend::WaitWithoutScript(uint32_t ticks) {
  // A wait for input alone that nothing will ever answer is stopped at once.
  ticks = std::min(ticks, kIdleLimitTicks + 1 - std::min(idleWithoutScript_, kIdleLimitTicks));
  idleWithoutScript_ += ticks;
  if (idleWithoutScript_ > kIdleLimitTicks) {
    std::fprintf(stderr, "headless backend: the program waits for input after its script ended\n");
    std::abort();
  }
  now_ += ticks;
}

std::string HeadlessBackend::RowText(int row) const {
  std::string text;
  for (int column = 0; column < shown_.columns; ++column) {
    // As a UTF-8 terminal shows it (host/terminal/screen_renderer.cpp).
    const char16_t extended = shown_.ExtendedAt(static_cast<size_t>(row) * shown_.columns + column);
    const char32_t codePoint = extended != 0 ? CodePointOfExtended(extended) : 0;
    AppendUtf8(text, codePoint != 0 && ShowsInOneCell(codePoint)
                         ? codePoint
                         : Cp437ToUnicode(CellChar(shown_.At(row, column))));
  }
  return text;
}

std::string HeadlessBackend::ScreenText() const {
  std::string text;
  for (int row = 0; row < shown_.rows; ++row) {
    if (row > 0) text += '\n';
    text += RowText(row);
  }
  return text;
}

uint8_t HeadlessBackend::AttributeAt(int row, int column) const {
  return CellAttr(shown_.At(row, column));
}

uint8_t HeadlessBackend::CharAt(int row, int column) const {
  return CellChar(shown_.At(row, column));
}

void HeadlessBackend::OnChildRun(std::function<int(const ChildProgram&)> fakeChild) {
  fakeChild_ = std::move(fakeChild);
}

int HeadlessBackend::RunChild(const ChildProgram& child, const ChildWaitAnswer& meanwhile) {
  ChildRun run;
  run.program = child;
  run.program.environment = nullptr;
  run.inheritsEnvironment = child.environment == nullptr;
  if (child.environment != nullptr) run.environment = *child.environment;
  childRuns_.push_back(std::move(run));
  if (fakeChild_) return fakeChild_(child);
  return Backend::RunChild(child, meanwhile);
}

}  // namespace host
