#pragma once
// The backend for a real terminal: /dev/tty in raw mode on the alternate
// screen, frames from the screen renderer, input through the decoder.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/backend.h"
#include "host/terminal/input_decoder.h"
#include "host/terminal/screen_renderer.h"
#include "host/terminal/tty.h"

namespace host {

class TerminalBackend : public Backend {
 public:
  // Opens the terminal and judges it; the screen itself is entered only by
  // the first Present, so that what is said before goes to standard error.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  ScreenGeometry Geometry() override { return geometry_; }
  void Present(const VideoState& video) override;
  void Collect(std::vector<InputEvent>& out, uint32_t timeoutTicks) override;
  uint32_t Ticks() override;
  void Bell() override;
  void WriteDiagnostic(std::string_view text) override;
  void SetSizeRequest(std::string_view text) override;
  void HandOver() override;
  void TakeBack() override;
  int RunChild(const ChildProgram& child, const ChildWaitAnswer& meanwhile) override;
  void ShowHostScreen(bool shown) override;
  bool EndRequested() override { return TtyEndRequest() != 0; }
  void EndAnswered() override { TtyEndAnswered(); }
  [[noreturn]] void EndAsRequested() override { TtyEndAsRequested(); }

 private:
  // HostScreen: raw mode, but the terminal's own screen is shown.
  enum class Screen : uint8_t { NotYetShown, Shown, HostScreen, HandedOver };

  void EnterScreen();
  void ReadTerminalSize();
  // Takes a size change the terminal has signalled: a usable size becomes
  // the geometry, a smaller one makes the program wait for a larger one.
  void FollowResize();
  bool TooSmall() const;
  void ShowSizeRequest();
  std::string TerminalText(std::string_view text) const;
  // Moves decoded events to `out`, keeping the terminal's answers to the
  // start-up queries for itself.
  void Drain(std::vector<InputEvent>& out);
  uint64_t NowMs() const;

  std::chrono::steady_clock::time_point start_;
  ScreenGeometry geometry_;
  TerminalCaps caps_;
  TerminalModes modes_;
  ScreenRenderer renderer_;
  InputDecoder decoder_;
  Screen screen_ = Screen::NotYetShown;
  bool queried_ = false;  // the capability queries have been sent
  int terminalRows_ = 0;  // the terminal's size now; frames are cut to it
  int terminalColumns_ = 0;
  // Until the program gives its edition's words.
  std::string sizeRequest_ = "Please enlarge the terminal to at least " +
                             std::to_string(kMinScreenColumns) + " x " +
                             std::to_string(kMinScreenRows) + ".";
  bool requestShown_ = false;               // the too-small request is on the terminal
  std::vector<InputEvent> heldWhileSmall_;  // keys typed while it is shown
  std::string frame_;                       // reused for every frame
};

std::unique_ptr<Backend> MakeTerminalBackend();

}  // namespace host
