#include "host/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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
// (fd, cooked, entered, resized, endSignal, hungUp, restore) is plain
// storage: a handler runs at any moment and may use nothing but write(2),
// tcsetattr and sigaction.
struct TtyState {
  int fd = -1;
  termios cooked{};
  bool haveCooked = false;
  volatile sig_atomic_t entered = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t suspended = 0;  // given back by SIGTSTP, to be taken again
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t endSignal = 0;  // the first request to end, 0: none
  volatile sig_atomic_t hungUp = 0;     // nothing may be written to the terminal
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

void GiveBackFromSignal() {
  if (!tty.entered) return;
  tty.entered = 0;
  if (tty.hungUp) return;
  WriteFully(tty.fd, tty.restore.data(), tty.restoreLength);
  tcsetattr(tty.fd, TCSANOW, &tty.cooked);
}

void RestorePreviousAction(int signal) {
  for (size_t i = 0; i < tty.watchedCount; ++i) {
    if (tty.watched[i].signal == signal) sigaction(signal, &tty.watched[i].previous, nullptr);
  }
}

void OnFatalSignal(int signal) {
  int saved = errno;
  GiveBackFromSignal();
  RestorePreviousAction(signal);
  // Blocked until the handler returns; then the earlier action (the default,
  // or a sanitizer's report) takes it.
  raise(signal);
  errno = saved;
}

// A first request is noted for the program's flow. A second one finds the
// program not answering the first (busy, or stuck in a call that never
// returns): it ends at once, as an unhandled signal would. A hang-up comes
// with more than one SIGHUP (to the session, then to the foreground group
// when the shell has gone), so those repeat the first request.
void OnEndRequest(int signal) {
  if (signal == SIGHUP) tty.hungUp = 1;
  if (tty.endSignal == 0) {
    tty.endSignal = signal;
    return;
  }
  if (signal != SIGHUP) OnFatalSignal(signal);
}

void NoteHangUp() {
  tty.hungUp = 1;
  if (tty.endSignal == 0) tty.endSignal = SIGHUP;
}

void OnWindowChange(int) {
  tty.resized = 1;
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
// terminal that was the program's is taken again as it was.
void OnContinueSignal(int) {
  const int saved = errno;
  if ((tty.entered || tty.suspended) && !tty.hungUp) {
    tcsetattr(tty.fd, TCSANOW, &tty.raw);
    WriteFully(tty.fd, tty.enter.data(), tty.enterLength);
    tty.entered = 1;
    tty.suspended = 0;
    tty.continued = 1;
  }
  errno = saved;
}

void Watch(int signal, bool endRequest) {
  if (tty.watchedCount == tty.watched.size()) return;
  WatchedSignal& watched = tty.watched[tty.watchedCount++];
  watched = {signal, false, {}};
  struct sigaction action {};
  action.sa_handler = endRequest ? OnEndRequest : OnFatalSignal;  // no SA_RESTART: it ends a wait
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
  tty.hungUp = 0;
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
  // Standard error on the terminal that hung up is gone with it.
  if (!tty.keptDiagnostics.empty() && !(tty.hungUp && isatty(STDERR_FILENO))) {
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
  WriteFully(tty.fd, tty.restore.data(), tty.restoreLength);
  // Input still unread belongs to the program's screen (late answers to
  // its queries among it); the shell must not get it.
  if (tty.haveCooked) tcsetattr(tty.fd, TCSAFLUSH, &tty.cooked);
  tty.entered = 0;
}

void TtyWrite(std::string_view bytes) {
  if (tty.fd < 0 || tty.hungUp) return;
  if (!WriteFully(tty.fd, bytes.data(), bytes.size()) && errno == EIO) NoteHangUp();
}

TtyWait TtyWaitReadable(int timeoutMs, int other) {
  if (tty.fd < 0) {
    poll(nullptr, 0, timeoutMs);
    return TtyWait::TimedOut;
  }
  pollfd watches[2] = {{tty.fd, POLLIN, 0}, {other, POLLIN, 0}};
  const pollfd& watch = watches[0];
  int ready = poll(watches, other >= 0 ? 2 : 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? TtyWait::Interrupted : TtyWait::TimedOut;
  if (ready == 0) return TtyWait::TimedOut;
  if (watch.revents == 0) return TtyWait::OtherReadable;
  if ((watch.revents & POLLIN) == 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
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
  return tty.hungUp != 0;
}

void TtyEndAsRequested() {
  const int signal = tty.endSignal != 0 ? tty.endSignal : SIGHUP;
  TtyClose();
  // With the default action the process ends as it would have at once; the
  // signal is unblocked in case it arrived inside a handler's mask.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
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
