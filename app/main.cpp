// Program entry: puts the PC on the terminal, brings up the text user
// interface in the order its layers depend on each other, and gives
// everything back at the end.
#include <memory>
#include <string>

#include "host/pc.h"
#include "host/terminal/terminal_backend.h"
#include "lang/edition.h"
#include "ui/char_convert.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace {

// Exit codes of a start-up that cannot go on.
constexpr int kExitNoScreen = 1;
constexpr int kExitNoWindows = 3;

void SayWhyNoScreen() {
  const std::string line =
      std::string(lang::ProgramName()) + ": " + host::VideoProblem() + "\r\n";
  ui::ScrBiosPrint(line.c_str());
}

// The main screen and its command loop are not part of this build yet: the
// screen says so, and Alt+X ends the run as it will in the full program.
void RunUntilQuit(uint16_t quitKey) {
  const ui::ScreenState& screen = ui::Screen();
  uint8_t column = 0xFF, row = 0xFF, width = 56, height = 3;
  ui::WinPlace(column, row, width, height, true);
  const uint8_t handle = ui::WinOpen(column, row, width, height, screen.scheme.normal);
  if (ui::Windows().error != 0) return;
  ui::WinSetFrame(handle, screen.scheme.normal, screen.scheme.accent, lang::ProgramName(),
                  nullptr);
  const char* lines[] = {"The editor is not built yet.", "Press Alt+X to end."};
  for (uint8_t i = 0; i < 2; ++i) {
    ui::ScrWriteText(lines[i], 2, static_cast<uint8_t>(i), 255, screen.scheme.normal, ui::kScrCut);
  }
  ui::ScrSetCursorShape(screen.scheme.hiddenCursor);
  while (ui::ReadKey() != quitKey) {
  }
}

}  // namespace

int main() {
  std::unique_ptr<host::Backend> terminal = host::MakeTerminalBackend();
  host::PcInit(*terminal);
  ui::InputInit();
  ui::ResourceSetInit();

  int exitCode = 0;
  if (!ui::ScrInit()) {
    SayWhyNoScreen();
    exitCode = kExitNoScreen;
  } else if (ui::MouseInit(), !ui::WinInit()) {
    exitCode = kExitNoWindows;
  } else if (!ui::PushMainSet(lang::MainSet())) {
    ui::ScrBiosPrint("Not enough memory.\r\n");
    exitCode = kExitNoScreen;
  } else {
    RunUntilQuit(ui::AltKeyCode('X'));
    ui::WinCloseAll();
    ui::PopSource();
  }
  ui::MouseShutdown();
  host::PcShutdown();
  return exitCode;
}
