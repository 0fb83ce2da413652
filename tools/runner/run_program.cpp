#include "tools/runner/run_program.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/child_program.h"
#include "host/cp437_utf8.h"
#include "host/dos.h"
#include "host/dos_names.h"
#include "host/pc.h"
#include "host/program_search.h"
#include "tools/runner/dos_command_line.h"
#include "tools/runner/program_search.h"
#include "ui/windows.h"

namespace tools {
namespace {

constexpr uint8_t kStartupWindow = 0;  // the screen as the program found it
constexpr const char* kDefaultShell = "/bin/sh";

std::string_view FileNamePart(std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A word of a DOS command line is in the code page; the child is a host
// program and gets its words, as it gets names, in UTF-8. A byte the DOS
// view of a name shows as a stand-in and two hex digits is that byte again,
// so a file name handed on reaches the child as the host's own.
std::string HostWord(std::string_view dosWord) {
  std::string word;
  for (size_t i = 0; i < dosWord.size();) {
    const size_t standIn = dosWord.find(host::kNameStandIn, i);
    const size_t end = standIn == std::string_view::npos ? dosWord.size() : standIn;
    word += host::HostNameOfDosName(dosWord.substr(i, end - i));
    if (end == dosWord.size()) break;
    const int high = end + 2 < dosWord.size() ? HexDigit(dosWord[end + 1]) : -1;
    const int low = high >= 0 ? HexDigit(dosWord[end + 2]) : -1;
    if (low < 0) {
      word += host::HostNameOfDosName(dosWord.substr(end, 1));
      i = end + 1;
    } else {
      word += static_cast<char>(high << 4 | low);
      i = end + 3;
    }
  }
  return word;
}

// "/c REST" (any case): REST; otherwise false.
bool CommandAfterSwitch(std::string_view line, std::string_view* rest) {
  if (line.size() < 2 || line[0] != '/' || (line[1] != 'c' && line[1] != 'C')) return false;
  if (line.size() > 2 && line[2] != ' ' && line[2] != '\t') return false;
  *rest = line.substr(2);
  return true;
}

// The names the DOS mask matches in its directory, sorted; each with the
// mask's directory in host form before it. None: the word as it is.
void ExpandWildcard(const std::string& mask, std::vector<std::string>& arguments) {
  const size_t separator = mask.find_last_of("\\/:");
  std::string prefix;
  if (separator != std::string::npos) {
    std::string directory;
    if (host::HostPathOf(std::string_view(mask).substr(0, separator + 1), &directory)) {
      prefix = directory.empty() ? "./" : directory;
      if (prefix.back() != '/') prefix += '/';
    }
  }
  std::vector<std::string> names;
  host::DosFindRecord record;
  for (bool found = host::DosFindFirst(mask.c_str(), 0, &record); found;
       found = host::DosFindNext(&record)) {
    names.push_back(prefix + HostWord(record.name));
  }
  if (names.empty()) {
    arguments.push_back(HostWord(mask));
    return;
  }
  std::sort(names.begin(), names.end());
  arguments.insert(arguments.end(), names.begin(), names.end());
}

// Every child's first argument is its full path, as DOS hands it over (TeX
// finds its installation from it).

// Carries out a command interpreter's line: nothing but the one program it
// names is started.
int RunInterpreterLine(std::string_view line, host::ChildProgram& child) {
  DosCommandLine command;
  if (!ParseDosCommandLine(line, &command)) return kRunFailed;
  if (command.words.empty()) return 0;
  const std::string& program = command.words.front().text;
  if (!FindProgram(program.c_str(), &child.path)) return kRunNotFound;
  child.arguments.push_back(child.path);
  for (size_t i = 1; i < command.words.size(); ++i) {
    const DosWord& word = command.words[i];
    if (IsWildcard(word)) {
      ExpandWildcard(word.text, child.arguments);
    } else {
      child.arguments.push_back(HostWord(word.text));
    }
  }
  child.input = command.input;
  child.output = command.output;
  child.appendOutput = command.appendOutput;
  return host::DosExecChild(child);
}

int RunInteractiveShell(host::ChildProgram& child) {
  const char* shell = std::getenv("SHELL");
  child.path = shell != nullptr && *shell != '\0' ? shell : kDefaultShell;
  if (!host::IsHostExecutable(child.path)) return kRunNotFound;
  child.arguments.push_back(child.path);
  return host::DosExecChild(child);
}

}  // namespace

bool IsCommandInterpreterName(std::string_view program) {
  const char* comspec = host::DosGetEnv("COMSPEC");
  if (comspec != nullptr && host::SameNameIgnoringCase(program, comspec)) return true;
  return host::SameNameIgnoringCase(FileNamePart(program), "COMMAND.COM");
}

int RunProgram(const char* program, const char* commandLine, char* const* environment,
               uint16_t flags) {
  if ((flags & kRunScreenPrepared) == 0) return kRunScreenNotPrepared;
  std::string name = program;
  if (name.empty()) {
    const char* comspec = host::DosGetEnv("COMSPEC");
    if (comspec == nullptr) return kRunNotFound;
    name = comspec;
  }
  std::vector<std::string> variables;
  for (char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
  }
  host::ChildProgram child;
  child.environment = variables.empty() ? nullptr : &variables;
  child.handOver = ui::WinCurrent() == kStartupWindow;

  if (IsCommandInterpreterName(name)) {
    const std::string_view line = TrimBlanks(commandLine);
    if (line.empty()) return RunInteractiveShell(child);
    std::string_view rest;
    if (!CommandAfterSwitch(line, &rest)) return kRunFailed;
    return RunInterpreterLine(rest, child);
  }
  if (!FindProgram(name.c_str(), &child.path)) return kRunNotFound;
  child.arguments.push_back(child.path);
  for (const DosWord& word : SplitDosArguments(commandLine))
    child.arguments.push_back(HostWord(word.text));
  return host::DosExecChild(child);
}

}  // namespace tools
