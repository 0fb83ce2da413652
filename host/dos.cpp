#include "host/dos.h"

#include <dirent.h>
#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace host {
namespace {

struct DosState {
  std::string path;
  std::string tmp;
  std::string temp;
};
DosState g_dos;

// The variables that hold host path lists, and where their DOS form is kept.
struct PathListVariable {
  const char* name;
  std::string DosState::*converted;
};
constexpr std::array<PathListVariable, 3> kPathListVariables = {{
    {"PATH", &DosState::path},
    {"TMP", &DosState::tmp},
    {"TEMP", &DosState::temp},
}};

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool Exists(const std::string& hostPath) {
  struct stat info;
  return lstat(hostPath.c_str(), &info) == 0;
}

// The entry of `directory` that is `component` apart from case; of several,
// the smallest, so that the choice does not depend on the directory's order.
std::string MatchIgnoringCase(const std::string& directory, const std::string& component) {
  std::string match;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return match;
  while (const dirent* entry = readdir(dir)) {
    if (SameNameIgnoringCase(entry->d_name, component) &&
        (match.empty() || match > entry->d_name)) {
      match = entry->d_name;
    }
  }
  closedir(dir);
  return match;
}

// The host path of a DOS path: each component as written when it exists,
// else the entry that matches it apart from case, else as written (so a
// new file gets the name as given). False for a drive other than C:.
bool HostPath(const char* dosPath, std::string* hostPath) {
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (std::toupper(static_cast<unsigned char>(rest[0])) != 'C') return false;
    rest.remove_prefix(2);
  }
  std::string prefix = !rest.empty() && IsSeparator(rest[0]) ? "/" : "";
  std::string result = prefix;
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string component(rest.substr(0, end));
    rest.remove_prefix(end == rest.size() ? end : end + 1);
    if (component.empty()) continue;
    if (component != "." && component != ".." && !Exists(prefix + component)) {
      std::string match = MatchIgnoringCase(prefix, component);
      if (!match.empty()) component = match;
    }
    result = prefix + component;
    prefix = result + "/";
  }
  *hostPath = result;
  return true;
}

// "/usr/bin:bin:" becomes "C:\usr\bin;bin;." (an empty element is the
// current directory, as the host reads it).
std::string DosPathList(std::string_view hostList) {
  std::string dos;
  if (hostList.empty()) return dos;
  while (true) {
    size_t end = hostList.find(':');
    std::string_view element = hostList.substr(0, end);
    if (element.empty()) element = ".";
    if (element[0] == '/') dos += "C:";
    for (char c : element) dos += c == '/' ? '\\' : c;
    if (end == std::string_view::npos) return dos;
    dos += ';';
    hostList.remove_prefix(end + 1);
  }
}

}  // namespace

void DosInit() {
  g_dos = DosState{};
}

std::FILE* DosOpen(const char* dosPath, const char* mode) {
  std::string hostPath;
  if (!HostPath(dosPath, &hostPath) || hostPath.empty()) return nullptr;
  return std::fopen(hostPath.c_str(), mode);
}

const char* DosGetEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return nullptr;
  for (const PathListVariable& variable : kPathListVariables) {
    if (std::strcmp(variable.name, name) == 0) {
      std::string& converted = g_dos.*variable.converted;
      converted = DosPathList(value);
      return converted.c_str();
    }
  }
  return value;
}

}  // namespace host
