#include "host/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "host/dos_names.h"

extern char** environ;

namespace host {
namespace {

// The signals the keyboard sends to the foreground: while a child has the
// terminal they are meant for it, and a stray one must not end the program.
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < std::size(kKeyboardSignals); ++i) {
      sigaction(kKeyboardSignals[i], &ignore, &previous_[i]);
    }
  }
  ~KeyboardSignalsIgnored() {
    for (size_t i = 0; i < std::size(kKeyboardSignals); ++i) {
      sigaction(kKeyboardSignals[i], &previous_[i], nullptr);
    }
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction previous_[std::size(kKeyboardSignals)];
};

// Makes `group` the terminal's foreground. A process outside the foreground
// may do so only with SIGTTOU blocked; otherwise the call would stop it.
void GiveForeground(int terminal, pid_t group) {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  while (tcsetpgrp(terminal, group) != 0 && errno == EINTR) {
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Whether a shell's job control can continue this program once it stops:
// its parent is in the same session but another process group. A program
// started directly by a terminal emulator or tmux has none.
bool JobControlAbove() {
  const pid_t parent = getppid();
  return getsid(parent) == getsid(0) && getpgid(parent) != getpgrp();
}

int OpenRedirection(const std::string& dosPath, int flags) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return -1;
  int fd;
  do {
    fd = open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

struct Descriptors {
  int input = -1;  // what becomes 0, 1 and 2; -1: the program's own
  int output = -1;
  int error = -1;
  int nowhere = -1;  // /dev/null, when used
  int inputRedirect = -1;
  int outputRedirect = -1;

  ~Descriptors() {
    for (int fd : {nowhere, inputRedirect, outputRedirect}) {
      if (fd >= 0) close(fd);
    }
  }
};

bool PrepareDescriptors(const ChildProgram& child, Descriptors& d) {
  if (!child.input.empty()) {
    d.inputRedirect = OpenRedirection(child.input, O_RDONLY);
    if (d.inputRedirect < 0) return false;
  }
  if (!child.output.empty()) {
    const int mode = O_WRONLY | O_CREAT | (child.appendOutput ? O_APPEND : O_TRUNC);
    d.outputRedirect = OpenRedirection(child.output, mode);
    if (d.outputRedirect < 0) return false;
  }
  if (!child.handOver) {
    d.nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (d.nowhere < 0) return false;
    d.input = d.output = d.error = d.nowhere;
  }
  if (d.inputRedirect >= 0) d.input = d.inputRedirect;
  if (d.outputRedirect >= 0) d.output = d.outputRedirect;
  return true;
}

// Closes every descriptor above 2 but `kept`.
void CloseOtherDescriptors(int kept) {
  if (kept > 3) close_range(3, static_cast<unsigned>(kept - 1), 0);
  if (close_range(static_cast<unsigned>(kept + 1), ~0U, 0) == 0) return;
  const long limit = sysconf(_SC_OPEN_MAX);
  for (long fd = kept + 1; fd < (limit > 0 ? limit : 1024); ++fd) close(static_cast<int>(fd));
}

// In the child, between fork and exec: only async-signal-safe calls. A
// failure is written to `report` as errno.
[[noreturn]] void StartChild(const ChildProgram& child, const Descriptors& d, int terminal,
                             char* const* argv, char* const* envp, int report) {
  if (terminal >= 0) {
    setpgid(0, 0);
    GiveForeground(terminal, getpid());
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  const int targets[] = {d.input, d.output, d.error};
  for (int target = 0; target < 3; ++target) {
    if (targets[target] >= 0 && dup2(targets[target], target) < 0) {
      const int error = errno;
      (void)!write(report, &error, sizeof error);
      _exit(127);
    }
  }
  // The report pipe stays; exec closes it (close-on-exec) or it tells why
  // exec failed.
  CloseOtherDescriptors(report);
  execve(child.path.c_str(), argv, envp);
  const int error = errno;
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

void NoteChildChange(int) {}

// Every signal blocked but while the wait sleeps, and SIGCHLD caught so that
// the child's end (or stop) wakes the sleep: a signal that comes between a
// look at what is due and the sleep is then pending, and ends the sleep at
// once.
class SignalsHeldForTheWait {
 public:
  SignalsHeldForTheWait() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previousMask_);
    struct sigaction note {};
    note.sa_handler = NoteChildChange;
    sigemptyset(&note.sa_mask);
    sigaction(SIGCHLD, &note, &previousAction_);
  }
  ~SignalsHeldForTheWait() {
    sigaction(SIGCHLD, &previousAction_, nullptr);
    sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
  }
  SignalsHeldForTheWait(const SignalsHeldForTheWait&) = delete;
  SignalsHeldForTheWait& operator=(const SignalsHeldForTheWait&) = delete;

  // Sleeps until a signal has been handled.
  void Sleep() const { sigsuspend(&previousMask_); }
  // Runs `answer` with the signals as they were before the wait.
  void Unheld(void (*answer)()) const {
    sigset_t held;
    sigprocmask(SIG_SETMASK, &previousMask_, &held);
    answer();
    sigprocmask(SIG_SETMASK, &held, nullptr);
  }

 private:
  sigset_t previousMask_;
  struct sigaction previousAction_;
};

// Waits for the child to end; its status, -1 when it cannot be waited for.
int WaitForChild(pid_t pid, int terminal, const ChildWaitAnswer& meanwhile) {
  const SignalsHeldForTheWait signals;
  int status = 0;
  while (true) {
    const pid_t waited = waitpid(pid, &status, WNOHANG | (terminal >= 0 ? WUNTRACED : 0));
    if (waited < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (waited == 0) {
      if (meanwhile.due != nullptr && meanwhile.due() && meanwhile.answer != nullptr) {
        signals.Unheld(meanwhile.answer);
      } else {
        signals.Sleep();
      }
      continue;
    }
    if (!WIFSTOPPED(status)) return status;
    bool foreground = true;
    if (JobControlAbove()) {
      GiveForeground(terminal, getpgrp());
      raise(SIGSTOP);
      // Continued in the background (bg, or the SIGCONT of a hang-up) the
      // terminal is the shell's: the child runs on without it, and stops
      // again when it reads.
      foreground = tcgetpgrp(terminal) == getpgrp();
    }
    if (foreground) GiveForeground(terminal, pid);
    kill(-pid, SIGCONT);
  }
}

}  // namespace

int RunChildProcess(const ChildProgram& child, int terminal, const ChildWaitAnswer& meanwhile) {
  if (!child.handOver) terminal = -1;
  Descriptors descriptors;
  if (!PrepareDescriptors(child, descriptors)) return kChildFailed;

  std::vector<char*> argv;
  for (const std::string& argument : child.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (child.environment != nullptr) {
    for (const std::string& variable : *child.environment)
      envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
  }
  char* const* environment = child.environment != nullptr ? envp.data() : environ;

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return kChildFailed;
  KeyboardSignalsIgnored keyboardSignals;
  const pid_t pid = fork();
  if (pid == 0) StartChild(child, descriptors, terminal, argv.data(), environment, report[1]);
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return kChildFailed;
  }
  if (terminal >= 0) {
    setpgid(pid, pid);
    GiveForeground(terminal, pid);
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);

  const int status = WaitForChild(pid, terminal, meanwhile);
  if (terminal >= 0) GiveForeground(terminal, getpgrp());
  if (got > 0 || status == -1) return kChildFailed;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return kChildFailed;
}

}  // namespace host
