#include "host/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/unfinished_file.h"

namespace host {
namespace {

// Signals whose default ends the process. The requests to end come from
// outside at any moment; the handler only notes them, and the program ends
// from its own flow once it has written what it must not lose (TtyEndRequest).
// The faults arise from the instruction just run: the program cannot go on,
// so the handler gives the terminal back and lets the default act.
constexpr int kEndRequestSignals[] = {SIGHUP,  SIGTERM,   SIGQUIT, SIGINT,  SIGUSR1, SIGUSR2,
                                      SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
                                      SIGSTKFLT,
#endif
};
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL, SIGTRAP, SIGSYS};
// How long further requests to end wait for the first one's answer (the
// emergency copies) before they end the program as it stands: enough for
// copies of texts as large as texts get, on a slow disk.
constexpr time_t kAnswerWaitSeconds = 10;
// The signal of the timer that bounds that wait. Its default is to do
// nothing and nothing else sends it, so the handler ignores one that the
// timer did not send.
constexpr int kAnswerWaitSignal = SIGURG;
// How long the terminal modes are offered to a terminal after a hang-up
// signal, when it takes no more output: it may be gone, or no one reads it.
constexpr int kHungUpWriteMs = 200;
// The real-time signals end the process by default as well; their range is
// known only at run time.
constexpr size_t kMostWatchedSignals =
    std::size(kEndRequestSignals) + std::size(kFaultSignals) + 64;

// One signal the terminal watches, and the action it had before.
struct WatchedSignal {
  int signal;
  bool installed;
  struct sigaction previous;
};

// Each mode the program switches on, and how it is switched off again.
struct ModeSwitch {
  std::string_view on;
  std::string_view off;
  bool mouse;  // a mouse reporting mode, left out when the mouse is off
};
constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
constexpr ModeSwitch kInputModes[] = {
    {"\x1b[>4;1m", "\x1b[>4m", false},      // modifyOtherKeys level 1; off: back to the default
    {"\x1b[?1036h", "\x1b[?1036l", false},  // Meta sends ESC
    {"\x1b[?2004h", "\x1b[?2004l", false},  // bracketed paste
    {"\x1b[?1002h", "\x1b[?1002l", true},   // mouse: buttons and drags
    {"\x1b[?1006h", "\x1b[?1006l", true},   // mouse: SGR reports
};

// The terminal's state for the whole run. What the signal handlers touch
// (fd, cooked, entered, resized, the end request's fields, hungUp, restore)
// is plain storage: a handler runs at any moment and may use nothing but
// async-signal-safe calls.
struct TtyState {
  int fd = -1;
  termios cooked{};
  bool haveCooked = false;
  volatile sig_atomic_t entered = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t suspended = 0;  // given back by SIGTSTP, to be taken again
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t endSignal = 0;  // the first request to end, 0: none
  // The program has written what it must not lose: a further request ends
  // it at once.
  volatile sig_atomic_t endAnswered = 0;
  volatile sig_atomic_t laterSignal = 0;  // the first further request, waiting for the answer
  volatile sig_atomic_t hungUp = 0;       // the terminal is gone: nothing is written to it
  // A SIGHUP came: the terminal may be gone, or may still be there (a hang-up
  // sent by hand). Nothing is drawn any more, and giving the modes back
  // must not wait.
  volatile sig_atomic_t hangUpSignalled = 0;
  timer_t answerWait{};
  bool haveAnswerWait = false;
  // A signal that ends a wait writes a byte here: poll then returns even
  // when the signal came after the last look at the flags and before poll
  // began, so a wait without a time bound cannot miss it.
  int wakeRead = -1;
  int wakeWrite = -1;
  std::array<char, 1024> restore{};
  size_t restoreLength = 0;
  std::array<char, 256> enter{};  // the modes, as SIGCONT turns them on again
  size_t enterLength = 0;
  termios raw{};
  std::array<WatchedSignal, kMostWatchedSignals> watched{};
  size_t watchedCount = 0;
  bool exitHookInstalled = false;
  std::string keptDiagnostics;
};
TtyState tty;

void Wake() {
  if (tty.wakeWrite < 0) return;
  const char byte = 0;
  // A full pipe already holds a wake-up; nothing is lost by dropping this one.
  [[maybe_unused]] const ssize_t written = write(tty.wakeWrite, &byte, 1);
}

void DrainWakeUps() {
  char bytes[64];
  while (read(tty.wakeRead, bytes, sizeof bytes) > 0) {
  }
}

bool WriteFully(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// Writes what the terminal takes within kHungUpWriteMs; false when not all.
// SIGTTOU is blocked meanwhile: a program the shell has put into the
// background must not stop for this write or for the termios.
bool WriteWithoutWaiting(int fd, const char* bytes, size_t length) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  int waitedMs = 0;
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written >= 0) {
      bytes += written;
      length -= static_cast<size_t>(written);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN || waitedMs >= kHungUpWriteMs) break;
    pollfd out{fd, POLLOUT, 0};
    constexpr int kStepMs = 20;
    poll(&out, 1, kStepMs);
    waitedMs += kStepMs;
  }
  fcntl(fd, F_SETFL, flags);
  return length == 0;
}

// The restore string and the cooked termios. After a hang-up signal
// nothing may wait: the write gives up, input is thrown away without
// waiting for output to drain, and a terminal that is gone fails each
// call harmlessly.
void GiveBackModes(int when) {
  if (!tty.hangUpSignalled) {
    WriteFully(tty.fd, tty.restore.data(), tty.restoreLength);
    if (tty.haveCooked) tcsetattr(tty.fd, when, &tty.cooked);
    return;
  }
  sigset_t ttou;
  sigset_t before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  WriteWithoutWaiting(tty.fd, tty.restore.data(), tty.restoreLength);
  if (tty.haveCooked) {
    tcflush(tty.fd, TCIFLUSH);
    tcsetattr(tty.fd, TCSANOW, &tty.cooked);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void GiveBackFromSignal() {
  if (!tty.entered) return;
  tty.entered = 0;
  if (tty.hungUp) return;
  GiveBackModes(TCSANOW);
}

// Ends the process by the default action of `signal`, from a handler or
// from the program's flow: a file half written is removed, the terminal
// given back.
[[noreturn]] void EndByDefaultAction(int signal) {
  RemoveUnfinishedFile();
  GiveBackFromSignal();
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void RestorePreviousAction(int signal) {
  for (size_t i = 0; i < tty.watchedCount; ++i) {
    if (tty.watched[i].signal == signal) sigaction(signal, &tty.watched[i].previous, nullptr);
  }
}

void OnFatalSignal(int signal) {
  int saved = errno;
  RemoveUnfinishedFile();
  GiveBackFromSignal();
  RestorePreviousAction(signal);
  // Blocked until the handler returns; then the earlier action (the default,
  // or a sanitizer's report) takes it.
  raise(signal);
  errno = saved;
}

// A first request is noted for the program's flow. Requests rarely come
// alone (a logout sends SIGHUP and SIGTERM, a hang-up more than one
// SIGHUP, an impatient user a second kill), so a further one waits for the
// first one's answer, the emergency copies: once they are written it ends
// the program at once; until then it only starts the clock of the wait,
// which ends the program as it stands when the answer does not come in
// time (a program busy, or stuck in a call that never returns). Every end
// is the first request's, whose signal the exit status names.
void OnEndRequest(int signal, siginfo_t*, void*) {
  const int saved = errno;
  if (signal == SIGHUP) tty.hangUpSignalled = 1;
  if (tty.endSignal == 0) {
    tty.endSignal = signal;
  } else if (tty.endAnswered) {
    EndByDefaultAction(tty.endSignal);
  } else if (tty.laterSignal == 0) {
    tty.laterSignal = signal;
    itimerspec wait{};
    wait.it_value.tv_sec = kAnswerWaitSeconds;
    if (!tty.haveAnswerWait || timer_settime(tty.answerWait, 0, &wait, nullptr) != 0) {
      EndByDefaultAction(tty.endSignal);
    }
  }
  Wake();
  errno = saved;
}

void OnAnswerWaitOver(int, siginfo_t* info, void*) {
  if (info->si_code != SI_TIMER || info->si_value.sival_ptr != &tty) return;
  if (tty.laterSignal != 0) EndByDefaultAction(tty.endSignal);
}

void NoteHangUp() {
  tty.hungUp = 1;
  if (tty.endSignal == 0) tty.endSignal = SIGHUP;
}

void OnWindowChange(int) {
  const int saved = errno;
  tty.resized = 1;
  Wake();
  errno = saved;
}

void OnStopSignal(int) {
  const int saved = errno;
  if (tty.entered) {
    GiveBackFromSignal();
    tty.suspended = 1;
  }
  struct sigaction stop {};
  struct sigaction mine {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  // Continued: OnContinueSignal has taken the terminal again.
  sigaction(SIGTSTP, &mine, nullptr);
  errno = saved;
}

// After any stop the shell may have changed the terminal's modes; a
// terminal that was the program's is taken again as it was, unless the
// program is to end (a request came while it was stopped).
void OnContinueSignal(int) {
  const int saved = errno;
  if ((tty.entered || tty.suspended) && !tty.hungUp && tty.endSignal == 0) {
    tcsetattr(tty.fd, TCSANOW, &tty.raw);
    WriteFully(tty.fd, tty.enter.data(), tty.enterLength);
    tty.entered = 1;
    tty.suspended = 0;
    tty.continued = 1;
  }
  Wake();
  errno = saved;
}

void Watch(int signal, bool endRequest) {
  if (tty.watchedCount == tty.watched.size()) return;
  WatchedSignal& watched = tty.watched[tty.watchedCount++];
  watched = {signal, false, {}};
  struct sigaction action {};
  if (endRequest) {
    action.sa_sigaction = OnEndRequest;
    action.sa_flags = SA_SIGINFO;  // no SA_RESTART: it ends a wait
  } else {
    action.sa_handler = OnFatalSignal;
  }
  sigfillset(&action.sa_mask);
  // One call installs and reads the previous action. Requests the parent
  // chose to ignore (a job started with nohup or in the background) stay
  // ignored; the program must not become killable by them just because it
  // watches them. The caller blocks the signals meanwhile, and putting
  // SIG_IGN back discards one that came in between.
  if (sigaction(signal, &action, &watched.previous) != 0) return;
  if (endRequest && watched.previous.sa_handler == SIG_IGN) {
    sigaction(signal, &watched.previous, nullptr);
    return;
  }
  watched.installed = true;
}

void InstallSignalHandlers() {
  tty.watchedCount = 0;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (int signal : kEndRequestSignals) Watch(signal, true);
  for (int signal : kFaultSignals) Watch(signal, false);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Watch(signal, true);
  struct sigaction waitOver {};
  waitOver.sa_sigaction = OnAnswerWaitOver;
  waitOver.sa_flags = SA_SIGINFO;
  sigfillset(&waitOver.sa_mask);
  sigaction(kAnswerWaitSignal, &waitOver, nullptr);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  // In raw mode Ctrl+Z is a key; a SIGTSTP comes only from outside.
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  struct sigaction resume {};
  resume.sa_handler = OnContinueSignal;  // no SA_RESTART: the screen is repainted at once
  sigemptyset(&resume.sa_mask);
  sigaction(SIGCONT, &resume, nullptr);
  struct sigaction resize {};
  resize.sa_handler = OnWindowChange;  // no SA_RESTART: a resize ends a wait
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
  // A pipe whose reader is gone and a file past the size limit make the
  // write fail instead (EPIPE, EFBIG), which the writers report.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void RemoveSignalHandlers() {
  for (size_t i = 0; i < tty.watchedCount; ++i) {
    WatchedSignal& watched = tty.watched[i];
    if (watched.installed) sigaction(watched.signal, &watched.previous, nullptr);
    watched.installed = false;
  }
  tty.watchedCount = 0;
  signal(SIGTSTP, SIG_DFL);
  signal(SIGCONT, SIG_DFL);
  signal(kAnswerWaitSignal, SIG_DFL);
}

termios RawMode(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &=
      ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Reads happen only after poll says there is input; they must never wait.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

void CloseAtExit() {
  TtyClose();
}

}  // namespace

TerminalModes ComposeTerminalModes(std::string_view keypadOn, std::string_view keypadOff,
                                   std::string_view extraRestore, bool mouse) {
  TerminalModes modes;
  modes.enter.append(kAlternateScreenOn).append(keypadOn);
  for (const ModeSwitch& mode : kInputModes) {
    if (mouse || !mode.mouse) modes.enter.append(mode.on);
  }
  modes.restore.append(extraRestore);
  for (auto mode = std::rbegin(kInputModes); mode != std::rend(kInputModes); ++mode) {
    if (mouse || !mode->mouse) modes.restore.append(mode->off);
  }
  modes.restore.append(keypadOff).append(kAlternateScreenOff);
  return modes;
}

bool TtyOpen() {
  if (tty.fd >= 0) return true;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  tty.fd = fd;
  tty.haveCooked = tcgetattr(fd, &tty.cooked) == 0;
  tty.entered = 0;
  tty.resized = 0;
  tty.endSignal = 0;
  tty.endAnswered = 0;
  tty.laterSignal = 0;
  tty.hungUp = 0;
  tty.hangUpSignalled = 0;
  if (!tty.haveAnswerWait) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = kAnswerWaitSignal;
    event.sigev_value.sival_ptr = &tty;
    tty.haveAnswerWait = timer_create(CLOCK_MONOTONIC, &event, &tty.answerWait) == 0;
  }
  if (tty.wakeRead < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      tty.wakeRead = ends[0];
      tty.wakeWrite = ends[1];
    }
  }
  InstallSignalHandlers();
  if (!tty.exitHookInstalled) {
    // A run that ends through exit() without destroying its backend must
    // give the terminal back too.
    std::atexit(CloseAtExit);
    tty.exitHookInstalled = true;
  }
  return true;
}

void TtyClose() {
  TtyLeave();
  // Standard error on the terminal that hung up is gone with it, or may
  // block.
  const bool hungUp = tty.hungUp || tty.hangUpSignalled;
  if (!tty.keptDiagnostics.empty() && !(hungUp && isatty(STDERR_FILENO))) {
    WriteFully(STDERR_FILENO, tty.keptDiagnostics.data(), tty.keptDiagnostics.size());
  }
  tty.keptDiagnostics.clear();
  if (tty.fd < 0) return;
  RemoveSignalHandlers();
  close(tty.fd);
  tty.fd = -1;
}

bool TtyIsOpen() {
  return tty.fd >= 0;
}

int TtyDescriptor() {
  return tty.fd;
}

bool TtyWindowSize(int& rows, int& columns) {
  winsize size{};
  if (tty.fd < 0 || ioctl(tty.fd, TIOCGWINSZ, &size) != 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

uint8_t TtyEraseCharacter() {
  if (!tty.haveCooked) return 0x7F;
  cc_t erase = tty.cooked.c_cc[VERASE];
  if (erase == 0 || erase == _POSIX_VDISABLE) return 0x7F;
  return erase;
}

void TtyEnter(const TerminalModes& modes, std::string_view queries) {
  if (tty.fd < 0 || tty.entered) return;
  if (tty.haveCooked) {
    tty.raw = RawMode(tty.cooked);
    tcsetattr(tty.fd, TCSANOW, &tty.raw);
  }
  tty.restoreLength = std::min(modes.restore.size(), tty.restore.size());
  std::memcpy(tty.restore.data(), modes.restore.data(), tty.restoreLength);
  tty.enterLength = std::min(modes.enter.size(), tty.enter.size());
  std::memcpy(tty.enter.data(), modes.enter.data(), tty.enterLength);
  tty.entered = 1;
  // Raw mode is on before the queries go out, so their answers are not
  // echoed and arrive as input.
  std::string bytes = modes.enter;
  bytes.append(queries);
  TtyWrite(bytes);
}

void TtyLeave() {
  if (tty.fd < 0 || !tty.entered) return;
  if (tty.hungUp) {
    tty.entered = 0;
    return;
  }
  // Input still unread belongs to the program's screen (late answers to
  // its queries among it); the shell must not get it.
  GiveBackModes(TCSAFLUSH);
  tty.entered = 0;
}

void TtyWrite(std::string_view bytes) {
  // A terminal given back by a stop and not taken again is the shell's.
  if (tty.fd < 0 || tty.hungUp || tty.hangUpSignalled || tty.suspended) return;
  if (!WriteFully(tty.fd, bytes.data(), bytes.size()) && errno == EIO) NoteHangUp();
}

TtyWait TtyWaitReadable(int timeoutMs, int other) {
  if (tty.fd < 0) {
    poll(nullptr, 0, timeoutMs);
    return TtyWait::TimedOut;
  }
  // A negative descriptor (no wake-up pipe, no other) is passed over.
  pollfd watch[] = {{tty.fd, POLLIN, 0}, {tty.wakeRead, POLLIN, 0}, {other, POLLIN, 0}};
  int ready = poll(watch, 3, timeoutMs);
  if (ready < 0) return errno == EINTR ? TtyWait::Interrupted : TtyWait::TimedOut;
  if (ready == 0) return TtyWait::TimedOut;
  if ((watch[1].revents & POLLIN) != 0) {
    DrainWakeUps();
    return TtyWait::Interrupted;
  }
  if (watch[0].revents == 0) return TtyWait::OtherReadable;
  if ((watch[0].revents & POLLIN) == 0 &&
      (watch[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // Hung up: poll (and read) would return at once for ever.
    NoteHangUp();
    return TtyWait::Interrupted;
  }
  return TtyWait::Readable;
}

size_t TtyRead(char* buffer, size_t capacity) {
  if (tty.fd < 0) return 0;
  for (;;) {
    ssize_t got = read(tty.fd, buffer, capacity);
    if (got > 0) return static_cast<size_t>(got);
    // Called when poll found input: nothing to read is the end of the
    // terminal, as is EIO once the session has lost it.
    if (got == 0 || errno == EIO) {
      NoteHangUp();
      return 0;
    }
    if (errno != EINTR && errno != EAGAIN) return 0;
  }
}

int TtyEndRequest() {
  return tty.endSignal;
}

bool TtyHungUp() {
  return tty.hungUp || tty.hangUpSignalled;
}

void TtyEndAnswered() {
  tty.endAnswered = 1;
  // A further request that waited for the answer ends the program now, as
  // the first one asks.
  if (tty.laterSignal != 0) TtyEndAsRequested();
}

void TtyEndAsRequested() {
  const int signal = tty.endSignal != 0 ? tty.endSignal : SIGHUP;
  tty.endAnswered = 1;
  TtyClose();
  // With the default action the process ends as it would have at once; the
  // signal is unblocked in case it arrived inside a handler's mask.
  EndByDefaultAction(signal);
}

bool TtyTakeResize() {
  if (!tty.resized) return false;
  tty.resized = 0;
  return true;
}

void TtyDiscardInput() {
  if (tty.fd >= 0) tcflush(tty.fd, TCIFLUSH);
}

bool TtyTakeContinued() {
  if (!tty.continued) return false;
  tty.continued = 0;
  return true;
}

void TtyShowNormalScreen(bool shown) {
  TtyWrite(shown ? kAlternateScreenOff : kAlternateScreenOn);
}

void TtyWriteDiagnostic(std::string_view text) {
  if (tty.entered) {
    tty.keptDiagnostics.append(text);
    return;
  }
  WriteFully(STDERR_FILENO, text.data(), text.size());
}

}  // namespace host
