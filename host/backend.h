#pragma once
// The narrow interface between the PC personality (pc.h) and what really
// shows the screen and delivers input: a terminal, or a test script.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/child_program.h"
#include "host/input_event.h"
#include "host/video_state.h"

namespace host {

// The smallest terminal the program's screen fits on.
inline constexpr int kMinScreenRows = 24;
inline constexpr int kMinScreenColumns = 80;

// Why there is no usable screen; the program says it in its own words.
enum class ScreenProblem : uint8_t {
  kNone,
  kNoTerminal,         // no /dev/tty to open
  kCannotPlaceCursor,  // a terminal without cursor addressing: `term` names it
  kTooSmall,           // smaller than the minimum: `terminalColumns` × `terminalRows`
};

struct ScreenGeometry {
  bool usable = false;                           // false: no terminal, or one too small
  ScreenProblem problem = ScreenProblem::kNone;  // when not usable
  std::string term;
  int terminalColumns = 0;
  int terminalRows = 0;
  int rows = 25;       // 24..255
  int columns = 80;    // 80..255
  bool colour = true;  // false: video mode 7 (monochrome scheme)
  bool mouse = false;  // the mouse driver is present
};

// Collect's timeout for a wait that no clock tick ends.
inline constexpr uint32_t kWaitForInput = UINT32_MAX;

class Backend {
 public:
  virtual ~Backend() = default;

  // What the screen is. Once the run has started, rows and columns follow
  // the terminal's size while it is at least the minimum; below it they
  // keep the last usable size (the backend then asks for a larger
  // terminal and holds input back), and usable stays true.
  virtual ScreenGeometry Geometry() = 0;

  // Shows the video memory: sends what changed since the last frame, in one
  // write. Called whenever the program waits for input and at hand-overs.
  virtual void Present(const VideoState& video) = 0;

  // Appends the input that has arrived to `out`, waiting at most
  // `timeoutTicks` BIOS ticks for some when none is there (0: do not wait,
  // kWaitForInput: until input comes, a resize or a request to end).
  virtual void Collect(std::vector<InputEvent>& out, uint32_t timeoutTicks) = 0;

  // BIOS ticks (18.2065 per second) since the start of the run.
  virtual uint32_t Ticks() = 0;

  virtual void Bell() = 0;

  // Teletype output that cannot go to the screen (before the screen exists,
  // or after it is gone): standard error for a terminal.
  virtual void WriteDiagnostic(std::string_view text) = 0;

  // The line shown on a terminal too small for the screen, in UTF-8.
  virtual void SetSizeRequest(std::string_view text) { static_cast<void>(text); }

  // Gives the terminal back as it was found (at exit, and before a child
  // program runs); TakeBack re-enters the program's screen and repaints.
  virtual void HandOver() = 0;
  virtual void TakeBack() = 0;

  // Runs a child program and waits for it: its exit code, or kChildFailed.
  // A child that is handed over gets the terminal, given back as it was
  // found; afterwards what was typed for it is discarded and the program's
  // screen comes back in full with the next Present. By default the child
  // runs without the terminal, as if it were not handed over. `meanwhile`
  // is answered while the child runs (host/child_process.h).
  virtual int RunChild(const ChildProgram& child, const ChildWaitAnswer& meanwhile);

  // Shows the terminal's own screen (what the last child left there)
  // instead of the program's, input still arriving; false shows the
  // program's screen again, repainted. By default there is no other screen.
  virtual void ShowHostScreen(bool) {}
  // True once something outside asked the program to end (a signal, a
  // terminal that hung up). The program then writes what it must not lose
  // and calls EndAsRequested, which gives the terminal back (unless it hung
  // up) and ends the process as the request asks. It never returns.
  virtual bool EndRequested() { return false; }
  // What must not be lost is written: a further request may end the
  // process at once (one that waited for this may end it here).
  virtual void EndAnswered() {}
  [[noreturn]] virtual void EndAsRequested() { std::abort(); }
};

}  // namespace host
