#include "host/terminal/terminal_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "host/child_process.h"
#include "host/cp437_utf8.h"
#include "host/remote_requests.h"
#include "host/terminal/glyph_table.h"
#include "host/terminal/terminal_caps.h"
#include "host/utf8.h"

namespace host {
namespace {

constexpr int kMaxCells = 255;  // rows and columns are bytes on the PC
constexpr double kTicksPerSecond = 18.2065;
// Keys kept while the terminal is too small: far more than anyone types
// blind, little enough that a paste into the request cannot grow without end.
constexpr size_t kMaxHeldWhileSmall = 1u << 16;

// Asks whether the terminal knows synchronized output (DECRQM 2026) and
// left and right margins (DECRQM 69), then for the primary device
// attributes, which every terminal answers: once that answer is in, no
// other is coming.
constexpr std::string_view kCapabilityQueries = "\x1b[?2026$p\x1b[?69$p\x1b[c";
constexpr uint16_t kSynchronizedOutputMode = 2026;
constexpr uint16_t kLeftRightMarginMode = 69;

const char* Environment(const char* name) {
  return std::getenv(name);
}

// What frames may have left switched on when the terminal is given back
// in the middle of one: a synchronized update, colours, the line drawing
// set, scroll margins, the cursor's shape and visibility. Left and right
// margins are switched off whether or not the terminal has them: it is
// only known later, and terminals ignore modes they lack.
std::string FrameReset(const TerminalCaps& caps, const TerminfoEntry& terminfo) {
  std::string reset = "\x1b[?2026l\x1b[?69l\x1b[0m";
  if (caps.glyphs == TerminalCaps::Glyphs::LineDrawing) {
    reset.append(terminfo.acsOff).append("\x1b(B");
  }
  reset.append("\x1b[r");
  if (caps.cursorStyles) reset.append("\x1b[0 q");
  if (caps.linuxConsole) reset.append("\x1b[?0c");
  reset.append("\x1b[?25h");
  return reset;
}

uint64_t TicksToMs(uint32_t ticks) {
  return static_cast<uint64_t>(std::ceil(ticks * 1000.0 / kTicksPerSecond));
}

}  // namespace

TerminalBackend::TerminalBackend() : start_(std::chrono::steady_clock::now()) {
  geometry_.usable = false;
  if (!TtyOpen()) {
    geometry_.problem = ScreenProblem::kNoTerminal;
    return;
  }
  TerminfoEntry terminfo = ReadTerminfo();
  // A terminal terminfo does not know is taken for a modern emulator; one it
  // knows without cursor addressing (a dumb or hard-copy terminal) cannot
  // show a full screen at all.
  if (terminfo.found && !terminfo.cursorAddressing) {
    const char* term = Environment("TERM");
    geometry_.problem = ScreenProblem::kCannotPlaceCursor;
    geometry_.term = term != nullptr ? term : "";
    return;
  }
  ReadTerminalSize();
  if (terminalRows_ < kMinScreenRows || terminalColumns_ < kMinScreenColumns) {
    geometry_.problem = ScreenProblem::kTooSmall;
    geometry_.terminalColumns = terminalColumns_;
    geometry_.terminalRows = terminalRows_;
    return;
  }
  caps_ = CapsFor(terminfo, Environment);
  renderer_.SetCaps(caps_);
  decoder_ = InputDecoder(DecoderConfigFor(TtyEraseCharacter(), terminfo, Environment));
  const bool mouse = MouseReportingWanted(Environment);
  modes_ = ComposeTerminalModes(terminfo.keypadOn, terminfo.keypadOff, FrameReset(caps_, terminfo),
                                mouse);
  geometry_.usable = true;
  geometry_.rows = std::min(terminalRows_, kMaxCells);
  geometry_.columns = std::min(terminalColumns_, kMaxCells);
  geometry_.colour = caps_.colour;
  geometry_.mouse = mouse;
}

TerminalBackend::~TerminalBackend() {
  TtyClose();
}

void TerminalBackend::ReadTerminalSize() {
  if (!TtyWindowSize(terminalRows_, terminalColumns_)) terminalRows_ = terminalColumns_ = 0;
}

void TerminalBackend::EnterScreen() {
  TtyEnter(modes_, queried_ ? std::string_view() : kCapabilityQueries);
  queried_ = true;
  screen_ = Screen::Shown;
  TtyTakeResize();
  ReadTerminalSize();
  if (!TooSmall()) {
    geometry_.rows = std::min(terminalRows_, kMaxCells);
    geometry_.columns = std::min(terminalColumns_, kMaxCells);
  }
  requestShown_ = false;
  renderer_.Invalidate();
}

bool TerminalBackend::TooSmall() const {
  return terminalRows_ < kMinScreenRows || terminalColumns_ < kMinScreenColumns;
}

void TerminalBackend::FollowResize() {
  if (!TtyTakeResize()) return;
  ReadTerminalSize();
  renderer_.Invalidate();
  requestShown_ = false;
  if (TooSmall()) return;
  geometry_.rows = std::min(terminalRows_, kMaxCells);
  geometry_.columns = std::min(terminalColumns_, kMaxCells);
}

void TerminalBackend::SetSizeRequest(std::string_view text) {
  sizeRequest_ = text;
}

// UTF-8 text as this terminal can show it: itself, or where the terminal
// has no UTF-8 each character the code page has as its stand-in there, any
// other as '?'.
std::string TerminalBackend::TerminalText(std::string_view text) const {
  if (caps_.glyphs == TerminalCaps::Glyphs::Utf8) return std::string(text);
  const GlyphTable glyphs = GlyphsFor(caps_);
  std::string out;
  while (!text.empty()) {
    if (static_cast<unsigned char>(text[0]) < 0x80) {
      out += text[0];
      text.remove_prefix(1);
      continue;
    }
    const Utf8Scan scan = ScanUtf8(text);
    const int byte =
        scan.status == Utf8Scan::Status::Complete ? Cp437ByteOfGlyph(scan.character) : -1;
    const bool plain = byte >= 0 && !glyphs[static_cast<size_t>(byte)].alternate;
    out += plain ? glyphs[static_cast<size_t>(byte)].bytes : "?";
    text.remove_prefix(std::max<size_t>(scan.length, 1));
  }
  return out;
}

// One line on a cleared screen, cut to the terminal's width; the next
// frame after it is a whole one.
void TerminalBackend::ShowSizeRequest() {
  if (requestShown_) return;
  std::string request = TerminalText(sizeRequest_);
  if (terminalColumns_ > 0 && request.size() > static_cast<size_t>(terminalColumns_)) {
    request.resize(static_cast<size_t>(terminalColumns_));
  }
  TtyWrite("\x1b[?2026l\x1b[0m\x1b[r\x1b[H\x1b[2J" + request);
  requestShown_ = true;
}

void TerminalBackend::Present(const VideoState& video) {
  if (!geometry_.usable || screen_ == Screen::HandedOver || TtyHungUp()) return;
  if (screen_ == Screen::HostScreen) {
    // Taken again after a stop: that re-entered the program's screen.
    if (TtyTakeContinued()) TtyShowNormalScreen(true);
    return;
  }
  if (screen_ == Screen::NotYetShown) EnterScreen();
  if (TtyTakeContinued()) {
    ReadTerminalSize();
    renderer_.Invalidate();
  }
  FollowResize();
  if (TooSmall()) {
    ShowSizeRequest();
    return;
  }
  frame_.clear();
  renderer_.Render(video, terminalRows_, terminalColumns_, frame_);
  TtyWrite(frame_);
}

void TerminalBackend::Drain(std::vector<InputEvent>& out) {
  if (!TooSmall()) {
    out.insert(out.end(), heldWhileSmall_.begin(), heldWhileSmall_.end());
    heldWhileSmall_.clear();
  }
  InputEvent event;
  while (decoder_.Next(event)) {
    if (event.kind == InputEvent::Kind::ModeReport) {
      if (event.mode == kSynchronizedOutputMode && (event.value == 1 || event.value == 2)) {
        caps_.synchronizedOutput = true;
        renderer_.SetCaps(caps_);
      }
      // 1 set, 2 reset, 3 set for good; 0 unknown, 4 reset for good.
      if (event.mode == kLeftRightMarginMode && event.value >= 1 && event.value <= 3) {
        caps_.leftRightMargins = true;
        renderer_.SetCaps(caps_);
      }
      continue;
    }
    if (event.kind == InputEvent::Kind::DeviceAttributes) continue;
    // Below the minimum the program waits: keys typed then are kept for
    // when it can be seen again; the mouse, pointing at nothing, is not.
    if (TooSmall()) {
      const bool typed =
          event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::Refused;
      if (typed && heldWhileSmall_.size() < kMaxHeldWhileSmall) heldWhileSmall_.push_back(event);
      continue;
    }
    out.push_back(event);
  }
}

void TerminalBackend::Collect(std::vector<InputEvent>& out, uint32_t timeoutTicks) {
  const size_t before = out.size();
  const bool bounded = timeoutTicks != kWaitForInput;
  const uint64_t deadline = NowMs() + TicksToMs(bounded ? timeoutTicks : 1);
  char buffer[4096];
  for (bool first = true;; first = false) {
    uint64_t now = NowMs();
    // A paste the program was too busy to read on time is still one burst:
    // what waits in the terminal is read before its silence is judged.
    if (decoder_.InPaste() && (screen_ == Screen::Shown || screen_ == Screen::HostScreen)) {
      const TtyWait waiting = TtyWaitReadable(0);
      if (waiting == TtyWait::Readable) {
        decoder_.Feed(std::string_view(buffer, TtyRead(buffer, sizeof buffer)), now);
      } else if (waiting == TtyWait::Interrupted) {
        FollowResize();  // the signal's wake-up is used up here
        return;
      }
    }
    decoder_.Advance(now);
    Drain(out);
    if (out.size() > before || (bounded && !first && now >= deadline) || TtyEndRequest() != 0) {
      return;
    }
    int64_t wait = now < deadline ? static_cast<int64_t>(deadline - now) : 0;
    // While a child program has the terminal (or before the screen is
    // shown) its input is not the program's: only the time passes.
    if (screen_ != Screen::Shown && screen_ != Screen::HostScreen) {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      return;
    }
    // Without a bound only the decoder's own timeouts (the Esc time, a
    // paste's silence) end the wait before input does.
    if (!bounded) wait = -1;
    const int64_t pending = decoder_.MillisecondsUntilTimeout(now);
    if (pending >= 0) wait = wait < 0 ? pending : std::min(wait, pending);
    switch (TtyWaitReadable(static_cast<int>(wait), RemoteRequestDescriptor())) {
      case TtyWait::Readable: {
        size_t got = TtyRead(buffer, sizeof buffer);
        decoder_.Feed(std::string_view(buffer, got), NowMs());
        break;
      }
      case TtyWait::TimedOut:
        break;
      case TtyWait::OtherReadable:
        return;  // a request from outside: the PC takes it now
      case TtyWait::Interrupted:
        // A resize: the geometry follows at once, so the program can lay
        // its screen out anew; its next Present repaints.
        FollowResize();
        return;
    }
  }
}

uint64_t TerminalBackend::NowMs() const {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

uint32_t TerminalBackend::Ticks() {
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint32_t>(std::floor(elapsed.count() * kTicksPerSecond / 1000.0));
}

void TerminalBackend::Bell() {
  if (TtyIsOpen()) {
    TtyWrite("\a");
  } else {
    TtyWriteDiagnostic("\a");
  }
}

void TerminalBackend::WriteDiagnostic(std::string_view text) {
  TtyWriteDiagnostic(text);
}

void TerminalBackend::HandOver() {
  if (screen_ != Screen::Shown) return;
  TtyLeave();
  screen_ = Screen::HandedOver;
}

void TerminalBackend::TakeBack() {
  if (screen_ != Screen::HandedOver) return;
  TtyDiscardInput();
  EnterScreen();
}

int TerminalBackend::RunChild(const ChildProgram& child, const ChildWaitAnswer& meanwhile) {
  if (!child.handOver) return RunChildProcess(child, -1, meanwhile);
  const bool wasShown = screen_ == Screen::Shown || screen_ == Screen::HostScreen;
  if (wasShown) {
    screen_ = Screen::Shown;
    HandOver();
  }
  const int result = RunChildProcess(child, TtyDescriptor(), meanwhile);
  // A program that is to end does not show its screen again.
  if (wasShown && TtyEndRequest() == 0) {
    TakeBack();
  } else {
    TtyDiscardInput();
  }
  return result;
}

void TerminalBackend::ShowHostScreen(bool shown) {
  if (shown && screen_ == Screen::Shown) {
    TtyShowNormalScreen(true);
    screen_ = Screen::HostScreen;
  } else if (!shown && screen_ == Screen::HostScreen) {
    TtyShowNormalScreen(false);
    screen_ = Screen::Shown;
    renderer_.Invalidate();
  }
}

std::unique_ptr<Backend> MakeTerminalBackend() {
  return std::make_unique<TerminalBackend>();
}

}  // namespace host
