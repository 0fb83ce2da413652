/*
 * Works out the per-user and installation folders from the environment, the password database and
 * the program's own path, and creates folders on request. Paths are built in host form, with ""
 * for unknown, and IntoDosPath turns them into DOS form at the end, where "" becomes false.
 * Finding a folder does not create it; that takes a separate call.
 */
#include "host/settings_directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/dos_names.h"

namespace host {
namespace {

bool IntoDosPath(const std::string& hostPath, char (&path)[kDosPathSize]) {
  return !hostPath.empty() && DosPathFromHost(hostPath.c_str(), path, kDosPathSize);
}

// $HOME when it is an absolute path, else the user's entry in the password
// database; "" when neither has one.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  // The entry lies in storage that a later getpwuid may overwrite; returning a std::string copies
  // the folder out of it.
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/' ? entry->pw_dir
                                                                                 : "";
}

// The folder part of an absolute host path ("/usr/bin/x" is "/usr/bin").
std::string ParentOf(const std::string& hostPath) {
  // The root is its own parent, and "/x" also gives "/", so going up twice cannot run out of path.
  const size_t slash = hostPath.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : hostPath.substr(0, slash);
}

std::string g_programPathForTesting;

// The running program's absolute path; "" when unknown.
std::string ProgramPath() {
  if (!g_programPathForTesting.empty()) return g_programPathForTesting;
  std::string program(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
  // readlink writes no terminator and cuts a long path silently. A full buffer may therefore hold
  // a cut path, and counts as unknown.
  if (length <= 0 || static_cast<size_t>(length) >= program.size()) return "";
  program.resize(static_cast<size_t>(length));
  return program;
}

}  // namespace

std::string UserFolderHostPath(UserFolder folder) {
  struct Base {
    const char* variable;
    const char* underHome;
  };
  static constexpr Base kBases[] = {
      {"XDG_CONFIG_HOME", "/.config"},
      {"XDG_DATA_HOME", "/.local/share"},
      {"XDG_STATE_HOME", "/.local/state"},
  };
  // The rows of kBases must stay in the order of UserFolder's values, which index them.
  const Base& base = kBases[static_cast<int>(folder)];
  // A relative value is invalid and must be ignored, as the base directory
  // rules say; the home folder's default applies then.
  const char* value = std::getenv(base.variable);
  if (value != nullptr && value[0] == '/') return std::string(value) + "/velkrum";
  const std::string home = HomeFolder();
  return home.empty() ? "" : home + base.underHome + "/velkrum";
}

bool DosUserConfigDirectory(char (&path)[kDosPathSize]) {
  return IntoDosPath(UserFolderHostPath(UserFolder::kConfig), path);
}

bool DosUserDataDirectory(char (&path)[kDosPathSize]) {
  return IntoDosPath(UserFolderHostPath(UserFolder::kData), path);
}

bool DosUserStateDirectory(char (&path)[kDosPathSize]) {
  return IntoDosPath(UserFolderHostPath(UserFolder::kState), path);
}

bool DosInstallationDataDirectory(char (&path)[kDosPathSize]) {
  const std::string program = ProgramPath();
  if (program.empty() || program[0] != '/') return false;
  // Two steps up: "/usr/bin/velkrum-en" to "/usr/bin" to "/usr". A prefix of "/" is dropped below,
  // so that "/bin/x" gives "/share/velkrum" without a doubled slash.
  const std::string prefix = ParentOf(ParentOf(program));
  return IntoDosPath((prefix == "/" ? "" : prefix) + "/share/velkrum", path);
}

void SetProgramPathForTesting(const char* hostPath) {
  g_programPathForTesting = hostPath != nullptr ? hostPath : "";
}

bool MakeHostDirectories(const std::string& hostPath) {
  if (hostPath.empty()) return false;
  // Starts after the leading slash, so "/a/b" makes "/a" and then "/a/b". Folders made before a
  // failure stay.
  for (size_t slash = hostPath.find('/', 1);; slash = hostPath.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? hostPath : hostPath.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes for a plain file of that name, so the last part is checked to be a folder;
  // stat follows a link to one.
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DosMakeDirectories(const char* dosPath) {
  std::string hostPath;
  return HostPathOf(dosPath, &hostPath) && MakeHostDirectories(hostPath);
}

}  // namespace host
