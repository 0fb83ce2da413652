// A small program for the terminal tests: it draws a title through the
// screen layer and shows every keystroke the BIOS keyboard delivers as hex,
// until Alt+X. A test drives it in a real terminal to see key decoding,
// drawing and the terminal's restore at exit end to end.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "host/pc.h"
#include "host/terminal/terminal_backend.h"
#include "ui/key_names.h"
#include "ui/screen.h"

namespace {

constexpr uint8_t kTitleAttribute = 0x1F;
constexpr uint8_t kTextAttribute = 0x07;
constexpr uint8_t kFirstKeyRow = 2;

}  // namespace

int main() {
  std::unique_ptr<host::Backend> backend = host::MakeTerminalBackend();
  host::PcInit(*backend);
  if (!ui::ScrInit()) {
    // In the order of host::ScreenProblem.
    constexpr const char* kProblems[] = {"none", "no terminal", "no cursor addressing",
                                         "too small"};
    const host::ScreenGeometry& problem = host::VideoProblem();
    std::fprintf(stderr, "terminal_echo: %s (%d × %d)\n",
                 kProblems[static_cast<int>(problem.problem)], problem.terminalColumns,
                 problem.terminalRows);
    host::PcShutdown();
    return 1;
  }
  const ui::ScreenState& screen = ui::Screen();
  ui::ScrFillChar(' ', 0, 0, screen.columns, kTitleAttribute, ui::kScrAbsolute);
  ui::ScrWriteText("Velkrum terminal echo - Alt+X ends", 1, 0, screen.columns, kTitleAttribute,
                   ui::kScrAbsolute);
  const int keyRows = screen.rows - kFirstKeyRow;
  for (int count = 0;; ++count) {
    const uint16_t key = host::BiosReadKey();
    if (key == ui::keys::AltX) break;
    char line[16];
    std::snprintf(line, sizeof line, "key %04X", key);
    const auto row = static_cast<uint8_t>(kFirstKeyRow + count % keyRows);
    ui::ScrFillChar(' ', 0, row, screen.columns, kTextAttribute, ui::kScrAbsolute);
    ui::ScrWriteText(line, 0, row, screen.columns, kTextAttribute, ui::kScrAbsolute);
  }
  host::PcShutdown();
  return 0;
}
