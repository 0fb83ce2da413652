#pragma once
// A program to run as a child process, as the program runner has worked it
// out: the executable, its arguments, its environment and where its
// standard input and output go.
#include <string>
#include <vector>

namespace host {

struct ChildProgram {
  std::string path;                    // host path of the executable
  std::vector<std::string> arguments;  // the child's argv, its name first
  // The child's whole environment ("NAME=value"); null: the host
  // environment the program runs in, in host form.
  const std::vector<std::string>* environment = nullptr;
  // DOS paths of the redirections; empty: none.
  std::string input;          // '<'
  std::string output;         // '>' or '>>'
  bool appendOutput = false;  // '>>'
  // The child gets the terminal (the screen has been handed over): it runs
  // in the terminal's foreground with the program's standard descriptors.
  // Otherwise its standard input, output and error are /dev/null unless
  // redirected.
  bool handOver = false;
};

// What the program answers while it waits for a child: `due` says whether
// something is to be answered now (a request to end), looked at with every
// signal blocked so that none is missed, and cheap; `answer`, called when
// it is, must not need the terminal. Either may be null.
struct ChildWaitAnswer {
  bool (*due)() = nullptr;
  void (*answer)() = nullptr;
};

// What a child run gives: its exit code 0 to 255, or this.
inline constexpr int kChildFailed = -1;  // ended by a signal, or could not be started

}  // namespace host
