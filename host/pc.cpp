#include "host/pc.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "host/remote_requests.h"

namespace host {
namespace {

constexpr uint8_t kColourTextMode = 3;
constexpr uint8_t kMonochromeTextMode = 7;
constexpr uint8_t kNoTextMode = 0x12;  // what a graphics-only adapter reports

struct MouseDriver {
  bool present = false;  // the backend reports mouse events
  bool reset = false;    // function 0 has been called
  bool shown = false;
  uint8_t buttons = 0;
  uint8_t column = 0;
  uint8_t row = 0;
  uint16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  int wheel = 0;  // notches turned and not yet taken; negative: up
};

struct BufferedKey {
  uint16_t keystroke;
  bool pasted;
};

struct PcState {
  Backend* backend = nullptr;
  ScreenGeometry geometry;
  VideoState video;
  std::deque<BufferedKey> keyBuffer;
  bool lastKeyPasted = false;
  // Input taken from the backend but not yet applied. A mouse event stays
  // here until the next IdleWait, so that every button change is seen by at
  // least one poll of the driver, and keys behind it wait their turn.
  std::deque<InputEvent> pending;
  std::vector<InputEvent> collected;  // reused buffer for Backend::Collect
  MouseDriver mouse;
  bool screenShown = false;  // the backend has been given a frame
  EndHook endHook = nullptr;
  bool answering = false;  // the end hook runs
  bool answered = false;   // it has run
};
PcState g_pc;

bool IsMouse(const InputEvent& e) {
  return e.kind == InputEvent::Kind::Mouse || e.kind == InputEvent::Kind::Wheel;
}

// The end hook's answer to a request to end, given once: in the program's
// flow, or while it waits for a child (which may run on for long: a shell
// ignores the request).
bool EndAnswerDue() {
  return !g_pc.answered && !g_pc.answering && g_pc.backend->EndRequested();
}
void AnswerEndRequest() {
  if (!EndAnswerDue()) return;
  g_pc.answering = true;
  if (g_pc.endHook != nullptr) g_pc.endHook();
  g_pc.answering = false;
  g_pc.answered = true;
  g_pc.backend->EndAnswered();
}

// Ends the process once the end hook has had its say.
void EndIfRequested() {
  if (g_pc.answering || !g_pc.backend->EndRequested()) return;
  AnswerEndRequest();
  g_pc.backend->EndAsRequested();
}

void TakeFromBackend(uint32_t timeoutTicks) {
  g_pc.collected.clear();
  if (g_pc.answering) return;
  g_pc.backend->Collect(g_pc.collected, timeoutTicks);
  g_pc.pending.insert(g_pc.pending.end(), g_pc.collected.begin(), g_pc.collected.end());
  // Requests from outside are taken with the keys, whatever the program
  // waits in; it acts on them when it is ready (host/remote_requests.h).
  PollRemoteRequests();
  EndIfRequested();
}

void ApplyMouse(const InputEvent& e) {
  if (!g_pc.mouse.present) return;
  if (e.kind == InputEvent::Kind::Wheel) {
    if (g_pc.mouse.reset) g_pc.mouse.wheel = std::clamp(g_pc.mouse.wheel + e.notches, -127, 127);
  } else {
    g_pc.mouse.buttons = e.buttons & 3;
  }
  g_pc.mouse.column = static_cast<uint8_t>(std::min<int>(e.column, g_pc.video.columns - 1));
  g_pc.mouse.row = static_cast<uint8_t>(std::min<int>(e.row, g_pc.video.rows - 1));
}

// Applies pending input in order: keys into the key buffer, refused
// characters as a beep, and (when allowed) one mouse event. Consecutive
// mouse events with the same buttons differ only in position; they are
// folded into the last one so a fast drag does not lag. A wheel turn is a
// mouse event of its own, so that the pointer position it is read with is
// its own, and nothing behind it is taken in while a notch of it is not
// taken out: so the program sees wheel and keys in the order they came.
void Absorb(bool applyMouse) {
  while (!g_pc.pending.empty() && g_pc.mouse.wheel == 0) {
    InputEvent e = g_pc.pending.front();
    if (IsMouse(e)) {
      if (!applyMouse) return;
      g_pc.pending.pop_front();
      while (e.kind == InputEvent::Kind::Mouse && !g_pc.pending.empty() &&
             g_pc.pending.front().kind == InputEvent::Kind::Mouse &&
             g_pc.pending.front().buttons == e.buttons) {
        e = g_pc.pending.front();
        g_pc.pending.pop_front();
      }
      ApplyMouse(e);
      applyMouse = false;
      continue;
    }
    g_pc.pending.pop_front();
    if (e.kind == InputEvent::Kind::Key) {
      g_pc.keyBuffer.push_back({e.key, e.pasted});
    } else if (e.kind == InputEvent::Kind::Refused) {
      g_pc.backend->Bell();
    }
  }
}

void Present() {
  if (!g_pc.geometry.usable) return;
  g_pc.backend->Present(g_pc.video);
  g_pc.screenShown = true;
}

void TeletypeOnScreen(uint8_t c) {
  VideoState& v = g_pc.video;
  switch (c) {
    case 0x07:
      g_pc.backend->Bell();
      return;
    case 0x08:
      if (v.cursorColumn > 0) --v.cursorColumn;
      return;
    case 0x0D:
      v.cursorColumn = 0;
      return;
    case 0x0A:
      break;
    default: {
      uint16_t& cell = v.cells[static_cast<size_t>(v.cursorRow) * v.columns + v.cursorColumn];
      cell = MakeCell(c, CellAttr(cell));
      if (++v.cursorColumn < v.columns) return;
      v.cursorColumn = 0;
      break;
    }
  }
  // Line feed: down one row, scrolling the screen up at the bottom.
  if (v.cursorRow + 1 < v.rows) {
    ++v.cursorRow;
    return;
  }
  const uint8_t attr = CellAttr(v.cells.back());
  std::copy(v.cells.begin() + v.columns, v.cells.end(), v.cells.begin());
  std::fill(v.cells.end() - v.columns, v.cells.end(), MakeCell(' ', attr));
}

}  // namespace

void PcSetEndHook(EndHook hook) {
  g_pc.endHook = hook;
}

void PcInit(Backend& backend) {
  g_pc = PcState{};
  g_pc.backend = &backend;
  g_pc.geometry = backend.Geometry();
  g_pc.video.mode = g_pc.geometry.colour ? kColourTextMode : kMonochromeTextMode;
  g_pc.video.Resize(g_pc.geometry.rows, g_pc.geometry.columns);
  g_pc.mouse.present = g_pc.geometry.usable && g_pc.geometry.mouse;
}

void PcShutdown() {
  if (g_pc.backend == nullptr) return;
  if (g_pc.screenShown) {
    Present();
    g_pc.backend->HandOver();
  }
  g_pc.screenShown = false;
  g_pc.backend = nullptr;
}

const VideoState& Video() {
  return g_pc.video;
}

uint8_t BiosVideoMode() {
  return g_pc.geometry.usable ? g_pc.video.mode : kNoTextMode;
}
uint8_t BiosVideoColumns() {
  return static_cast<uint8_t>(g_pc.video.columns);
}
uint8_t BiosFontLastRow() {
  return static_cast<uint8_t>(g_pc.video.rows - 1);
}
const ScreenGeometry& VideoProblem() {
  return g_pc.geometry;
}
uint16_t* VideoMemory() {
  return g_pc.video.cells.data();
}
uint32_t* VideoExtendedChars() {
  return g_pc.video.extended.data();
}

uint16_t BiosCursorPosition() {
  return static_cast<uint16_t>(g_pc.video.cursorRow << 8 | g_pc.video.cursorColumn);
}
uint16_t BiosCursorShape() {
  return g_pc.video.cursorShape;
}

void BiosSetCursorPosition(uint8_t row, uint8_t column) {
  // The PC keeps whatever it is given; off-screen positions simply put the
  // cursor out of sight. Clamping keeps the terminal's cursor on the screen.
  g_pc.video.cursorRow = std::min<uint8_t>(row, static_cast<uint8_t>(g_pc.video.rows - 1));
  g_pc.video.cursorColumn = std::min<uint8_t>(column, static_cast<uint8_t>(g_pc.video.columns - 1));
}

void BiosSetCursorShape(uint16_t shape) {
  g_pc.video.cursorShape = shape;
}

void BiosTeletype(uint8_t character) {
  const char text[1] = {static_cast<char>(character)};
  // The diagnostic copy is what the user still sees after the program has
  // given the terminal back (a start-up failure message, for example).
  g_pc.backend->WriteDiagnostic(std::string_view(text, 1));
  if (g_pc.screenShown) TeletypeOnScreen(character);
}

void BiosBell() {
  g_pc.backend->Bell();
}

void PcDiagnostic(std::string_view text) {
  g_pc.backend->WriteDiagnostic(text);
}

void PcSetSizeRequest(std::string_view text) {
  if (g_pc.backend != nullptr) g_pc.backend->SetSizeRequest(text);
}

bool BiosKeyWaiting() {
  if (g_pc.keyBuffer.empty()) {
    TakeFromBackend(0);
    Absorb(false);
  }
  return !g_pc.keyBuffer.empty();
}

uint16_t BiosReadKey() {
  while (!BiosKeyWaiting()) IdleWaitForInput();
  const BufferedKey key = g_pc.keyBuffer.front();
  g_pc.keyBuffer.pop_front();
  g_pc.lastKeyPasted = key.pasted;
  return key.keystroke;
}

bool BiosLastKeyPasted() {
  return g_pc.lastKeyPasted;
}

bool MouseDriverReset() {
  MouseDriver& m = g_pc.mouse;
  const bool present = m.present;
  m = MouseDriver{};
  m.present = present;
  if (!present) return false;
  m.reset = true;
  m.column = static_cast<uint8_t>(g_pc.video.columns / 2);
  m.row = static_cast<uint8_t>(g_pc.video.rows / 2);
  m.maxX = static_cast<uint16_t>(g_pc.video.columns * 8 - 1);
  m.maxY = static_cast<uint16_t>(g_pc.video.rows * 8 - 1);
  return true;
}

void MouseDriverShow() {
  if (g_pc.mouse.reset) g_pc.mouse.shown = true;
}
void MouseDriverHide() {
  if (g_pc.mouse.reset) g_pc.mouse.shown = false;
}

MouseStatus MouseDriverStatus() {
  const MouseDriver& m = g_pc.mouse;
  if (!m.reset) return {};
  MouseStatus s;
  s.buttons = m.buttons;
  s.x = std::clamp<uint16_t>(static_cast<uint16_t>(m.column * 8), m.minX, m.maxX);
  s.y = std::clamp<uint16_t>(static_cast<uint16_t>(m.row * 8), m.minY, m.maxY);
  return s;
}

void MouseDriverSetRangeX(uint16_t min, uint16_t max) {
  g_pc.mouse.minX = std::min(min, max);
  g_pc.mouse.maxX = std::max(min, max);
}
void MouseDriverSetRangeY(uint16_t min, uint16_t max) {
  g_pc.mouse.minY = std::min(min, max);
  g_pc.mouse.maxY = std::max(min, max);
}

int MouseDriverTakeWheelNotch() {
  int& wheel = g_pc.mouse.wheel;
  if (!g_pc.mouse.reset || wheel == 0) return 0;
  const int notch = wheel < 0 ? -1 : 1;
  wheel -= notch;
  return notch;
}

bool BiosScreenSizeChanged() {
  const ScreenGeometry now = g_pc.backend->Geometry();
  return g_pc.geometry.usable && now.usable &&
         (now.rows != g_pc.video.rows || now.columns != g_pc.video.columns);
}

bool BiosScreenSizeShrunk() {
  const ScreenGeometry now = g_pc.backend->Geometry();
  return g_pc.geometry.usable && now.usable &&
         (now.rows < g_pc.video.rows || now.columns < g_pc.video.columns);
}

void BiosTakeScreenSize() {
  const ScreenGeometry now = g_pc.backend->Geometry();
  if (!g_pc.geometry.usable || !now.usable) return;
  g_pc.geometry.rows = now.rows;
  g_pc.geometry.columns = now.columns;
  VideoState& v = g_pc.video;
  v.Resize(now.rows, now.columns);
  v.cursorRow = static_cast<uint8_t>(std::min<int>(v.cursorRow, v.rows - 1));
  v.cursorColumn = static_cast<uint8_t>(std::min<int>(v.cursorColumn, v.columns - 1));
  g_pc.mouse.column = static_cast<uint8_t>(std::min<int>(g_pc.mouse.column, v.columns - 1));
  g_pc.mouse.row = static_cast<uint8_t>(std::min<int>(g_pc.mouse.row, v.rows - 1));
}

uint32_t BiosTicks() {
  return g_pc.backend->Ticks();
}

int DosExecChild(const ChildProgram& child) {
  // Keys already taken in were typed for the program, before the child
  // started; what is typed while it runs is the child's, and the backend
  // discards what the child left unread.
  ChildWaitAnswer meanwhile;
  meanwhile.due = EndAnswerDue;
  meanwhile.answer = AnswerEndRequest;
  return g_pc.backend->RunChild(child, meanwhile);
}

void ShowHostScreen(bool shown) {
  g_pc.backend->ShowHostScreen(shown);
}

namespace {

// Input already here is not waited for: a mouse event is held back until
// a wait so that each button change is seen by one poll of the driver.
void WaitAtMost(uint32_t ticks) {
  Present();
  const bool mouseWaiting = std::any_of(g_pc.pending.begin(), g_pc.pending.end(), IsMouse);
  TakeFromBackend(mouseWaiting || !g_pc.keyBuffer.empty() ? 0 : ticks);
  Absorb(true);
}

}  // namespace

void IdleWait() {
  WaitAtMost(1);
}

void IdleWaitForInput() {
  WaitAtMost(kWaitForInput);
}

}  // namespace host
