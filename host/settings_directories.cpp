#include "host/settings_directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/dos_names.h"

namespace host {
namespace {

bool ToDos(const std::string& hostPath, char (&path)[kDosPathSize]) {
  return DosPathFromHost(hostPath.c_str(), path, kDosPathSize);
}

// The folder part of an absolute host path ("/usr/bin/x" is "/usr/bin").
std::string ParentOf(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

std::string g_programPathForTesting;

// The running program's absolute path; "" when unknown.
std::string ProgramPath() {
  if (!g_programPathForTesting.empty()) return g_programPathForTesting;
  std::string program(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
  if (length <= 0 || static_cast<size_t>(length) >= program.size()) return "";
  program.resize(static_cast<size_t>(length));
  return program;
}

}  // namespace

bool DosUserConfigDirectory(char (&path)[kDosPathSize]) {
  // A relative XDG_CONFIG_HOME is invalid and must be ignored, as the base
  // directory rules say; the home folder's default applies then.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return ToDos(std::string(config) + "/velkrum", path);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return false;
  return ToDos(std::string(home) + "/.config/velkrum", path);
}

bool DosUserDataDirectory(char (&path)[kDosPathSize]) {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return ToDos(std::string(data) + "/velkrum", path);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return false;
  return ToDos(std::string(home) + "/.local/share/velkrum", path);
}

bool DosInstallationDataDirectory(char (&path)[kDosPathSize]) {
  const std::string program = ProgramPath();
  if (program.empty() || program[0] != '/') return false;
  const std::string prefix = ParentOf(ParentOf(program));
  return ToDos((prefix == "/" ? "" : prefix) + "/share/velkrum", path);
}

void SetProgramPathForTesting(const char* hostPath) {
  g_programPathForTesting = hostPath != nullptr ? hostPath : "";
}

bool DosMakeDirectories(const char* dosPath) {
  std::string hostPath;
  if (!HostPathOf(dosPath, &hostPath) || hostPath.empty()) return false;
  for (size_t slash = hostPath.find('/', 1);; slash = hostPath.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? hostPath : hostPath.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace host
