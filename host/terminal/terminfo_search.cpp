#include "host/terminal/terminfo_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace host {
namespace {

constexpr const char* kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo",
                                              "/usr/share/terminfo"};
// No entry is larger; a bigger file is not one.
constexpr size_t kMaxFileSize = 32768;
// Longer than any file name can be.
constexpr size_t kMaxNameLength = 255;

// The whole of a regular file of entry size, or nothing. The file is opened
// without waiting, so that a FIFO put in its place cannot stop the start.
bool ReadEntryFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status {};
  bool whole = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
               static_cast<size_t>(status.st_size) <= kMaxFileSize;
  if (whole) {
    bytes.resize(static_cast<size_t>(status.st_size) + 1);
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // One byte more than fstat told is asked for, so a file that grew is
    // seen as too big rather than read in part.
    whole = got <= kMaxFileSize && got == static_cast<size_t>(status.st_size);
    bytes.resize(got);
  }
  close(fd);
  return whole;
}

}  // namespace

std::vector<std::string> TerminfoDirectories(const EnvironmentLookup& env) {
  std::vector<std::string> directories;
  auto value = [&](const char* name) {
    const char* text = env(name);
    return text ? std::string_view(text) : std::string_view();
  };
  if (!value("TERMINFO").empty()) directories.emplace_back(value("TERMINFO"));
  if (!value("HOME").empty()) directories.push_back(std::string(value("HOME")) + "/.terminfo");
  const char* list = env("TERMINFO_DIRS");
  if (list != nullptr) {
    std::string_view rest = list;
    while (true) {
      const size_t colon = rest.find(':');
      const std::string_view directory = rest.substr(0, colon);
      directories.emplace_back(directory.empty() ? kSystemDirectories[0] : directory);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  for (const char* directory : kSystemDirectories) directories.emplace_back(directory);
  return directories;
}

bool SafeTerminalName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength && name.front() != '.' &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

TerminfoFile FindTerminfo(std::string_view name, const EnvironmentLookup& env) {
  if (!SafeTerminalName(name)) return TerminfoFile();
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name.front()));
  const std::string letter(1, name.front());
  std::string bytes;
  for (const std::string& directory : TerminfoDirectories(env)) {
    for (const std::string& subdirectory : {letter, std::string(hex)}) {
      const std::string path = directory + "/" + subdirectory + "/" + std::string(name);
      if (!ReadEntryFile(path, bytes)) continue;
      TerminfoFile file = TerminfoFile::Parse(std::move(bytes));
      if (file.found()) return file;
    }
  }
  return TerminfoFile();
}

}  // namespace host
