/*
 * Turns a program's name into the path of a file that can be executed. FindHostProgram drops a DOS
 * extension, then either translates a name with a directory or drive through HostPathOf or hands a
 * bare name to FindOnHostPath, which tries the PATH elements from left to right. IsHostExecutable
 * is the final test on both routes, and the caller's string is written on success alone.
 */
#include "host/program_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "host/dos_names.h"

namespace host {
namespace {

constexpr std::string_view kDosProgramExtensions[] = {".COM", ".EXE", ".BAT"};

std::string_view WithoutProgramExtension(std::string_view name) {
  for (std::string_view extension : kDosProgramExtensions) {
    // The strict comparison leaves a name that is nothing but an extension, such as ".EXE", whole.
    // "TEX.EXE" has 7 characters, so 7 - 4 = 3 of them stay: "TEX".
    if (name.size() > extension.size() &&
        SameNameIgnoringCase(name.substr(name.size() - extension.size()), extension)) {
      return name.substr(0, name.size() - extension.size());
    }
  }
  return name;
}

// The executable `name` in `directory`: the exact entry, else the smallest
// (in byte order) that matches it apart from case.
bool FindInDirectory(const std::string& directory, std::string_view name, std::string* found) {
  std::string candidate = directory + "/" + std::string(name);
  if (IsHostExecutable(candidate)) {
    *found = candidate;
    return true;
  }
  DIR* entries = opendir(directory.c_str());
  if (entries == nullptr) return false;
  std::string best;
  while (const dirent* entry = readdir(entries)) {
    if (!SameNameIgnoringCase(entry->d_name, name)) continue;
    candidate = directory + "/" + entry->d_name;
    // readdir gives entries in no fixed order, so keeping the smallest match makes the choice
    // repeatable: of "Tex" and "TEX" the latter wins, as 'E' sorts before 'e'.
    if (IsHostExecutable(candidate) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(entries);
  if (best.empty()) return false;
  *found = best;
  return true;
}

bool HasDirectory(std::string_view dosName) {
  for (char c : dosName) {
    if (IsDosSeparator(c) || c == ':') return true;
  }
  return false;
}

}  // namespace

bool IsHostExecutable(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(hostPath.c_str(), X_OK) == 0;
}

bool FindOnHostPath(std::string_view name, std::string* hostPath) {
  if (name.empty()) return false;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  while (true) {
    const size_t end = rest.find(':');
    const std::string_view element = rest.substr(0, end);
    if (element.starts_with('/') && FindInDirectory(std::string(element), name, hostPath)) {
      return true;
    }
    // The last element has no ':' after it, so it has been tried above before the search gives up.
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

bool FindHostProgram(std::string_view dosName, std::string* hostPath) {
  const std::string_view name = WithoutProgramExtension(dosName);
  if (!HasDirectory(name)) return FindOnHostPath(name, hostPath);
  std::string candidate;
  if (!HostPathOf(name, &candidate) || !IsHostExecutable(candidate)) return false;
  *hostPath = candidate;
  return true;
}

}  // namespace host
