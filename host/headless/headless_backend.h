#pragma once
// The test backend: a scripted keyboard and mouse, a virtual clock that
// moves only when the script or a test moves it, and the screen readable as
// text (UTF-8) and as attributes.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/backend.h"
#include "host/remote_request.h"

namespace host {

class HeadlessBackend : public Backend {
 public:
  struct Options {
    int rows = 25;
    int columns = 80;
    bool colour = true;
    bool mouse = true;
    bool usable = true;  // false: behaves as "no terminal"
  };
  HeadlessBackend();
  explicit HeadlessBackend(Options options);

  // --- Script: events become available in order; Wait delays the next one.
  // A BIOS keystroke (0x1E61 for a), typed or from a bracketed paste.
  void Key(uint16_t keystroke, bool pasted = false);
  void Text(std::string_view text);  // US-keyboard keystrokes for ASCII text
  void Mouse(uint8_t buttons, uint8_t column, uint8_t row);  // new button state
  void Wheel(int8_t notches, uint8_t column, uint8_t row);   // negative: up
  // Keystrokes of a bracketed paste: as Text, each marked as pasted.
  void Paste(std::string_view text);
  // The terminal takes a new size; below 80 × 24 the geometry keeps the
  // last usable one, as a terminal's does.
  void Resize(int rows, int columns);
  void Wait(uint32_t ticks);         // the next event comes `ticks` later
  // A request from outside to end the program (a signal's number, SIGHUP
  // for a terminal that hung up); input scripted after it never arrives.
  // The run then ends the process with status 128 + signal.
  void EndRequest(int signal);
  // A request to go to a place, as if it came through the program's socket
  // (host/remote_requests.h) while the program waits.
  void GoTo(const GoToRequest& request);
  bool ScriptDone() const { return script_.empty(); }

  // --- Clock.

  // Called when the program waits and the script is empty; by default the
  // run aborts after a long virtual idle time (a test that never ends), and
  // also once the handler has refilled the script a thousand times.
  void OnScriptExhausted(std::function<void(HeadlessBackend&)> handler);

  // --- Child programs. Each run is recorded; by default the child really
  // runs, with /dev/null for what it does not redirect (it never gets the
  // test's terminal). A fake child replaces that: its result is the run's.
  struct ChildRun {
    ChildProgram program;                // its environment pointer is null
    bool inheritsEnvironment = true;
    std::vector<std::string> environment;  // the list it was given
  };
  void OnChildRun(std::function<int(const ChildProgram&)> fakeChild);
  const std::vector<ChildRun>& ChildRuns() const { return childRuns_; }
  bool HostScreenShown() const { return hostScreen_; }

  // --- What the program showed (as of the last Present).
  std::string ScreenText() const;        // rows joined with '\n', UTF-8
  std::string RowText(int row) const;    // one row, UTF-8, trailing blanks kept
  uint8_t AttributeAt(int row, int column) const;
  uint8_t CharAt(int row, int column) const;
  const VideoState& Shown() const { return shown_; }
  int Presents() const { return presents_; }
  int Bells() const { return bells_; }
  const std::string& Diagnostics() const { return diagnostics_; }
  bool HandedOver() const { return handedOver_; }

  // Backend.
  ScreenGeometry Geometry() override;
  void Present(const VideoState& video) override;
  void Collect(std::vector<InputEvent>& out, uint32_t timeoutTicks) override;
  uint32_t Ticks() override { return now_; }
  void Bell() override { ++bells_; }
  void WriteDiagnostic(std::string_view text) override { diagnostics_.append(text); }
  void HandOver() override { handedOver_ = true; }
  void TakeBack() override { handedOver_ = false; }
  int RunChild(const ChildProgram& child, const ChildWaitAnswer& meanwhile) override;
  void ShowHostScreen(bool shown) override { hostScreen_ = shown; }
  bool EndRequested() override { return endSignal_ != 0; }
  [[noreturn]] void EndAsRequested() override;

 private:
  void Refuse(bool pasted);  // a character the terminal would have refused
  void Push(const InputEvent& event);
  void Type(std::string_view text, bool pasted);

  struct Scripted {
    uint32_t due;  // tick at which the event becomes available
    InputEvent event;
    int resizeRows = 0;  // not 0: a resize to this size instead of an event
    int resizeColumns = 0;
    int endSignal = 0;  // not an event: the request to end
    bool goTo = false;  // not an event: `request` comes through the socket
    GoToRequest request = {};
  };
  bool TooSmall() const;
  void ApplyResize(const Scripted& step);
  void TakeNextResize();
  void WaitWithoutScript(uint32_t ticks);
  Options options_;
  int terminalRows_;  // the terminal's size; options_ holds the usable one
  int terminalColumns_;
  std::deque<Scripted> script_;
  uint32_t scriptTime_ = 0;  // due time for the next scripted event
  uint32_t now_ = 0;
  uint32_t idleWithoutScript_ = 0;
  int refills_ = 0;  // times the exhausted handler gave the script more
  std::function<void(HeadlessBackend&)> exhausted_;
  VideoState shown_;
  int presents_ = 0;
  int bells_ = 0;
  std::string diagnostics_;
  bool handedOver_ = false;
  bool hostScreen_ = false;
  std::function<int(const ChildProgram&)> fakeChild_;
  std::vector<ChildRun> childRuns_;
  int endSignal_ = 0;
};

}  // namespace host
