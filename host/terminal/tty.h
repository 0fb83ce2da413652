#pragma once
// The controlling terminal as a device: /dev/tty opened once for the whole
// run, raw mode on and off, the escape strings that switch the terminal's
// modes, and the signal handlers that give the terminal back when the
// program dies. The state behind these calls exists once per program, so
// that a signal handler can reach it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The terminal modes the program runs in, as the escape strings that turn
// them on (in order) and off again (in reverse order).
struct TerminalModes {
  std::string enter;
  std::string restore;
};
// keypadOn/keypadOff are terminfo's smkx/rmkx (may be empty); extraRestore
// undoes what frames may have left behind (a character set switch). Without
// `mouse` the mouse reporting modes are neither switched on nor off.
TerminalModes ComposeTerminalModes(std::string_view keypadOn, std::string_view keypadOff,
                                   std::string_view extraRestore, bool mouse = true);

// Opens /dev/tty and installs the signal handlers; false when there is no
// terminal. Opening an open terminal does nothing.
bool TtyOpen();
// Gives the terminal back if needed, prints the kept diagnostics and closes.
void TtyClose();
bool TtyIsOpen();
// The terminal's file descriptor (for terminfo); -1 when it is not open.
int TtyDescriptor();

// The terminal's current size; false when it cannot be read.
bool TtyWindowSize(int& rows, int& columns);
// The cooked mode's erase character (VERASE), 0x7F when it has none.
uint8_t TtyEraseCharacter();

// Raw mode, then `modes.enter` followed by `queries` (sent only now, their
// answers arrive as input). The restore string is kept for signal handlers.
void TtyEnter(const TerminalModes& modes, std::string_view queries);
// Writes the restore string and puts back the terminal's own termios.
void TtyLeave();

// Writes all of `bytes`; gives up only on a hard error (terminal gone).
void TtyWrite(std::string_view bytes);

enum class TtyWait : uint8_t { Readable, TimedOut, Interrupted, OtherReadable };
// Waits up to `timeoutMs` (0: do not wait, -1: no bound) for input, or for
// `other` (a descriptor, -1 for none) to become readable while the terminal
// is not; a signal that asks something of the program (an end, a resize, a
// continue) ends the wait as Interrupted, however close before the wait it
// came.
TtyWait TtyWaitReadable(int timeoutMs, int other = -1);
// Reads what is there without waiting; the number of bytes read.
size_t TtyRead(char* buffer, size_t capacity);

// True once after each SIGWINCH.
bool TtyTakeResize();

// Throws away input that has arrived and not been read.
void TtyDiscardInput();
// True once after the program was stopped from outside (SIGTSTP gives the
// terminal back before it stops, SIGCONT takes it again): the screen must
// be repainted in full.
bool TtyTakeContinued();
// Leaves the alternate screen, or comes back to it, staying in raw mode.
void TtyShowNormalScreen(bool shown);
// A request from outside to end the program: the first of SIGHUP, SIGTERM,
// SIGQUIT, SIGINT and the other signals whose default ends the process and
// that nothing but another process sends (SIGUSR1, SIGALRM, the real-time
// signals, ...); SIGHUP also for a terminal found hung up (end of input, or
// EIO). 0 while there is none. Faults (SIGSEGV, SIGABRT, ...) give the
// terminal back in their handler and end the process at once. The handler
// only notes the request. Further requests, in any order and mix, wait
// until the program has answered it (TtyEndAnswered): they end the program
// then, or, when no answer comes within a bound, as it stands; a file
// being written is removed first (host/unfinished_file.h).
int TtyEndRequest();
// The program has written what it must not lose: from now on a further
// request ends it at once. One that waited already ends it here, as
// TtyEndAsRequested does.
void TtyEndAnswered();
// Nothing more is drawn on the terminal: it is gone (end of input, EIO) or
// a hang-up signal came. After the signal alone the terminal may still be
// there: the modes are then offered back at the end without waiting.
bool TtyHungUp();
// Gives the terminal back (unless it is gone), closes it, and ends the
// process by the default action of the requesting signal. Never returns.
[[noreturn]] void TtyEndAsRequested();

// Teletype and failure text: standard error now, or, while the program's
// screen is shown, kept and printed once the terminal is given back at exit.
void TtyWriteDiagnostic(std::string_view text);

}  // namespace host
