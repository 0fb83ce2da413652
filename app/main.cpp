// Program entry: puts the PC on the terminal, runs the program with its
// arguments and gives the terminal back as it was found; or, for --remote,
// tells the program already running where to go.
#include <memory>

#include "app/program.h"
#include "app/remote_call.h"
#include "host/pc.h"
#include "host/terminal/terminal_backend.h"

int main(int argc, char** argv) {
  // A call that hands a place to the running program needs no terminal.
  if (app::IsRemoteCall(argc, argv)) return app::RunRemoteCall(argc, argv);
  std::unique_ptr<host::Backend> terminal = host::MakeTerminalBackend();
  host::PcInit(*terminal);
  const int code = app::RunProgram(argc, argv, /*listen=*/true);
  host::PcShutdown();
  return code;
}
