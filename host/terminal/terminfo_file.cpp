#include "host/terminal/terminfo_file.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
// Neither format can address more: string offsets are 16-bit.
constexpr size_t kMaxEntrySize = 32768;
// tic's marks, in a string offset, for a capability the entry lacks (-1)
// or cancels (-2); any other negative offset is damage.
constexpr int kCancelled = -2;

using Kind = TerminfoCapKind;
// Places in the standard order of flags, numbers and strings (the order of
// <term.h>), for the names the program asks for, sorted by name.
constexpr StandardTerminfoCap kStandardCaps[] = {
    {"acsc", Kind::String, 146}, {"bce", Kind::Flag, 28}, {"clear", Kind::String, 5},
    {"colors", Kind::Number, 13}, {"cud1", Kind::String, 11}, {"cup", Kind::String, 10},
    {"dch", Kind::String, 105}, {"dch1", Kind::String, 21}, {"dl1", Kind::String, 22},
    {"ech", Kind::String, 37}, {"gn", Kind::Flag, 6}, {"home", Kind::String, 12},
    {"ich", Kind::String, 108}, {"ich1", Kind::String, 52}, {"il1", Kind::String, 53},
    {"kcbt", Kind::String, 148}, {"kcub1", Kind::String, 79}, {"kcud1", Kind::String, 61},
    {"kcuf1", Kind::String, 83}, {"kcuu1", Kind::String, 87}, {"kdch1", Kind::String, 59},
    {"kend", Kind::String, 164}, {"kent", Kind::String, 165}, {"kf1", Kind::String, 66},
    {"kf10", Kind::String, 67}, {"kf11", Kind::String, 216}, {"kf12", Kind::String, 217},
    {"kf13", Kind::String, 218}, {"kf14", Kind::String, 219}, {"kf15", Kind::String, 220},
    {"kf16", Kind::String, 221}, {"kf17", Kind::String, 222}, {"kf18", Kind::String, 223},
    {"kf19", Kind::String, 224}, {"kf2", Kind::String, 68}, {"kf20", Kind::String, 225},
    {"kf21", Kind::String, 226}, {"kf22", Kind::String, 227}, {"kf23", Kind::String, 228},
    {"kf24", Kind::String, 229}, {"kf25", Kind::String, 230}, {"kf26", Kind::String, 231},
    {"kf27", Kind::String, 232}, {"kf28", Kind::String, 233}, {"kf29", Kind::String, 234},
    {"kf3", Kind::String, 69}, {"kf30", Kind::String, 235}, {"kf31", Kind::String, 236},
    {"kf32", Kind::String, 237}, {"kf33", Kind::String, 238}, {"kf34", Kind::String, 239},
    {"kf35", Kind::String, 240}, {"kf36", Kind::String, 241}, {"kf4", Kind::String, 70},
    {"kf49", Kind::String, 254}, {"kf5", Kind::String, 71}, {"kf50", Kind::String, 255},
    {"kf51", Kind::String, 256}, {"kf52", Kind::String, 257}, {"kf53", Kind::String, 258},
    {"kf54", Kind::String, 259}, {"kf55", Kind::String, 260}, {"kf56", Kind::String, 261},
    {"kf57", Kind::String, 262}, {"kf58", Kind::String, 263}, {"kf59", Kind::String, 264},
    {"kf6", Kind::String, 72}, {"kf60", Kind::String, 265}, {"kf7", Kind::String, 73},
    {"kf8", Kind::String, 74}, {"kf9", Kind::String, 75}, {"khome", Kind::String, 76},
    {"kich1", Kind::String, 77}, {"knp", Kind::String, 81}, {"kpp", Kind::String, 82},
    {"rmacs", Kind::String, 38}, {"rmkx", Kind::String, 88}, {"smacs", Kind::String, 25},
    {"smkx", Kind::String, 89}, {"xenl", Kind::Flag, 4},
};
static_assert(std::ranges::is_sorted(kStandardCaps, {}, &StandardTerminfoCap::name),
              "looked up by halving");

// A signed little-endian number of `size` bytes (2 or 4) at `at`.
int SignedAt(std::string_view bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = size; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return size == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
}

// Whether a NUL-terminated text starts at `at` and ends before `end`.
bool TerminatedText(std::string_view bytes, size_t at, size_t end) {
  return at < end && std::memchr(bytes.data() + at, '\0', end - at) != nullptr;
}

}  // namespace

// Walks the sections in file order; every step fails when the bytes end
// before the section does.
class TerminfoReader {
 public:
  explicit TerminfoReader(std::string_view bytes) : bytes_(bytes) {}
  size_t position() const { return at_; }
  size_t remaining() const { return bytes_.size() - at_; }
  bool Skip(size_t count) {
    if (count > remaining()) return false;
    at_ += count;
    return true;
  }
  // Numbers and offsets start at even places, after a filler byte if need be.
  bool AlignEven() { return at_ % 2 == 0 || Skip(1); }
  // A count or size of the header: 16 bits, never negative.
  bool Count(size_t& count) {
    if (remaining() < 2) return false;
    const int value = SignedAt(bytes_, at_, 2);
    at_ += 2;
    if (value < 0) return false;
    count = static_cast<size_t>(value);
    return true;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

std::span<const StandardTerminfoCap> StandardTerminfoCaps() { return kStandardCaps; }

TerminfoFile TerminfoFile::Parse(std::string bytes) {
  if (bytes.size() > kMaxEntrySize) return TerminfoFile();
  TerminfoFile file;
  file.bytes_ = std::move(bytes);
  if (!file.ReadSections()) return TerminfoFile();
  file.found_ = true;
  return file;
}

bool TerminfoFile::ReadSections() {
  const std::string_view bytes = bytes_;
  TerminfoReader in(bytes);
  if (in.remaining() < 2) return false;
  const int magic = SignedAt(bytes, 0, 2);
  if (magic == kLegacyMagic) {
    numberSize_ = 2;
  } else if (magic == kWideNumbersMagic) {
    numberSize_ = 4;
  } else {
    return false;
  }
  in.Skip(2);
  size_t nameSize = 0;
  size_t tableSize = 0;
  if (!in.Count(nameSize) || !in.Count(flagCount_) || !in.Count(numberCount_) ||
      !in.Count(stringCount_) || !in.Count(tableSize)) {
    return false;
  }
  if (!in.Skip(nameSize)) return false;
  flagsAt_ = in.position();
  if (!in.Skip(flagCount_) || !in.AlignEven()) return false;
  numbersAt_ = in.position();
  if (!in.Skip(numberCount_ * numberSize_)) return false;
  offsetsAt_ = in.position();
  if (!in.Skip(stringCount_ * 2)) return false;
  tableAt_ = in.position();
  if (!in.Skip(tableSize)) return false;
  for (size_t i = 0; i < stringCount_; ++i) {
    const int offset = SignedAt(bytes, offsetsAt_ + 2 * i, 2);
    if (offset >= kCancelled && offset < 0) continue;
    if (offset < 0 || !TerminatedText(bytes, tableAt_ + offset, tableAt_ + tableSize)) {
      return false;
    }
  }
  // What follows the string table, after a filler byte to an even place,
  // is the section of the entry's own capabilities.
  if (in.remaining() == 0) return true;
  if (!in.AlignEven()) return false;
  return in.remaining() == 0 || ReadOwnCaps(in);
}

// Own capabilities: a header of five counts (flags, numbers, strings, items
// in the table, table size), the flags, the numbers, an offset for each
// string value and then for each name, and one table holding the string
// values followed by the names, flags' first, then numbers', then strings'.
// Name offsets count from the end of the values.
bool TerminfoFile::ReadOwnCaps(TerminfoReader& in) {
  const std::string_view bytes = bytes_;
  size_t flags = 0;
  size_t numbers = 0;
  size_t strings = 0;
  size_t items = 0;
  size_t tableSize = 0;
  if (!in.Count(flags) || !in.Count(numbers) || !in.Count(strings) || !in.Count(items) ||
      !in.Count(tableSize)) {
    return false;
  }
  const size_t names = flags + numbers + strings;
  const size_t flagsAt = in.position();
  if (!in.Skip(flags) || !in.AlignEven()) return false;
  const size_t numbersAt = in.position();
  if (!in.Skip(numbers * numberSize_)) return false;
  const size_t offsetsAt = in.position();
  if (!in.Skip((strings + names) * 2)) return false;
  const size_t tableAt = in.position();
  if (!in.Skip(tableSize) || in.remaining() != 0) return false;
  const size_t tableEnd = tableAt + tableSize;

  own_.reserve(names);
  for (size_t i = 0; i < flags; ++i) {
    own_.push_back({0, 0, Kind::Flag, static_cast<int8_t>(bytes[flagsAt + i])});
  }
  for (size_t i = 0; i < numbers; ++i) {
    own_.push_back({0, 0, Kind::Number, SignedAt(bytes, numbersAt + i * numberSize_, numberSize_)});
  }
  size_t namesAt = tableAt;
  for (size_t i = 0; i < strings; ++i) {
    const int offset = SignedAt(bytes, offsetsAt + 2 * i, 2);
    int value = -1;
    if (offset < kCancelled) return false;
    if (offset >= 0) {
      const size_t at = tableAt + static_cast<size_t>(offset);
      if (!TerminatedText(bytes, at, tableEnd)) return false;
      value = static_cast<int>(at);
      namesAt += std::strlen(bytes.data() + at) + 1;
    }
    own_.push_back({0, 0, Kind::String, value});
  }
  for (size_t i = 0; i < names; ++i) {
    const int offset = SignedAt(bytes, offsetsAt + 2 * (strings + i), 2);
    if (offset < 0) return false;
    const size_t at = namesAt + static_cast<size_t>(offset);
    if (!TerminatedText(bytes, at, tableEnd)) return false;
    own_[i].nameAt = at;
    own_[i].nameLength = std::strlen(bytes.data() + at);
  }
  return true;
}

const StandardTerminfoCap* TerminfoFile::FindStandard(std::string_view name,
                                                      TerminfoCapKind kind) const {
  const auto* cap = std::ranges::lower_bound(kStandardCaps, name, {}, &StandardTerminfoCap::name);
  return cap != std::end(kStandardCaps) && cap->name == name && cap->kind == kind ? cap : nullptr;
}

const TerminfoFile::OwnCap* TerminfoFile::FindOwn(std::string_view name,
                                                  TerminfoCapKind kind) const {
  for (const OwnCap& cap : own_) {
    if (cap.kind == kind && name == std::string_view(bytes_.data() + cap.nameAt, cap.nameLength)) {
      return &cap;
    }
  }
  return nullptr;
}

bool TerminfoFile::Flag(std::string_view name) const {
  if (!found_) return false;
  if (const StandardTerminfoCap* cap = FindStandard(name, Kind::Flag)) {
    return cap->index < flagCount_ && static_cast<int8_t>(bytes_[flagsAt_ + cap->index]) > 0;
  }
  const OwnCap* cap = FindOwn(name, Kind::Flag);
  return cap != nullptr && cap->value > 0;
}

int TerminfoFile::Number(std::string_view name) const {
  if (!found_) return -1;
  int value = -1;
  if (const StandardTerminfoCap* cap = FindStandard(name, Kind::Number)) {
    if (cap->index < numberCount_) {
      value = SignedAt(bytes_, numbersAt_ + cap->index * numberSize_, numberSize_);
    }
  } else if (const OwnCap* own = FindOwn(name, Kind::Number)) {
    value = own->value;
  }
  return value < 0 ? -1 : value;
}

const char* TerminfoFile::String(std::string_view name) const {
  if (!found_) return nullptr;
  if (const StandardTerminfoCap* cap = FindStandard(name, Kind::String)) {
    if (cap->index >= stringCount_) return nullptr;
    const int offset = SignedAt(bytes_, offsetsAt_ + 2 * cap->index, 2);
    return offset < 0 ? nullptr : bytes_.data() + tableAt_ + offset;
  }
  const OwnCap* cap = FindOwn(name, Kind::String);
  return cap == nullptr || cap->value < 0 ? nullptr : bytes_.data() + cap->value;
}

}  // namespace host
