#pragma once
// `velkrum-en --remote +LINE[:COLUMN] FILE`: tells the Velkrum already
// running for this user (either edition) to go to FILE, on that line and
// column; of several, the one in the caller's tmux or screen session, else
// on its X display, else the one started last (host/remote_instances.h).
// FILE is taken relative to the caller's working directory. The program
// itself listens for such requests while it runs (ListenForRequests).
#include <memory>

#include "host/remote_channel.h"

namespace app {

// `--remote` as the first argument.
bool IsRemoteCall(int count, const char* const* arguments);

// Sends the request and says on standard error what became of it: 0 when
// the program took it (or holds it until a program it runs has ended), 1
// when no program runs, 2 for wrong arguments or a file that cannot be read,
// 3 when the program refused it.
int RunRemoteCall(int count, const char* const* arguments);

// Listens on this run's socket and has the PC's waits take its requests;
// null, after a line on standard error, when there can be no socket. The
// socket goes when the result is destroyed (StopListening).
std::unique_ptr<host::RemoteServer> ListenForRequests();
void StopListening(std::unique_ptr<host::RemoteServer>& server);

}  // namespace app
