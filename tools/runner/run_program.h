#pragma once
// The program runner: every child program the editor starts (tools, the
// key word search program, the command interpreter) goes through
// RunProgram.
#include <cstdint>
#include <string_view>

namespace tools {

// Run flags. Only kRunScreenPrepared is acted upon; the others say how a
// windowed system would have shown the program and are passed along.
inline constexpr uint16_t kRunScreenPrepared = 0x01;  // the caller has done the screen hand-over
inline constexpr uint16_t kRunFullscreen = 0x02;
inline constexpr uint16_t kRunWindow = 0x04;
inline constexpr uint16_t kRunKeepWindow = 0x08;
inline constexpr uint16_t kRunMinimize = 0x10;
inline constexpr uint16_t kRunMaximize = 0x20;

// Results besides the exit code 0 to 255.
inline constexpr int kRunNotFound = 512;
inline constexpr int kRunFailed = -1;  // could not be started, or ended by a signal
inline constexpr int kRunScreenNotPrepared = -3;

// Runs `program` with `commandLine` and waits for it.
//
// Without kRunScreenPrepared nothing is done: kRunScreenNotPrepared. The
// caller then selects the start-up screen window, calls again with the
// flag, and selects its own window again. When the start-up screen window
// (window 0) is current, the child gets the terminal; otherwise it runs
// with /dev/null for what it does not redirect, and the screen stays.
//
// The command line is in the code page, as DOS names are; the child, a host
// program, gets its words in UTF-8 (see host/cp437_utf8.h).
//
// `environment` is a list of "NAME=value" strings ended by a null entry:
// the child's whole environment. Null, or an empty list: the child gets the
// host environment the program runs in.
//
// The program is searched as DOS does (".COM", ".EXE", then PATH), then as
// the host knows it (see host::FindHostProgram). An empty program name is
// the command interpreter COMSPEC. The command interpreter (COMSPEC, or a
// program named COMMAND.COM) is never a host shell: given "/c REST" the
// runner carries REST out itself as a DOS command line (first word the
// program, wildcards expanded against the working directory, '<', '>' and
// '>>' redirections); given nothing it is the user's $SHELL, interactive.
// Any other command line for the interpreter cannot be carried out
// (kRunFailed).
int RunProgram(const char* program, const char* commandLine, char* const* environment,
               uint16_t flags);

// Whether `program` names the command interpreter (COMSPEC, or COMMAND.COM
// in any directory and case).
bool IsCommandInterpreterName(std::string_view program);

}  // namespace tools
