/*
 * Carries go-to requests between processes of one user over Unix stream sockets. The receiving
 * program finds the folder, listens in it and then has to call Poll again and again, since nothing
 * here runs in the background; Poll accepts callers, gathers their bytes and lets the Taker decide
 * on a complete request. The sending side walks the sockets in ChoiceOrder, writes the request,
 * closes its writing half and waits for one answer line. Both sides remove the sockets of programs
 * that are gone, recognised by a refused connection.
 */
#include "host/remote_channel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// A connection that is open this long without a whole request is dropped:
// a real caller writes its request at once.
constexpr std::chrono::seconds kSlowestRequest{3};
// More callers at once than anyone can click are refused.
constexpr std::size_t kMostConnections = 8;
constexpr int kBacklog = 8;

// A relative value counts as unset, so that the folder does not depend on the working directory of
// whichever process asks.
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Address(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // sun_path is a small fixed array, and the copy below includes the terminating null. A path
  // exactly as long as the array is therefore refused too; with 108 bytes, as on Linux, the
  // longest path is 107.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int NewSocket() {
  return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// What a connection attempt found.
enum class Reach : uint8_t { Connected, Stale, Unreachable };

// On Connected the caller owns `descriptor` and must close it; on the other results it is -1 and
// nothing stays open.
Reach Connect(const std::string& path, int& descriptor) {
  descriptor = -1;
  sockaddr_un address;
  if (!Address(path, address)) return Reach::Unreachable;
  const int socket = NewSocket();
  if (socket < 0) return Reach::Unreachable;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    descriptor = socket;
    return Reach::Connected;
  }
  // Saved first, because close may overwrite errno and the result below depends on it.
  const int error = errno;
  close(socket);
  // Nobody listens on the name: the program that made it is gone. (A full
  // backlog is EAGAIN: alive, only busy.)
  return error == ECONNREFUSED ? Reach::Stale : Reach::Unreachable;
}

// Checked before a path is connected to or unlinked as stale: on Linux, connecting to a plain file
// is refused just like connecting to a dead socket, so an ordinary file with a fitting name would
// otherwise be deleted. lstat makes a symbolic link fail the test, wherever it points.
bool IsSocket(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// The programs' sockets in the folder, by the names they were given.
std::vector<InstanceTag> Instances(const std::string& folder) {
  std::vector<InstanceTag> found;
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return found;
  while (const dirent* entry = readdir(directory)) {
    if (const std::optional<InstanceTag> tag = ParseInstanceName(entry->d_name)) {
      found.push_back(*tag);
    }
  }
  closedir(directory);
  return found;
}

std::string SocketPathOf(const std::string& folder, const InstanceTag& tag) {
  return folder + "/" + InstanceName(tag);
}

void RemoveStale(const std::string& folder) {
  for (const InstanceTag& tag : Instances(folder)) {
    const std::string path = SocketPathOf(folder, tag);
    if (!IsSocket(path)) continue;
    int descriptor;
    switch (Connect(path, descriptor)) {
      case Reach::Connected:
        close(descriptor);  // it sees a connection that says nothing
        break;
      case Reach::Stale:
        unlink(path.c_str());
        break;
      case Reach::Unreachable:
        break;
    }
  }
}

// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE, which by
// default would end the program; MSG_DONTWAIT keeps a caller that does not read from holding it
// up.
void Answer(int descriptor, std::string_view answer) {
  // The caller may be gone already; a failed answer changes nothing here.
  static_cast<void>(send(descriptor, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
}

bool SameUser(int descriptor) {
#ifdef SO_PEERCRED
  ucred credentials;
  socklen_t size = sizeof credentials;
  if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == geteuid();
#else
  static_cast<void>(descriptor);
  return true;  // the folder alone keeps others out
#endif
}

// Writes all of `bytes`, waiting for room until `deadline`.
bool WriteAll(int descriptor, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd watch{descriptor, POLLOUT, 0};
    // The result is not needed: after room, a timeout or a signal, the loop tries send again and
    // recomputes the time left.
    poll(&watch, 1, static_cast<int>(left.count()));
  }
  return true;
}

// The answer line; empty when none came in time, or the program closed
// without one.
std::string ReadAnswer(int descriptor, Clock::time_point deadline, bool& closed) {
  std::string answer;
  closed = false;
  char buffer[256];
  // The limit is tested before a read, so the answer can grow to 1023 + 256 = 1279 bytes at most.
  while (answer.find('\n') == std::string::npos && answer.size() < 1024) {
    const ssize_t got = recv(descriptor, buffer, sizeof buffer, 0);
    if (got > 0) {
      answer.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0) {
      closed = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) {
      closed = true;
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd watch{descriptor, POLLIN, 0};
    poll(&watch, 1, static_cast<int>(left.count()));
  }
  return answer;
}

const char* Environment(const char* name) {
  return std::getenv(name);
}

}  // namespace

InstanceTag OwnInstanceTag() {
  InstanceTag tag;
  // Wall-clock time since the epoch, so that the start times of different processes can be
  // compared when ChoiceOrder sorts them.
  tag.startMicros = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count());
  tag.pid = static_cast<uint32_t>(getpid());
  tag.place = PlaceFromEnvironment(Environment);
  return tag;
}

std::string CallerFile(const char* file, std::string& problem) {
  std::string path = file;
  if (path.empty() || path.front() != '/') {
    char directory[kMaxRequestName + 1];
    if (getcwd(directory, sizeof directory) == nullptr) {
      problem = std::strerror(errno);
      return {};
    }
    // The root is the one directory that already ends in '/': "/" and "a.txt" give "/a.txt", while
    // "/home" and "a.txt" give "/home/a.txt". An empty `file` becomes the directory itself and is
    // turned down below as EISDIR.
    path = std::string(directory) + (directory[1] != '\0' ? "/" : "") + path;
  }
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    problem = std::strerror(errno);
    return {};
  }
  if (!S_ISREG(status.st_mode)) {
    problem = std::strerror(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    return {};
  }
  if (path.size() > kMaxRequestName) {
    problem = std::strerror(ENAMETOOLONG);
    return {};
  }
  return path;
}

ChannelFolder FindChannelFolder(bool create) {
  ChannelFolder folder;
  if (const char* runtime = Variable("XDG_RUNTIME_DIR")) {
    folder.path = Trimmed(runtime) + "/velkrum";
  } else {
    const char* temporary = Variable("TMPDIR");
    folder.path = Trimmed(temporary != nullptr ? temporary : "/tmp") + "/velkrum-" +
                  std::to_string(geteuid());
  }
  // An existing entry of that name is no error here; whether it is acceptable is decided by the
  // checks below, which run for new and old folders alike.
  if (create && mkdir(folder.path.c_str(), 0700) != 0 && errno != EEXIST) {
    folder.problem = folder.path + ": " + std::strerror(errno);
    return folder;
  }
  struct stat status;
  // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
  // test. The mask 077 covers the rights of group and others: 0700 & 077 is 0 and passes, 0750 &
  // 077 is 050 and is refused.
  if (lstat(folder.path.c_str(), &status) != 0) {
    folder.problem = folder.path + ": " + std::strerror(errno);
  } else if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() ||
             (status.st_mode & 077) != 0) {
    folder.problem = folder.path + " is not a folder of this user's alone (mode 0700)";
  }
  return folder;
}

RemoteServer::RemoteServer(int listener, std::string path)
    : listener_(listener), path_(std::move(path)) {}

std::unique_ptr<RemoteServer> RemoteServer::Listen(const std::string& folder,
                                                   const InstanceTag& tag, std::string& problem) {
  RemoveStale(folder);
  const std::string path = SocketPathOf(folder, tag);
  sockaddr_un address;
  if (!Address(path, address)) {
    problem = path + ": the name is too long for a socket";
    return nullptr;
  }
  const int listener = NewSocket();
  if (listener < 0) {
    problem = std::string("no socket: ") + std::strerror(errno);
    return nullptr;
  }
  // A name of this process and start time can only be a leftover.
  unlink(path.c_str());
  // Once bind has succeeded the name exists on disk, so a failing listen has to remove it as well
  // as close the socket.
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, kBacklog) != 0) {
    problem = path + ": " + std::strerror(errno);
    close(listener);
    unlink(path.c_str());
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach. From here on the object
  // owns the listener and the name.
  return std::unique_ptr<RemoteServer>(new RemoteServer(listener, path));
}

// Connections still waiting are closed without an answer, which a sender sees as a program that
// ended, and it goes on to the next one.
RemoteServer::~RemoteServer() {
  for (const Connection& connection : connections_) close(connection.descriptor);
  close(listener_);
  unlink(path_.c_str());
}

void RemoteServer::Accept() {
  for (;;) {
    // The listener is non-blocking, so an empty queue shows up as an error and ends the loop. The
    // flags are given again because on Linux an accepted socket does not inherit them.
    const int descriptor = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (descriptor < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!SameUser(descriptor)) {
      close(descriptor);
    } else if (connections_.size() >= kMostConnections) {
      Answer(descriptor, RefusalAnswer("too many callers at once"));
      close(descriptor);
    } else {
      // The time limit for a whole request runs from this moment, not from the last byte received.
      connections_.push_back({descriptor, {}, Clock::now()});
    }
  }
}

// Reads what has arrived, then parses the whole buffer afresh; a request split over several Polls
// collects in `bytes` until it is complete. The caller closes the descriptor when this returns
// false.
bool RemoteServer::Serve(Connection& connection, const Taker& take) {
  char buffer[1024];
  bool ended = false;
  for (;;) {
    const ssize_t got = recv(connection.descriptor, buffer, sizeof buffer, 0);
    if (got > 0) {
      connection.bytes.append(buffer, static_cast<std::size_t>(got));
      // Stops reading once the limit is passed, so a caller that keeps sending can neither grow
      // the buffer without end nor keep this loop running.
      if (connection.bytes.size() > kMaxRequestBytes) break;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN means the caller is still connected and may send more; end of data or another error
    // means that nothing further will come.
    ended = got == 0 || errno != EAGAIN;
    break;
  }
  const RequestParse parse = ParseGoToRequest(connection.bytes);
  std::string answer;
  if (parse.status == RequestParse::Status::Complete) {
    const std::string refusal = take(parse.request);
    answer = refusal.empty() ? std::string(kAnswerOk) : RefusalAnswer(refusal);
  } else if (parse.status == RequestParse::Status::Refused) {
    answer = RefusalAnswer(parse.problem);
  } else if (ended) {
    // Nothing to answer: it said nothing whole, and is gone.
    if (connection.bytes.empty()) return false;
    answer = RefusalAnswer("incomplete");
  } else if (Clock::now() - connection.since > kSlowestRequest) {
    answer = RefusalAnswer("too slow");
  } else {
    return true;
  }
  Answer(connection.descriptor, answer);
  return false;
}

void RemoteServer::Poll(const Taker& take) {
  Accept();
  // Erasing moves the next connection into slot i, so i advances only past a connection that
  // stays. New callers were accepted first and can be answered in this same call.
  for (std::size_t i = 0; i < connections_.size();) {
    if (Serve(connections_[i], take)) {
      ++i;
      continue;
    }
    close(connections_[i].descriptor);
    connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

SendOutcome SendGoToRequest(const std::string& folder, const GoToRequest& request,
                            InstancePlace caller, std::chrono::milliseconds answerWait) {
  const std::string bytes = FormatGoToRequest(request);
  for (const InstanceTag& tag : ChoiceOrder(Instances(folder), caller)) {
    const std::string path = SocketPathOf(folder, tag);
    if (!IsSocket(path)) continue;
    int descriptor;
    const Reach reach = Connect(path, descriptor);
    if (reach == Reach::Stale) unlink(path.c_str());
    if (reach != Reach::Connected) continue;
    // One deadline covers both the writing and the wait for this program's answer.
    const Clock::time_point deadline = Clock::now() + answerWait;
    SendOutcome outcome;
    outcome.detail = path;
    // The request is in the socket once written: the program reads it when
    // it next waits for keys, however long a tool keeps it.
    if (!WriteAll(descriptor, bytes, deadline)) {
      close(descriptor);
      continue;
    }
    // Tells the program that no more bytes follow, so an incomplete request is answered at once
    // instead of after the time limit; the answer can still be read.
    shutdown(descriptor, SHUT_WR);
    bool closed;
    const std::string answer = ReadAnswer(descriptor, deadline, closed);
    close(descriptor);
    if (answer.empty()) {
      if (closed) continue;  // it ended meanwhile
      // The program still has the request in its socket, so the search stops here: trying the next
      // one could get the same request carried out twice.
      outcome.kind = SendOutcome::Kind::Waiting;
      return outcome;
    }
    const std::string problem = AnswerProblem(answer);
    if (!problem.empty()) {
      outcome.kind = SendOutcome::Kind::Refused;
      outcome.detail = problem;
    } else {
      outcome.kind = SendOutcome::Kind::Delivered;
    }
    return outcome;
  }
  // A default SendOutcome says NoProgram: no socket was found, or none of them could be reached
  // and gave an answer or a wait.
  return {};
}

}  // namespace host
