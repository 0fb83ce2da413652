// The environment in the form the program expects on DOS.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/dos.h"
#include "host/dos_names.h"

namespace host {
namespace {

// Converted environment values are kept here because DosGetEnv returns bare pointers into these
// strings. Each converted variable has its own string, so fetching TMP leaves an earlier PATH
// result intact, while fetching PATH again, or calling DosInit, ends the life of the old one.
// DosNextOnPath then splits such a list into candidate paths without changing the text.
struct DosEnvironmentState {
  std::string path;
  std::string tmp;
  std::string temp;
  std::string comspec;
};
DosEnvironmentState g_environment;

// The variables that hold host path lists, and where their DOS form is kept.
struct PathListVariable {
  const char* name;
  std::string DosEnvironmentState::*converted;
};
constexpr std::array<PathListVariable, 3> kPathListVariables = {{
    {"PATH", &DosEnvironmentState::path},
    {"TMP", &DosEnvironmentState::tmp},
    {"TEMP", &DosEnvironmentState::temp},
}};

constexpr const char* kDefaultShell = "/bin/sh";

// "/usr/bin:bin:" becomes "C:\usr\bin;bin;." (an empty element is the
// current directory, as the host reads it).
std::string DosPathList(std::string_view hostList) {
  std::string dos;
  // Without this an empty variable would turn into ".", since the loop reads an empty element as
  // the current directory.
  if (hostList.empty()) return dos;
  while (true) {
    const size_t end = hostList.find(':');
    const std::string_view element = hostList.substr(0, end);
    dos += element.empty() ? "." : DosFormOf(element);
    // The end is tested only after an element was added, so a trailing colon still counts: "/bin:"
    // gives "C:\bin", then ";" and, from the empty rest, ".".
    if (end == std::string_view::npos) return dos;
    dos += ';';
    hostList.remove_prefix(end + 1);
  }
}

}  // namespace

void DosInit() {
  g_environment = DosEnvironmentState{};
  ForgetDirectoryListings();
}

const char* DosGetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr && std::strcmp(name, "COMSPEC") == 0) {
    const char* shell = std::getenv("SHELL");
    g_environment.comspec = DosFormOf(shell != nullptr && *shell != '\0' ? shell : kDefaultShell);
    return g_environment.comspec.c_str();
  }
  if (value == nullptr) return nullptr;
  for (const PathListVariable& variable : kPathListVariables) {
    if (std::strcmp(variable.name, name) == 0) {
      std::string& converted = g_environment.*variable.converted;
      converted = DosPathList(value);
      return converted.c_str();
    }
  }
  // Other variables, a COMSPEC set by the host included, are passed on unconverted.
  return value;
}

bool DosNextOnPath(std::string_view& list, std::string_view name,
                   char (&candidate)[kDosPathSize]) {
  while (!list.empty()) {
    const std::string_view element = list.substr(0, list.find(';'));
    // The separator goes too, except after the last element, which has none.
    list.remove_prefix(element.size() == list.size() ? element.size() : element.size() + 1);
    // The 1 is the joining backslash, and >= keeps a byte for the terminator: 130 characters with
    // a name of 8 make 139 and fit, with 9 they are skipped.
    if (element.empty() || element.size() + 1 + name.size() >= kDosPathSize) continue;
    std::memcpy(candidate, element.data(), element.size());
    candidate[element.size()] = '\\';
    std::memcpy(candidate + element.size() + 1, name.data(), name.size());
    candidate[element.size() + 1 + name.size()] = '\0';
    return true;
  }
  return false;
}

}  // namespace host
