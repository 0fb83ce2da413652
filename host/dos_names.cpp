#include "host/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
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

// What is learnt about a directory for the any-case match is kept, so that
// a directory is read once however many names are looked for in it (at
// start-up every PATH directory is searched for two files, and /bin is
// often /usr/bin). It stands for its directory while the directory's
// modification time is the one it had when it was learnt; and only a
// directory left unchanged for a while is kept, since a change within the
// same tick of the file system's clock would not change that time. A time
// with nanoseconds comes from a clock that ticks in milliseconds (the
// kernel's), so a tenth of a second is a while; one in whole seconds may
// come from a file system that counts in steps of two.
struct DirectoryState {
  dev_t device;
  ino_t inode;
  struct timespec modified;

  static DirectoryState Of(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_mtim};
  }
  bool Is(const struct stat& info) const {
    return device == info.st_dev && inode == info.st_ino &&
           modified.tv_sec == info.st_mtim.tv_sec && modified.tv_nsec == info.st_mtim.tv_nsec;
  }
};
constexpr int64_t kSettledCoarseNs = 3'000'000'000;
constexpr int64_t kSettledFineNs = 100'000'000;
constexpr std::size_t kMostKept = 64;

bool Settled(const struct stat& directory) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const auto ns = [](const struct timespec& t) {
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
  };
  const int64_t settled = directory.st_mtim.tv_nsec != 0 ? kSettledFineNs : kSettledCoarseNs;
  return ns(directory.st_mtim) + settled < ns(now);
}

// Keeps the newest kMostKept records of T, each with a `state`.
template <typename T>
class Kept {
 public:
  const T* Find(const struct stat& directory, auto&& also) const {
    for (const T& record : records_) {
      if (record.state.Is(directory) && also(record)) return &record;
    }
    return nullptr;
  }
  const T& Add(T record) {
    if (records_.size() == kMostKept) records_.erase(records_.begin());
    records_.push_back(std::move(record));
    return records_.back();
  }
  void Clear() {
    records_.clear();
    records_.shrink_to_fit();
  }

 private:
  std::vector<T> records_;
};

// A directory's entries, "." and ".." included. Each name is kept with the
// length of its DOS view, so that a lookup passes over the names of other
// lengths without looking at them.
struct EntryNames {
  struct Entry {
    std::uint32_t at;       // in `text`
    std::uint32_t dosSize;  // of DosNameOfHostName(name)
  };
  std::string text;  // each name followed by a NUL
  std::vector<Entry> entries;

  void Add(std::string_view name) {
    const std::size_t dosSize = IsAscii(name) ? name.size() : DosNameOfHostName(name).size();
    entries.push_back({static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(dosSize)});
    text += name;
    text += '\0';
  }
  std::string_view Name(const Entry& entry) const { return text.c_str() + entry.at; }
};

struct Listing {
  DirectoryState state;
  EntryNames names;
};

// The answer for one name in a directory that was not read.
struct Spelling {
  DirectoryState state;
  std::string component;
  std::string match;
};

Kept<Listing>& Listings() {
  static Kept<Listing> listings;
  return listings;
}

Kept<Spelling>& Spellings() {
  static Kept<Spelling> spellings;
  return spellings;
}

const Listing* CachedListing(const struct stat& directory) {
  return Listings().Find(directory, [](const Listing&) { return true; });
}

// The names of the entries of the directory `path`, whose status is `info`;
// null when the directory cannot be read. Valid until the next call.
const EntryNames* NamesIn(const char* path, const struct stat& info) {
  static EntryNames uncached;
  if (const Listing* listing = CachedListing(info)) return &listing->names;
  DIR* dir = opendir(path);
  if (dir == nullptr) return nullptr;
  EntryNames names;
  while (const dirent* entry = readdir(dir)) names.Add(entry->d_name);
  closedir(dir);
  if (Settled(info)) return &Listings().Add({DirectoryState::Of(info), std::move(names)}).names;
  uncached = std::move(names);
  return &uncached;
}

// Only names of ASCII have views of printable ASCII, so the host names seen
// as such a component are exactly its spellings in capitals and small
// letters: 2^k of them for k letters. Looking one up costs a lookup in the
// kernel's cache of names (0.75 us here); reading a directory costs in
// proportion to its size, and much more per entry where the file system
// hashes its directories (ext4 builds a tree of every name on each read:
// 0.7 ms for /usr/bin, 1,550 entries in 45 KB, about 48 bytes a lookup).
// A listing serves every later name, and the start-up looks for two: a
// lookup is counted as 96 bytes of directory.
constexpr off_t kDirectoryBytesPerLookup = 96;
constexpr int kMostLettersSpelled = 12;

int LettersOfSpellableName(std::string_view component) {
  int letters = 0;
  for (char c : component) {
    if (c < 0x20 || c > 0x7E) return -1;
    if (std::isalpha(static_cast<unsigned char>(c))) ++letters;
  }
  return letters;
}

bool SpellingsAreFewer(std::string_view component, const struct stat& directory) {
  const int letters = LettersOfSpellableName(component);
  return letters >= 0 && letters <= kMostLettersSpelled && S_ISDIR(directory.st_mode) &&
         (off_t{1} << letters) * kDirectoryBytesPerLookup <= directory.st_size;
}

// The smallest existing spelling of `component` in the directory `path`;
// empty when none exists; nullopt when the directory cannot be searched.
// Capitals sort before small letters, so counting up with the first letter
// as the highest bit tries the spellings in ascending order.
std::optional<std::string> SmallestExistingSpelling(const char* path, std::string_view component) {
  const int directory = open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return std::nullopt;
  std::string candidate(component);
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < candidate.size(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(candidate[i]))) letters.push_back(i);
  }
  std::string match;
  const std::uint32_t count = std::uint32_t{1} << letters.size();
  for (std::uint32_t spelling = 0; spelling < count && match.empty(); ++spelling) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const bool small = (spelling >> (letters.size() - 1 - i)) & 1u;
      const auto c = static_cast<unsigned char>(candidate[letters[i]]);
      candidate[letters[i]] = static_cast<char>(small ? std::tolower(c) : std::toupper(c));
    }
    struct stat info;
    if (fstatat(directory, candidate.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) match = candidate;
  }
  close(directory);
  return match;
}

std::optional<std::string> MatchBySpelling(const char* path, const struct stat& info,
                                           std::string_view component) {
  const Spelling* known = Spellings().Find(
      info, [component](const Spelling& record) { return record.component == component; });
  if (known != nullptr) return known->match;
  std::optional<std::string> match = SmallestExistingSpelling(path, component);
  if (match && Settled(info)) {
    Spellings().Add({DirectoryState::Of(info), std::string(component), *match});
  }
  return match;
}

// The entry of `directory` whose DOS view is `component` apart from case;
// of several, the smallest, so that the choice does not depend on the
// directory's order. Empty when none matches; nullopt when the directory
// cannot be read.
std::optional<std::string> MatchIgnoringCase(const std::string& directory,
                                             std::string_view component) {
  const char* path = directory.empty() ? "." : directory.c_str();
  struct stat info;
  if (stat(path, &info) != 0) return std::nullopt;
  if (CachedListing(info) == nullptr && SpellingsAreFewer(component, info)) {
    return MatchBySpelling(path, info, component);
  }
  const EntryNames* names = NamesIn(path, info);
  if (names == nullptr) return std::nullopt;
  std::string match;
  for (const EntryNames::Entry& entry : names->entries) {
    if (entry.dosSize != component.size()) continue;
    const std::string_view name = names->Name(entry);
    if (ShownAs(name, component) && (match.empty() || match > name)) match = name;
  }
  return match;
}

int UpperHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The host name a DOS name that names nothing on disk is created as: the
// name whose view it is, so that a name made from a name on disk (its
// copy, "bad■FF.tex" and ".save") has that name's own bytes, stand-ins
// turned back into the bytes they show. A name that is no such view (a
// stand-in typed by hand) is created as written.
std::string NewHostName(std::string_view dosName) {
  std::string name;
  size_t plain = 0;  // the start of the characters not yet taken
  for (size_t i = 0; i + 2 < dosName.size(); ++i) {
    const int high = UpperHexDigit(dosName[i + 1]);
    const int low = UpperHexDigit(dosName[i + 2]);
    if (dosName[i] != kNameStandIn || high < 0 || low < 0) continue;
    name += HostNameOfDosName(dosName.substr(plain, i - plain));
    name += static_cast<char>(high << 4 | low);
    plain = i + 3;
    i += 2;
  }
  name += HostNameOfDosName(dosName.substr(plain));
  return DosNameOfHostName(name) == dosName ? name : HostNameOfDosName(dosName);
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
  Listings().Clear();
  Spellings().Clear();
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
      path.hostComponents[count - 1] =
          match->empty() ? NewHostName(path.dosComponents[count - 1]) : *match;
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
      if (match && !match->empty()) {
        component = *match;
      } else if (match) {
        component = NewHostName(path.dosComponents[i]);
      }
    }
    prefix += component;
    if (i + 1 < count) prefix += '/';
  }
  *hostPath = prefix;
  return true;
}

bool NewHostPathOf(std::string_view dosPath, std::string* hostPath) {
  std::size_t start = dosPath.size();
  while (start > 0 && !IsDosSeparator(dosPath[start - 1]) && dosPath[start - 1] != ':') --start;
  const std::string_view name = WithoutTrailingDots(dosPath.substr(start));
  if (name.empty() || name == "." || name == "..") return false;
  std::string directory;
  if (!HostPathOf(dosPath.substr(0, start), &directory)) return false;
  if (!directory.empty() && directory.back() != '/') directory += '/';
  *hostPath = directory + NewHostName(name);
  return true;
}

bool HostPathExists(const std::string& hostPath) {
  return Exists(hostPath);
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
