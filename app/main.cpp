// Program entry: puts the PC on the terminal, runs the program with its
// arguments and gives the terminal back as it was found.
#include <memory>

#include "app/program.h"
#include "host/pc.h"
#include "host/terminal/terminal_backend.h"

int main(int argc, char** argv) {
  std::unique_ptr<host::Backend> terminal = host::MakeTerminalBackend();
  host::PcInit(*terminal);
  const int code = app::RunProgram(argc, argv);
  host::PcShutdown();
  return code;
}
