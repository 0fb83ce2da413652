/*
 * Runs the sending call and the servers of the remote channel against each other in one process,
 * over real Unix domain sockets. A server answers when it is polled, so a call that expects an
 * answer runs on a second thread while the test's own thread polls. The sockets lie in a folder
 * found through environment variables, which the fixture points into its scratch directory. Raw
 * sockets play the parts the channel's own classes cannot: a program that died, and a client that
 * sends something other than a request.
 */
#include "host/remote_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test's channel folder is in its scratch directory.
class RemoteChannelTest : public ::testing::Test {
 protected:
  RemoteChannelTest() : scratch_("velkrum-remote", {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    // Must be set before the first call of Folder(), which finds the channel folder through this
    // variable.
    setenv("XDG_RUNTIME_DIR", scratch_.Root().c_str(), 1);
  }

  std::string Folder() {
    // True makes the folder if it is missing, so tests may call this at any time, also before
    // there is a server.
    const ChannelFolder folder = FindChannelFolder(true);
    EXPECT_EQ(folder.problem, "");
    return folder.path;
  }

  // The test owns the server, and the socket goes when the server is destroyed. A failed Listen is
  // reported but still returns null.
  std::unique_ptr<RemoteServer> Listen(const InstanceTag& tag) {
    std::string problem;
    std::unique_ptr<RemoteServer> server = RemoteServer::Listen(Folder(), tag, problem);
    EXPECT_NE(server, nullptr) << problem;
    return server;
  }

  // A socket left as a crashed program leaves it: bound, and nobody listens.
  std::string StaleSocket(const InstanceTag& tag) {
    const std::string path = Folder() + "/" + InstanceName(tag);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing does not remove the name that bind made, so the file stays behind and a connection
    // to it is refused.
    close(descriptor);
    return path;
  }

  // Sends from a thread of its own while `servers` are polled until the
  // call has its outcome; what each server took.
  SendOutcome Send(const GoToRequest& request, InstancePlace caller,
                   const std::vector<RemoteServer*>& servers,
                   std::vector<std::vector<GoToRequest>>& taken,
                   const RemoteServer::Taker& decide = {}) {
    taken.assign(servers.size(), {});
    // The launch policy is needed: a deferred call would never become ready, and the loop below
    // would not end. Capturing by reference is fine because get() waits for the call before this
    // function returns.
    std::future<SendOutcome> call = std::async(
        std::launch::async, [&] { return SendGoToRequest(Folder(), request, caller, 10s); });
    while (call.wait_for(1ms) != std::future_status::ready) {
      for (std::size_t i = 0; i < servers.size(); ++i) {
        servers[i]->Poll([&, i](const GoToRequest& r) {
          taken[i].push_back(r);
          // An empty answer accepts the request; any other text refuses it and is the reason the
          // caller gets.
          return decide ? decide(r) : std::string();
        });
      }
    }
    return call.get();
  }

  testsupport::ScratchDirectory scratch_;
};

TEST_F(RemoteChannelTest, TheFolderIsTheUsersAlone) {
  const std::string folder = Folder();
  EXPECT_EQ(folder, scratch_.Root().string() + "/velkrum");
  struct stat status;
  // lstat looks at the name itself, so a link to a folder would not pass for one.
  ASSERT_EQ(lstat(folder.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // Wrong permissions are reported and not repaired, even by a lookup that may create the folder.
  ASSERT_EQ(chmod(folder.c_str(), 0750), 0);
  EXPECT_NE(FindChannelFolder(true).problem, "") << "others may enter";
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  EXPECT_EQ(FindChannelFolder(false).problem, "");

  // A link to a folder of the user's is not the folder.
  fs::remove(folder);
  fs::create_directory(scratch_.Root() / "elsewhere");
  // The target has the right mode, so the link alone is the reason for the refusal.
  chmod((scratch_.Root() / "elsewhere").c_str(), 0700);
  fs::create_directory_symlink(scratch_.Root() / "elsewhere", folder);
  EXPECT_NE(FindChannelFolder(true).problem, "");

  // Without a runtime folder: one of its own under TMPDIR.
  unsetenv("XDG_RUNTIME_DIR");
  // The slash at the end must not be doubled in the path expected below.
  setenv("TMPDIR", (scratch_.Root().string() + "/").c_str(), 1);
  const ChannelFolder own = FindChannelFolder(true);
  EXPECT_EQ(own.problem, "");
  // The temporary folder may be shared between users, so the name carries the user's number.
  EXPECT_EQ(own.path, scratch_.Root().string() + "/velkrum-" + std::to_string(geteuid()));
  ASSERT_EQ(lstat(own.path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // A caller does not make one: a missing folder means no program.
  fs::remove(own.path);
  EXPECT_NE(FindChannelFolder(false).problem, "");
  EXPECT_FALSE(fs::exists(own.path));
}

TEST_F(RemoteChannelTest, NoProgramWithoutAListener) {
  const GoToRequest request{"/a.tex", 1, 1};
  EXPECT_EQ(SendGoToRequest(Folder(), request, {}, 1s).kind, SendOutcome::Kind::NoProgram);
}

TEST_F(RemoteChannelTest, TheRequestGoesToTheChosenOfTwoPrograms) {
  constexpr InstancePlace kHere{0x11, 0x33};
  const std::unique_ptr<RemoteServer> older = Listen({100, 1, kHere});
  const std::unique_ptr<RemoteServer> newer = Listen({200, 2, {0x22, 0x44}});
  // The space and the letters beyond ASCII must arrive unchanged, as the comparison of the file
  // name below checks.
  const GoToRequest request{"/home/ann/My Thesis/größe.tex", 12, 3};
  // The first two rows pick the older program by its place, although a newer one listens; age
  // decides in the third, where neither session nor display matches. In the second, session 0
  // matches neither program.
  const struct {
    const char* title;
    InstancePlace caller;
    std::size_t chosen;
  } cases[] = {
      {"the caller's session", kHere, 0},
      {"the caller's display", {0, 0x33}, 0},
      {"else the newest", {0x55, 0x66}, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<GoToRequest>> taken;
    const SendOutcome outcome = Send(request, c.caller, {older.get(), newer.get()}, taken);
    EXPECT_EQ(outcome.kind, SendOutcome::Kind::Delivered) << c.title;
    // Stops the test here if nothing came, since the checks below read element 0.
    ASSERT_EQ(taken[c.chosen].size(), 1u) << c.title;
    EXPECT_TRUE(taken[1 - c.chosen].empty()) << c.title;
    EXPECT_EQ(taken[c.chosen][0].file, request.file);
    EXPECT_EQ(taken[c.chosen][0].line, 12u);
    EXPECT_EQ(taken[c.chosen][0].column, 3u);
  }
}

TEST_F(RemoteChannelTest, AStaleSocketIsPassedOverAndRemoved) {
  std::unique_ptr<RemoteServer> running = Listen({100, 1, {}});
  // Newer, in the caller's session: the first choice, but its program died.
  const std::string stale = StaleSocket({200, 2, {0x11, 0}});
  std::vector<std::vector<GoToRequest>> taken;
  // The caller's session 0x11 leads to the dead socket first; the same call must then go on to the
  // running program.
  EXPECT_EQ(Send({"/a.tex", 2, 1}, {0x11, 0}, {running.get()}, taken).kind,
            SendOutcome::Kind::Delivered);
  EXPECT_EQ(taken[0].size(), 1u);
  EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));

  // Alone, it is no program; a program that starts replaces it.
  running.reset();
  const std::string alone = StaleSocket({300, 3, {}});
  EXPECT_EQ(SendGoToRequest(Folder(), {"/a.tex", 2, 1}, {}, 1s).kind, SendOutcome::Kind::NoProgram);
  EXPECT_FALSE(fs::exists(fs::symlink_status(alone)));
  const std::string another = StaleSocket({400, 4, {}});
  // The tags differ, so the new server does not just take over its own name: starting up clears
  // away the sockets of other dead programs.
  const std::unique_ptr<RemoteServer> started = Listen({500, 5, {}});
  EXPECT_FALSE(fs::exists(fs::symlink_status(another)));
  EXPECT_TRUE(fs::exists(fs::symlink_status(started->SocketPath())));
}

TEST_F(RemoteChannelTest, TheSocketIsTheUsersAndGoesWithItsProgram) {
  std::string path;
  {
    // The inner block ends the server's life, while path outlives it for the last check.
    const std::unique_ptr<RemoteServer> server = Listen({100, 1, {}});
    path = server->SocketPath();
    struct stat status;
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    EXPECT_EQ(fs::path(path).parent_path(), Folder());
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
}

// A program that runs a tool does not read; what was sent waits in the
// socket until it is back.
TEST_F(RemoteChannelTest, ABusyProgramTakesTheRequestWhenItIsBack) {
  const std::unique_ptr<RemoteServer> server = Listen({100, 1, {}});
  // Nobody has polled yet, but the kernel completes the connection and buffers the bytes. With no
  // time to wait for an answer, the outcome is Waiting, not NoProgram.
  EXPECT_EQ(SendGoToRequest(Folder(), {"/a b.tex", 7, 1}, {}, 0ms).kind,
            SendOutcome::Kind::Waiting);
  std::vector<GoToRequest> taken;
  // One poll must accept the connection and read the whole request, although the caller has long
  // returned.
  server->Poll([&taken](const GoToRequest& r) {
    taken.push_back(r);
    return std::string();
  });
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].file, "/a b.tex");
  EXPECT_EQ(taken[0].line, 7u);
}

TEST_F(RemoteChannelTest, ARefusalReachesTheCaller) {
  const std::unique_ptr<RemoteServer> server = Listen({100, 1, {}});
  std::vector<std::vector<GoToRequest>> taken;
  const SendOutcome outcome = Send({"/a.tex", 2, 1}, {}, {server.get()}, taken,
                                   [](const GoToRequest&) { return std::string("too busy"); });
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Refused);
  EXPECT_EQ(outcome.detail, "too busy");
}

// What a server answers bytes that are not a request, sent whole.
std::string AnswerTo(RemoteServer& server, const std::string& bytes) {
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, server.SocketPath().c_str());
  EXPECT_EQ(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // A thread of its own, because the longest case may not fit the socket's buffer: a blocking send
  // on the polling thread would then wait for a server that nobody polls.
  std::thread writer([&] {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      // The server may close before it has read everything; without MSG_NOSIGNAL the signal for
      // the broken connection would end the test program.
      const ssize_t n = send(descriptor, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    // Ends the input but leaves the other direction open for the answer. A request cut off before
    // its NUL is recognised by this end.
    shutdown(descriptor, SHUT_WR);
  });
  std::string answer;
  char buffer[256];
  bool taken = false;
  while (answer.find('\n') == std::string::npos) {
    server.Poll([&taken](const GoToRequest&) {
      taken = true;
      return std::string();
    });
    // Must not block, since the answer comes from the Poll in this same loop. A negative result
    // mostly means nothing has arrived yet; 0 means the server closed.
    const ssize_t got = recv(descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) answer.append(buffer, static_cast<std::size_t>(got));
    if (got == 0) break;
    std::this_thread::sleep_for(1ms);
  }
  // Joined before the close, so that the writer never sends on a closed or reused descriptor.
  writer.join();
  close(descriptor);
  EXPECT_FALSE(taken);
  return answer;
}

TEST_F(RemoteChannelTest, AnythingButARequestIsRefused) {
  const std::unique_ptr<RemoteServer> server = Listen({100, 1, {}});
  const std::string cases[] = {
      "GET / HTTP/1.0\r\n\r\n", std::string("velkrum-goto 0 1\n/a.tex\0", 23),
      "velkrum-goto 1 1\n/" + std::string(2 * kMaxRequestBytes, 'x'),
      "velkrum-goto 1 1\n/a.tex",  // ends before its NUL
  };
  for (const std::string& bytes : cases) {
    // With position 0, rfind compares at the start alone, so 0 means the answer begins with the
    // word. The message is cut to 30 bytes because of the oversized case.
    EXPECT_EQ(AnswerTo(*server, bytes).rfind("refused ", 0), 0u) << bytes.substr(0, 30);
  }
}

}  // namespace
}  // namespace host
