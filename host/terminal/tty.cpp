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

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGABRT, SIGILL};
constexpr size_t kFatalSignalCount = std::size(kFatalSignals);

// Keyboard signals the parent chose to ignore (a job started with nohup or
// in the background) stay ignored; the program must not become killable by
// them just because it watches them.
constexpr bool MayStayIgnored(int signal) {
  return signal == SIGINT || signal == SIGTERM || signal == SIGQUIT;
}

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
// (fd, cooked, entered, resized, restore) is plain storage: a handler runs
// at any moment and may use nothing but write(2), tcsetattr and sigaction.
struct TtyState {
  int fd = -1;
  termios cooked{};
  bool haveCooked = false;
  volatile sig_atomic_t entered = 0;
  volatile sig_atomic_t resized = 0;
  std::array<char, 1024> restore{};
  size_t restoreLength = 0;
  std::array<struct sigaction, kFatalSignalCount> previous{};
  std::array<bool, kFatalSignalCount> installed{};
  bool exitHookInstalled = false;
  std::string keptDiagnostics;
};
TtyState tty;

void WriteFully(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void GiveBackFromSignal() {
  if (!tty.entered) return;
  tty.entered = 0;
  WriteFully(tty.fd, tty.restore.data(), tty.restoreLength);
  tcsetattr(tty.fd, TCSANOW, &tty.cooked);
}

void OnFatalSignal(int signal) {
  int saved = errno;
  GiveBackFromSignal();
  for (size_t i = 0; i < kFatalSignalCount; ++i) {
    if (kFatalSignals[i] == signal) sigaction(signal, &tty.previous[i], nullptr);
  }
  // Blocked until the handler returns; then the earlier action (the default,
  // or a sanitizer's report) takes it.
  raise(signal);
  errno = saved;
}

void OnWindowChange(int) {
  tty.resized = 1;
}

void InstallSignalHandlers() {
  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  sigfillset(&fatal.sa_mask);
  for (size_t i = 0; i < kFatalSignalCount; ++i) {
    int signal = kFatalSignals[i];
    sigaction(signal, nullptr, &tty.previous[i]);
    if (MayStayIgnored(signal) && tty.previous[i].sa_handler == SIG_IGN) continue;
    sigaction(signal, &fatal, nullptr);
    tty.installed[i] = true;
  }
  // SIGHUP keeps its default: the terminal is gone, nothing may be written.
  // SIGTSTP keeps its default too: in raw mode Ctrl+Z is a key.
  struct sigaction resize {};
  resize.sa_handler = OnWindowChange;  // no SA_RESTART: a resize ends a wait
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void RemoveSignalHandlers() {
  for (size_t i = 0; i < kFatalSignalCount; ++i) {
    if (tty.installed[i]) sigaction(kFatalSignals[i], &tty.previous[i], nullptr);
    tty.installed[i] = false;
  }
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
  if (!tty.keptDiagnostics.empty()) {
    WriteFully(STDERR_FILENO, tty.keptDiagnostics.data(), tty.keptDiagnostics.size());
    tty.keptDiagnostics.clear();
  }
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
    termios raw = RawMode(tty.cooked);
    tcsetattr(tty.fd, TCSANOW, &raw);
  }
  tty.restoreLength = std::min(modes.restore.size(), tty.restore.size());
  std::memcpy(tty.restore.data(), modes.restore.data(), tty.restoreLength);
  tty.entered = 1;
  // Raw mode is on before the queries go out, so their answers are not
  // echoed and arrive as input.
  std::string bytes = modes.enter;
  bytes.append(queries);
  TtyWrite(bytes);
}

void TtyLeave() {
  if (tty.fd < 0 || !tty.entered) return;
  WriteFully(tty.fd, tty.restore.data(), tty.restoreLength);
  // Input still unread belongs to the program's screen (late answers to
  // its queries among it); the shell must not get it.
  if (tty.haveCooked) tcsetattr(tty.fd, TCSAFLUSH, &tty.cooked);
  tty.entered = 0;
}

void TtyWrite(std::string_view bytes) {
  if (tty.fd < 0) return;
  WriteFully(tty.fd, bytes.data(), bytes.size());
}

TtyWait TtyWaitReadable(int timeoutMs) {
  if (tty.fd < 0) {
    poll(nullptr, 0, timeoutMs);
    return TtyWait::TimedOut;
  }
  pollfd watch{tty.fd, POLLIN, 0};
  int ready = poll(&watch, 1, timeoutMs);
  if (ready < 0) return errno == EINTR ? TtyWait::Interrupted : TtyWait::TimedOut;
  if (ready == 0) return TtyWait::TimedOut;
  if (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // Hung up: poll (and read) would return at once forever; wait as if
    // nothing came until SIGHUP ends the program.
    poll(nullptr, 0, timeoutMs);
    return TtyWait::TimedOut;
  }
  return TtyWait::Readable;
}

size_t TtyRead(char* buffer, size_t capacity) {
  if (tty.fd < 0) return 0;
  for (;;) {
    ssize_t got = read(tty.fd, buffer, capacity);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return 0;
  }
}

bool TtyTakeResize() {
  if (!tty.resized) return false;
  tty.resized = 0;
  return true;
}

void TtyWriteDiagnostic(std::string_view text) {
  if (tty.entered) {
    tty.keptDiagnostics.append(text);
    return;
  }
  WriteFully(STDERR_FILENO, text.data(), text.size());
}

}  // namespace host
