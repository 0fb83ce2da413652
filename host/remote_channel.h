#pragma once
// The channel a request to go to a place reaches a running program by: a
// Unix socket per program in a folder only the user may enter, named as
// host/remote_instances.h says. The folder is $XDG_RUNTIME_DIR/velkrum, else
// velkrum-<uid> under $TMPDIR (or /tmp); it must be a directory of the
// user's that nobody else may read, write or enter, and is refused
// otherwise. A socket nobody listens on any more (its program crashed) is
// taken for what it is when a connection to it is refused, and removed.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/remote_instances.h"
#include "host/remote_request.h"

namespace host {

struct ChannelFolder {
  std::string path;     // without a trailing '/'
  std::string problem;  // not empty: the folder cannot be used, and why
};
// With `create`, a missing folder is made (mode 0700).
ChannelFolder FindChannelFolder(bool create);

// This process's tag: now, its process number, the place its environment
// gives.
InstanceTag OwnInstanceTag();

// The caller's `file` as an absolute host path (relative names are taken
// from the working directory, as they stand); empty, with `problem` set,
// when it is no file that can be read.
std::string CallerFile(const char* file, std::string& problem);

// The listening end of one program.
class RemoteServer {
 public:
  // Removes the stale sockets of the folder, then listens on a socket of
  // the tag's name in it. Null, with `problem` set, when it cannot.
  static std::unique_ptr<RemoteServer> Listen(const std::string& folder, const InstanceTag& tag,
                                              std::string& problem);
  ~RemoteServer();  // stops listening and removes the socket
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

  // Readable when a connection waits to be taken.
  int Descriptor() const { return listener_; }
  const std::string& SocketPath() const { return path_; }

  // Decides on a well-formed request: empty to take it, else why not.
  using Taker = std::function<std::string(const GoToRequest&)>;
  // Takes the connections and bytes that have arrived, without waiting; each
  // request complete (or refused) gets its answer and its connection closed.
  // A connection that sends nothing complete for a few seconds is closed.
  void Poll(const Taker& take);

 private:
  RemoteServer(int listener, std::string path);
  struct Connection {
    int descriptor;
    std::string bytes;
    std::chrono::steady_clock::time_point since;
  };
  void Accept();
  // False once the connection is done with (answered or gone).
  bool Serve(Connection& connection, const Taker& take);

  int listener_;
  std::string path_;
  std::vector<Connection> connections_;
};

struct SendOutcome {
  enum class Kind : uint8_t {
    Delivered,  // the program took the request
    Waiting,    // the program holds it unread (it runs a tool or a shell)
    NoProgram,  // none listens
    Refused,    // the program (or the request's form) refused it
  };
  Kind kind = Kind::NoProgram;
  std::string detail;  // the socket reached, or the reason of a refusal
};
// Hands the request to the program chosen for `caller` (ChoiceOrder),
// removing the stale sockets it meets; waits at most `answerWait` for the
// program's answer.
SendOutcome SendGoToRequest(const std::string& folder, const GoToRequest& request,
                            InstancePlace caller, std::chrono::milliseconds answerWait);

}  // namespace host
