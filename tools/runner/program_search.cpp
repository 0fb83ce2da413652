#include "tools/runner/program_search.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "host/dos.h"
#include "host/dos_names.h"
#include "host/program_search.h"

namespace tools {
namespace {

constexpr size_t kProgramNameRoom = 80;  // with the extension the search appends

bool IsFile(const char* dosPath) {
  uint8_t attributes = 0;
  return host::DosGetAttributes(dosPath, &attributes) && (attributes & host::kDosDirectory) == 0;
}

// Where the file name starts, past any drive or directory part.
size_t NameStart(std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// Puts `directory` and `name` together into `candidate`; false when the
// name is too long for the search.
bool Join(std::string_view directory, std::string_view name,
          char (&candidate)[host::kDosPathSize]) {
  if (name.size() > kProgramNameRoom || directory.size() + name.size() >= host::kDosPathSize) {
    return false;
  }
  std::memcpy(candidate, directory.data(), directory.size());
  std::memcpy(candidate + directory.size(), name.data(), name.size());
  candidate[directory.size() + name.size()] = '\0';
  return true;
}

// `base` as it is (it has an extension), or else as NAME.COM, then
// NAME.EXE; the name found is left in `candidate`. Without an extension
// one search of the directory ("NAME.*") looks for both, since every
// look-up of a name that is not there as written reads the directory.
bool TestWithExtensions(std::string_view base, bool hasExtension,
                        char (&candidate)[host::kDosPathSize]) {
  const size_t nameStart = NameStart(base);
  const std::string_view directory = base.substr(0, nameStart);
  const std::string_view name = base.substr(nameStart);
  if (hasExtension) return Join(directory, name, candidate) && IsFile(candidate);

  constexpr std::string_view kExtensions[] = {".COM", ".EXE"};
  const std::string stem(name);
  char pattern[host::kDosPathSize];
  if (!Join(directory, stem + ".*", pattern)) return false;
  std::string found[std::size(kExtensions)];
  host::DosFindRecord record;
  constexpr uint8_t kAnyFile = host::kDosReadOnly | host::kDosHidden | host::kDosSystem;
  for (bool more = host::DosFindFirst(pattern, kAnyFile, &record); more;
       more = host::DosFindNext(&record)) {
    for (size_t i = 0; i < std::size(kExtensions); ++i) {
      if (found[i].empty() &&
          host::SameNameIgnoringCase(record.name, stem + std::string(kExtensions[i]))) {
        found[i] = record.name;
      }
    }
  }
  for (const std::string& name : found) {
    if (!name.empty()) return Join(directory, name, candidate);
  }
  return false;
}

// A PATH element that names its folder from the root ("C:\usr\bin",
// "\bin"). Any other ("bin", "C:bin", or "." for an empty host element)
// is a folder below the working folder, which for a tool is the
// document's.
bool IsFromTheRoot(std::string_view directory) {
  if (directory.size() >= 2 && directory[1] == ':') directory.remove_prefix(2);
  return !directory.empty() && host::IsDosSeparator(directory.front());
}

// A name with a drive or folder (".\TOOL.EXE", "C:TOOL", "BIN\TOOL") is
// the file it names; a bare name is looked for along PATH only, never in
// the working folder, so that a program planted beside a document does
// not run in place of the one the user has installed.
bool FindDosProgram(std::string_view name, char (&found)[host::kDosPathSize]) {
  const size_t nameStart = NameStart(name);
  const std::string_view fileName = name.substr(nameStart);
  const bool hasExtension = fileName.find('.') != std::string_view::npos;
  if (nameStart != 0) return TestWithExtensions(name, hasExtension, found);
  const char* path = host::DosGetEnv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  char directoryAndName[host::kDosPathSize];
  while (host::DosNextOnPath(rest, name, directoryAndName)) {
    const std::string_view candidate = directoryAndName;
    if (IsFromTheRoot(candidate.substr(0, NameStart(candidate))) &&
        TestWithExtensions(candidate, hasExtension, found)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindProgram(const char* name, std::string* hostPath) {
  if (*name == '\0') return false;
  char found[host::kDosPathSize];
  if (FindDosProgram(name, found) && host::HostPathOf(found, hostPath) &&
      host::IsHostExecutable(*hostPath)) {
    return true;
  }
  return host::FindHostProgram(name, hostPath);
}

}  // namespace tools
