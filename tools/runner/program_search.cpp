#include "tools/runner/program_search.h"

#include <cstring>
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

// `base` as it is (it has an extension) or with ".COM", then ".EXE"; the
// name found is left in `candidate`.
bool TestWithExtensions(std::string_view base, bool hasExtension,
                        char (&candidate)[host::kDosPathSize]) {
  constexpr std::string_view kExtensions[] = {".COM", ".EXE"};
  if (hasExtension) {
    if (base.size() > kProgramNameRoom) return false;
    std::memcpy(candidate, base.data(), base.size());
    candidate[base.size()] = '\0';
    return IsFile(candidate);
  }
  for (std::string_view extension : kExtensions) {
    if (base.size() + extension.size() > kProgramNameRoom) return false;
    std::memcpy(candidate, base.data(), base.size());
    std::memcpy(candidate + base.size(), extension.data(), extension.size());
    candidate[base.size() + extension.size()] = '\0';
    if (IsFile(candidate)) return true;
  }
  return false;
}

bool FindDosProgram(std::string_view name, char (&found)[host::kDosPathSize]) {
  const size_t nameStart =
      name.find_last_of("\\/:") == std::string_view::npos ? 0 : name.find_last_of("\\/:") + 1;
  const std::string_view fileName = name.substr(nameStart);
  const bool hasExtension = fileName.find('.') != std::string_view::npos;
  if (TestWithExtensions(name, hasExtension, found)) return true;
  if (nameStart != 0) return false;
  const char* path = host::DosGetEnv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  char directoryAndName[host::kDosPathSize];
  while (host::DosNextOnPath(rest, name, directoryAndName)) {
    if (TestWithExtensions(directoryAndName, hasExtension, found)) return true;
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
