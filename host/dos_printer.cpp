// The printer device: a pipe to the host's lpr. The stream is a cookie
// stream, so that an ordinary fclose also waits for lpr.
#include "host/dos_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "host/memory.h"
#include "host/program_search.h"

namespace host {
namespace {

struct PrinterPipe {
  int fd;
  pid_t lpr;
  bool textMode;  // "\n" goes out as "\r\n"
  bool failed;    // a write did not reach lpr
};

// An lpr that takes nothing for this long will take nothing more: the
// print fails instead of the editor waiting for ever.
constexpr int kStalledWriteMs = 3000;
// How long a close waits for lpr to end after all was sent. One that takes
// longer (a printer command that never ends) is left running; its exit is
// collected by a later print.
constexpr int kEndWaitMs = 3000;
constexpr int kEndPollMs = 10;

// The lpr processes left running by a close, to be reaped once they end.
struct Unreaped {
  pid_t pids[16] = {};
};
Unreaped g_unreaped;

void ReapEndedPrinters() {
  for (pid_t& pid : g_unreaped.pids) {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) != 0) pid = 0;
  }
}

void LeaveRunning(pid_t lpr) {
  ReapEndedPrinters();
  for (pid_t& pid : g_unreaped.pids) {
    if (pid == 0) {
      pid = lpr;
      return;
    }
  }
  // No room to remember it: it stays a zombie once it ends, which costs a
  // process table entry and nothing else.
}

// Waits for lpr to end for up to `waitMs`; true with its status when it did.
bool AwaitEnd(pid_t lpr, int waitMs, int* status) {
  for (int waited = 0;; waited += kEndPollMs) {
    const pid_t ended = waitpid(lpr, status, WNOHANG);
    if (ended == lpr) return true;
    if (ended < 0 && errno != EINTR) return false;
    if (waited >= waitMs) return false;
    poll(nullptr, 0, kEndPollMs);
  }
}

// Writes all of `data`; false when lpr no longer reads. A closed pipe gives
// EPIPE here instead of a SIGPIPE that would end the program.
bool WriteAll(int fd, const char* data, size_t size) {
  sigset_t pipeSignal;
  sigset_t previousMask;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipeSignal, &previousMask);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  bool ok = true;
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      // The pipe is full: lpr gets a while to take some of it.
      pollfd room{fd, POLLOUT, 0};
      int ready;
      do {
        ready = poll(&room, 1, kStalledWriteMs);
      } while (ready < 0 && errno == EINTR);
      if (ready > 0) continue;
      errno = ETIMEDOUT;
      ok = false;
      break;
    }
    if (written <= 0) {
      ok = false;
      break;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  if (!ok && errno == EPIPE && !alreadyPending) {
    const timespec noWait = {};
    sigtimedwait(&pipeSignal, nullptr, &noWait);
  }
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  return ok;
}

ssize_t PrinterWrite(void* cookie, const char* data, size_t size) {
  auto* printer = static_cast<PrinterPipe*>(cookie);
  bool ok = true;
  if (!printer->textMode) {
    ok = WriteAll(printer->fd, data, size);
  } else {
    char translated[1024];
    size_t used = 0;
    for (size_t i = 0; i < size && ok; ++i) {
      if (data[i] == '\n') translated[used++] = '\r';
      translated[used++] = data[i];
      if (used >= sizeof translated - 1 || i + 1 == size) {
        ok = WriteAll(printer->fd, translated, used);
        used = 0;
      }
    }
  }
  if (!ok) printer->failed = true;
  return ok ? static_cast<ssize_t>(size) : 0;
}

// Closing sends lpr the end of its input and waits a while for its result.
// When lpr is still running after that, everything has been sent and the
// print counts as done; after a failed write the result is known already.
int PrinterClose(void* cookie) {
  auto* printer = static_cast<PrinterPipe*>(cookie);
  close(printer->fd);
  int status = 0;
  bool ok = !printer->failed;
  if (AwaitEnd(printer->lpr, printer->failed ? 0 : kEndWaitMs, &status)) {
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  } else {
    LeaveRunning(printer->lpr);
  }
  MemFree(printer);
  return ok ? 0 : EOF;
}

// Starts lpr reading from a new pipe, its output and errors going nowhere
// (they would land on the program's screen); the pipe's writing end, or -1.
int StartLpr(const std::string& lpr, pid_t* child) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  char* const argv[] = {const_cast<char*>("lpr"), nullptr};
  const pid_t pid = nowhere < 0 ? -1 : fork();
  if (pid == 0) {
    // What the editor ignores, lpr must not.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    dup2(ends[0], STDIN_FILENO);
    dup2(nowhere, STDOUT_FILENO);
    dup2(nowhere, STDERR_FILENO);
    execv(lpr.c_str(), argv);
    _exit(127);
  }
  if (nowhere >= 0) close(nowhere);
  close(ends[0]);
  if (pid < 0 || fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) {
    close(ends[1]);
    if (pid > 0) LeaveRunning(pid);
    return -1;
  }
  *child = pid;
  return ends[1];
}

}  // namespace

std::FILE* OpenPrinter(const char* mode) {
  ReapEndedPrinters();
  if (mode[0] != 'w' && mode[0] != 'a') return nullptr;
  std::string lpr;
  if (!FindOnHostPath("lpr", &lpr)) return nullptr;
  auto* printer = static_cast<PrinterPipe*>(MemAlloc(sizeof(PrinterPipe)));
  if (printer == nullptr) return nullptr;
  *printer = {-1, 0, std::strchr(mode, 'b') == nullptr, false};
  printer->fd = StartLpr(lpr, &printer->lpr);
  if (printer->fd < 0) {
    MemFree(printer);
    return nullptr;
  }
  const cookie_io_functions_t functions = {nullptr, PrinterWrite, nullptr, PrinterClose};
  std::FILE* stream = fopencookie(printer, "w", functions);
  if (stream == nullptr) PrinterClose(printer);
  return stream;
}

}  // namespace host
