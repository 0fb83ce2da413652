#include "host/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "host/cp437_utf8.h"
#include "host/dos.h"

namespace host {
namespace {

char LowerChar(char c) {
  return static_cast<char>(Cp437Lower(static_cast<uint8_t>(c)));
}

bool IsAscii(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Whether the host name `entry` is seen as the DOS name `component`.
bool ShownAs(std::string_view entry, std::string_view component) {
  if (IsAscii(entry)) return SameNameIgnoringCase(entry, component);
  return SameNameIgnoringCase(DosNameOfHostName(entry), component);
}

// A trailing dot is no extension: "README." is README. A name of dots
// alone (".", "..") is left as it is.
std::string_view WithoutTrailingDots(std::string_view component) {
  std::size_t end = component.size();
  while (end > 0 && component[end - 1] == '.') --end;
  return end == 0 ? component : component.substr(0, end);
}

bool Exists(const std::string& hostPath) {
  struct stat info;
  return lstat(hostPath.c_str(), &info) == 0;
}

// Listings of directories read for the any-case match, so that a directory
// is read once however many names are looked for in it (at start-up every
// PATH directory is searched for two files, and /bin is often /usr/bin). A
// listing stands for its directory while the directory's modification time
// is the one it had when it was read; and only a directory left unchanged
// for a while is kept, since a change within the same tick of the file
// system's clock would not change that time.
struct Listing {
  dev_t device;
  ino_t inode;
  struct timespec modified;
  std::string names;  // each followed by a NUL
};
constexpr std::size_t kMaxListings = 64;
constexpr time_t kSettledSeconds = 2;

std::vector<Listing>& Listings() {
  static std::vector<Listing> listings;
  return listings;
}

const Listing* CachedListing(const struct stat& directory) {
  for (const Listing& listing : Listings()) {
    if (listing.device == directory.st_dev && listing.inode == directory.st_ino &&
        listing.modified.tv_sec == directory.st_mtim.tv_sec &&
        listing.modified.tv_nsec == directory.st_mtim.tv_nsec) {
      return &listing;
    }
  }
  return nullptr;
}

// The names of a directory's entries, "." and ".." included, as a NUL-ended
// run each; null when the directory cannot be read. Valid until the next call.
const std::string* EntryNames(const std::string& directory) {
  static std::string uncached;
  const char* path = directory.empty() ? "." : directory.c_str();
  struct stat info;
  if (stat(path, &info) != 0) return nullptr;
  if (const Listing* listing = CachedListing(info)) return &listing->names;
  DIR* dir = opendir(path);
  if (dir == nullptr) return nullptr;
  std::string names;
  while (const dirent* entry = readdir(dir)) {
    names += entry->d_name;
    names += '\0';
  }
  closedir(dir);
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  if (info.st_mtim.tv_sec + kSettledSeconds < now.tv_sec) {
    std::vector<Listing>& listings = Listings();
    if (listings.size() == kMaxListings) listings.erase(listings.begin());
    listings.push_back({info.st_dev, info.st_ino, info.st_mtim, std::move(names)});
    return &listings.back().names;
  }
  uncached = std::move(names);
  return &uncached;
}

// The entry of `directory` whose DOS view is `component` apart from case;
// of several, the smallest, so that the choice does not depend on the
// directory's order. Empty when none matches; nullopt when the directory
// cannot be read.
std::optional<std::string> MatchIgnoringCase(const std::string& directory,
                                             std::string_view component) {
  const std::string* names = EntryNames(directory);
  if (names == nullptr) return std::nullopt;
  std::string match;
  for (std::size_t at = 0; at < names->size();) {
    const std::string_view name(names->c_str() + at);
    at += name.size() + 1;
    if (ShownAs(name, component) && (match.empty() || match > name)) match = name;
  }
  return match;
}

// The host form of each non-empty component of a DOS path, as written.
struct WrittenPath {
  std::string prefix;  // "/" for an absolute path, else empty
  std::vector<std::string> dosComponents;
  std::vector<std::string> hostComponents;

  // The first `count` components joined after the prefix.
  std::string Joined(std::size_t count) const {
    std::string path = prefix;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) path += '/';
      path += hostComponents[i];
    }
    return path;
  }
};

WrittenPath SplitDosPath(std::string_view rest) {
  WrittenPath path;
  path.prefix = !rest.empty() && IsDosSeparator(rest[0]) ? "/" : "";
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsDosSeparator(rest[end])) ++end;
    const std::string_view dosComponent = WithoutTrailingDots(rest.substr(0, end));
    rest.remove_prefix(end == rest.size() ? end : end + 1);
    if (dosComponent.empty()) continue;
    path.dosComponents.emplace_back(dosComponent);
    path.hostComponents.push_back(HostNameOfDosName(dosComponent));
  }
  return path;
}

bool IsDotEntry(const std::string& component) {
  return component == "." || component == "..";
}

// One part of a name (the name proper or the extension) against the same
// part of a mask. '?' left over at the end of the name matches nothing,
// as the blank padding of a DOS name field would.
bool PartMatches(std::string_view name, std::string_view mask) {
  size_t n = 0;
  size_t m = 0;
  size_t starMask = std::string_view::npos;
  size_t starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || LowerChar(mask[m]) == LowerChar(name[n]))) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && (mask[m] == '*' || mask[m] == '?')) ++m;
  return m == mask.size();
}

// Name and extension, split at the last dot. The directory's own entries
// "." and ".." are names without extension, as on DOS.
std::pair<std::string_view, std::string_view> SplitAtLastDot(std::string_view text) {
  if (text == "." || text == "..") return {text, {}};
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) return {text, {}};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

}  // namespace

bool IsDosSeparator(char c) {
  return c == '\\' || c == '/';
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  }
  return true;
}

void ForgetDirectoryListings() {
  Listings().clear();
  Listings().shrink_to_fit();
}

bool HostPathOf(std::string_view dosPath, std::string* hostPath) {
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (std::toupper(static_cast<unsigned char>(rest[0])) != 'C') return false;
    rest.remove_prefix(2);
  }
  WrittenPath path = SplitDosPath(rest);
  const std::size_t count = path.hostComponents.size();
  if (count == 0) {
    *hostPath = path.prefix;
    return true;
  }
  // Most names are written as they are on disk, and a path the kernel
  // resolves as written has every component as written: one lstat
  // replaces one per component. When only the last component is missing
  // (a file looked for along PATH), only its directory is read.
  const std::string written = path.Joined(count);
  if (Exists(written)) {
    *hostPath = written;
    return true;
  }
  if (!IsDotEntry(path.hostComponents[count - 1])) {
    const std::string directory = path.Joined(count - 1);
    if (const auto match = MatchIgnoringCase(directory, path.dosComponents[count - 1])) {
      if (!match->empty()) path.hostComponents[count - 1] = *match;
      *hostPath = path.Joined(count);
      return true;
    }
  }
  // Some directory on the way is written in another case than on disk:
  // each component in turn, as written when it exists, else matched.
  std::string prefix = path.prefix;
  for (std::size_t i = 0; i < count; ++i) {
    std::string& component = path.hostComponents[i];
    if (!IsDotEntry(component) && !Exists(prefix + component)) {
      const auto match = MatchIgnoringCase(prefix, path.dosComponents[i]);
      if (match && !match->empty()) component = *match;
    }
    prefix += component;
    if (i + 1 < count) prefix += '/';
  }
  *hostPath = prefix;
  return true;
}

std::string DosFormOf(std::string_view hostPath) {
  std::string dos = !hostPath.empty() && hostPath[0] == '/' ? "C:" : "";
  const std::string view = DosNameOfHostName(hostPath);
  for (size_t i = 0; i < view.size(); ++i) {
    if (view[i] != '/') {
      dos += view[i];
    } else if (i == 0 || view[i - 1] != '/') {
      dos += '\\';
    }
  }
  return dos;
}

bool DosPathFromHost(const char* hostPath, char* dosPath, std::size_t size) {
  const std::string dos = DosFormOf(hostPath);
  if (dos.size() >= size) return false;
  std::memcpy(dosPath, dos.data(), dos.size() + 1);
  return true;
}

bool NameMatchesMask(std::string_view name, std::string_view mask) {
  const auto [namePart, nameExtension] = SplitAtLastDot(name);
  const auto [maskPart, maskExtension] = SplitAtLastDot(mask);
  return PartMatches(namePart, maskPart) && PartMatches(nameExtension, maskExtension);
}

}  // namespace host
