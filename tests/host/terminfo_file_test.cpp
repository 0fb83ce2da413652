/*
 * Tests the reading of compiled terminfo entries and the search for them on disk. EntryWriter
 * builds entries byte by byte, and the tests parse them whole, cut short and damaged. A further
 * test walks the installed database and compares each answer with libtinfo, reached through the
 * Reference functions. Those work on libtinfo's one current terminal, so ReferenceSetup must
 * succeed before the others are called, and ReferenceRelease comes last. The remaining tests cover
 * the order of directories and which file in them is accepted.
 */
#include "host/terminal/terminfo_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminfo_search.h"
#include "tests/support/scratch_directory.h"

namespace host {

// libtinfo's answers, defined at the end of the file after <term.h>.
int ReferenceSetup(const char* name, int fd);
void ReferenceRelease();
int ReferenceFlag(const char* name);
int ReferenceNumber(const char* name);
const char* ReferenceString(const char* name);
TerminfoEntry ReferenceEntry();

namespace {

namespace fs = std::filesystem;
using Kind = TerminfoCapKind;

// Writes a compiled entry. Capabilities not given are absent; a string
// given as nullopt, a number or flag given as -2, is cancelled.
struct EntryWriter {
  // Selects 4-byte instead of 2-byte numbers, and with them the other magic. Flags, counts and
  // offsets keep their size.
  bool wideNumbers = false;
  // These three maps are keyed by position in the standard order. Write() fills the gaps below the
  // highest key with absent values and stores nothing above it.
  std::map<int, int> flags;
  std::map<int, int> numbers;
  std::map<int, std::optional<std::string>> strings;
  // The entry's own capabilities have no fixed position, so they carry names. Vectors keep the
  // order given, which decides the order in the file.
  std::vector<std::pair<std::string, int>> ownFlags;
  std::vector<std::pair<std::string, int>> ownNumbers;
  std::vector<std::pair<std::string, std::optional<std::string>>> ownStrings;

  // Where the sections start in what Write() gave.
  struct Layout {
    // Byte positions, filled in by Write() and therefore meaningless before it has run. The last
    // two stay zero when the entry has no capabilities of its own.
    size_t offsetsAt = 0;
    size_t tableAt = 0;
    size_t standardEnd = 0;  // the end of the string table
    size_t ownAt = 0;        // the header of the entry's own capabilities
    size_t ownOffsetsAt = 0;
  };
  Layout layout;

  // Appends the sections in file order, since a reader finds each one only by adding up the sizes
  // of those before it. As a side effect it records the layout that the damage tests use to aim at
  // single fields.
  std::string Write() {
    std::string out;
    // Appends the low bytes of the value, lowest first. With two bytes 256 becomes 00 01, and the
    // markers -1 and -2 become FF FF and FE FF.
    auto put = [&](int value, size_t size) {
      for (size_t i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Numbers and offsets start at even positions, so a zero byte follows a section that ends at
    // an odd one.
    auto pad = [&] {
      if (out.size() % 2) out.push_back('\0');
    };
    const size_t numberSize = wideNumbers ? 4 : 2;
    const std::string names = "probe|a terminal made up for the test";
    // The stored count is the highest key plus one, because positions are implied by order: a
    // single string at index 10 needs eleven offsets.
    auto count = [](const auto& map) { return map.empty() ? 0 : map.rbegin()->first + 1; };
    std::string table;
    // An offset of -1 marks an absent string and -2 a cancelled one; neither takes up room in the
    // table.
    std::vector<int> offsets(count(strings), -1);
    for (const auto& [index, text] : strings) {
      if (!text) {
        offsets[index] = -2;
        continue;
      }
      offsets[index] = static_cast<int>(table.size());
      table += *text;
      table.push_back('\0');
    }
    put(wideNumbers ? 01036 : 0432, 2);
    // The stored size includes the terminating NUL.
    put(static_cast<int>(names.size() + 1), 2);
    put(count(flags), 2);
    put(count(numbers), 2);
    put(count(strings), 2);
    put(static_cast<int>(table.size()), 2);
    out += names;
    out.push_back('\0');
    for (int i = 0; i < count(flags); ++i) put(flags.contains(i) ? flags[i] : 0, 1);
    pad();
    // The contains() check matters here: indexing a missing key would insert 0, a real value,
    // where -1 for absent is meant.
    for (int i = 0; i < count(numbers); ++i) put(numbers.contains(i) ? numbers[i] : -1, numberSize);
    layout.offsetsAt = out.size();
    for (int offset : offsets) put(offset, 2);
    layout.tableAt = out.size();
    out += table;
    layout.standardEnd = out.size();
    // Without own capabilities the file ends with the string table, and no padding byte follows
    // it.
    if (ownFlags.empty() && ownNumbers.empty() && ownStrings.empty()) return out;

    pad();
    layout.ownAt = out.size();
    std::string values;
    std::string ownNames;
    std::vector<int> valueOffsets;
    // Name offsets count from the first name, not from the start of the table. A reader has to
    // work out where the values end before it can use them.
    std::vector<int> nameOffsets;
    auto name = [&](const std::string& text) {
      nameOffsets.push_back(static_cast<int>(ownNames.size()));
      ownNames += text;
      ownNames.push_back('\0');
    };
    // Names are stored for flags, then numbers, then strings, the same order as the values,
    // because only the position ties a name to its value.
    for (const auto& [n, value] : ownFlags) name(n);
    for (const auto& [n, value] : ownNumbers) name(n);
    int items = 0;
    for (const auto& [n, text] : ownStrings) {
      name(n);
      if (!text) {
        valueOffsets.push_back(-2);
        continue;
      }
      ++items;
      valueOffsets.push_back(static_cast<int>(values.size()));
      values += *text;
      values.push_back('\0');
    }
    // Counts the strings actually stored in the table. RichEntry has two string values that are
    // not cancelled and seven names, which makes 9.
    items += static_cast<int>(nameOffsets.size());
    put(static_cast<int>(ownFlags.size()), 2);
    put(static_cast<int>(ownNumbers.size()), 2);
    put(static_cast<int>(ownStrings.size()), 2);
    put(items, 2);
    put(static_cast<int>(values.size() + ownNames.size()), 2);
    for (const auto& [n, value] : ownFlags) put(value, 1);
    pad();
    for (const auto& [n, value] : ownNumbers) put(value, numberSize);
    layout.ownOffsetsAt = out.size();
    // Value offsets and name offsets form one run, so with three own strings the first name offset
    // lies 2 * 3 bytes into it.
    for (int offset : valueOffsets) put(offset, 2);
    for (int offset : nameOffsets) put(offset, 2);
    out += values;
    out += ownNames;
    return out;
  }
};

// Indices in the standard order.
constexpr int kXenl = 4, kGn = 6, kBce = 28, kColors = 13, kCup = 10, kEch = 37,
              kKf10 = 67, kKf60 = 265;

// Mixes set, unset, cancelled and missing capabilities, standard and own, so that one entry
// exercises each path of the reader. 256 needs both bytes of a short number, and 0x1000000 does
// not fit in one at all.
EntryWriter RichEntry(bool wideNumbers) {
  EntryWriter entry;
  entry.wideNumbers = wideNumbers;
  entry.flags = {{kXenl, 0}, {kGn, -2}, {kBce, 1}};
  entry.numbers = {{kColors, wideNumbers ? 0x1000000 : 256}};
  entry.strings = {{kCup, "\x1b[%i%p1%d;%p2%dH"}, {kEch, std::nullopt}, {kKf10, "\x1b[21~"},
                   {kKf60, "\x1b[24;3~"}};
  entry.ownFlags = {{"AX", 1}, {"XT", -2}};
  entry.ownNumbers = {{"U8", 1}, {"Co2", -2}};
  // A cancelled value first: the names then start after fewer values.
  entry.ownStrings = {{"Ms", std::nullopt}, {"kLFT5", "\x1b[1;5D"}, {"Se", "\x1b[2 q"}};
  return entry;
}

// Lets null take part in a string comparison, as a std::string must not be built from a null
// pointer.
std::string Text(const char* value) { return value ? value : "(absent)"; }

TEST(TerminfoFileTest, ReadsEveryKindOfCapabilityInBothNumberSizes) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "32-bit numbers" : "16-bit numbers");
    EntryWriter writer = RichEntry(wide);
    const TerminfoFile file = TerminfoFile::Parse(writer.Write());
    ASSERT_TRUE(file.found());
    EXPECT_TRUE(file.Flag("bce"));
    EXPECT_FALSE(file.Flag("xenl"));
    // A cancelled flag is stored as the byte 0xFE, which a plain test for non-zero would take for
    // set.
    EXPECT_FALSE(file.Flag("gn"));
    EXPECT_EQ(file.Number("colors"), wide ? 0x1000000 : 256);
    EXPECT_EQ(Text(file.String("cup")), "\x1b[%i%p1%d;%p2%dH");
    EXPECT_EQ(Text(file.String("kf10")), "\x1b[21~");
    EXPECT_EQ(Text(file.String("kf60")), "\x1b[24;3~");
    // ech was cancelled and ich was never given; callers see no difference between the two.
    EXPECT_EQ(file.String("ech"), nullptr);
    EXPECT_EQ(file.String("ich"), nullptr);
    EXPECT_TRUE(file.Flag("AX"));
    EXPECT_FALSE(file.Flag("XT"));
    EXPECT_EQ(file.Number("U8"), 1);
    EXPECT_EQ(file.Number("Co2"), -1);
    EXPECT_EQ(file.String("Ms"), nullptr);
    EXPECT_EQ(Text(file.String("kLFT5")), "\x1b[1;5D");
    EXPECT_EQ(Text(file.String("Se")), "\x1b[2 q");
    EXPECT_EQ(file.String("kRIT5"), nullptr);
    // A name asked for as another kind than its own is not that kind.
    EXPECT_EQ(file.Number("cup"), -1);
    EXPECT_EQ(file.String("colors"), nullptr);
    EXPECT_EQ(file.String("AX"), nullptr);
    EXPECT_FALSE(file.Flag("kLFT5"));
  }
}

TEST(TerminfoFileTest, CapabilitiesBeyondAShortEntryAreAbsent) {
  EntryWriter writer;
  // The entry stores eleven string offsets and no flags or numbers at all. Asking for kf60, index
  // 265, must therefore be answered from the count and not by reading on into the string table.
  writer.strings = {{kCup, "\x1b[H"}};
  const TerminfoFile file = TerminfoFile::Parse(writer.Write());
  ASSERT_TRUE(file.found());
  EXPECT_EQ(Text(file.String("cup")), "\x1b[H");
  EXPECT_FALSE(file.Flag("bce"));
  EXPECT_EQ(file.Number("colors"), -1);
  EXPECT_EQ(file.String("kf60"), nullptr);
  EXPECT_EQ(file.String("acsc"), nullptr);
}

// An entry that was not found must still be safe to ask. Each standard name is tried as all three
// kinds, whatever its own kind is.
void ExpectNothingFound(const TerminfoFile& file) {
  EXPECT_FALSE(file.found());
  for (const StandardTerminfoCap& cap : StandardTerminfoCaps()) {
    EXPECT_FALSE(file.Flag(cap.name));
    EXPECT_EQ(file.Number(cap.name), -1);
    EXPECT_EQ(file.String(cap.name), nullptr);
  }
  EXPECT_EQ(file.String("kLFT5"), nullptr);
  EXPECT_FALSE(file.Flag("AX"));
}

// Only the whole entry, or the entry cut right after its standard part,
// reads; every other cut is damage.
TEST(TerminfoFileTest, AnEntryCutAnywhereIsNotFound) {
  for (bool wide : {false, true}) {
    EntryWriter writer = RichEntry(wide);
    const std::string bytes = writer.Write();
    ASSERT_TRUE(TerminfoFile::Parse(bytes).found());
    for (size_t size = 0; size < bytes.size(); ++size) {
      SCOPED_TRACE("cut at " + std::to_string(size) + (wide ? ", 32-bit numbers" : ""));
      const TerminfoFile file = TerminfoFile::Parse(bytes.substr(0, size));
      // The second position exists because of padding. With 16-bit numbers the string table ends
      // at byte 671, so one zero byte follows and the own header starts at 672; a cut at either
      // place leaves a complete standard entry.
      const bool standardPart =
          size == writer.layout.standardEnd ||
          (size == writer.layout.standardEnd + 1 && size == writer.layout.ownAt);
      if (standardPart) {
        EXPECT_TRUE(file.found());
        EXPECT_EQ(Text(file.String("kf60")), "\x1b[24;3~");
        EXPECT_EQ(file.String("kLFT5"), nullptr);
      } else {
        ExpectNothingFound(file);
      }
    }
  }
}

TEST(TerminfoFileTest, DamagedEntriesAreNotFound) {
  using Layout = EntryWriter::Layout;
  // Overwrites one 16-bit field in the order put() writes it, low byte first.
  auto set16 = [](std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  struct Case {
    const char* damage;
    std::function<void(std::string&, const Layout&)> apply;
  };
  // Each case breaks one thing in an otherwise valid entry. Positions 0 to 10 are the six header
  // fields: magic, names size, flag count, number count, string count and table size. The own
  // value offset that is damaged is the second, since the first belongs to a cancelled string.
  const Case cases[] = {
      {"the magic of a screen dump", [&](std::string& b, const Layout&) { set16(b, 0, 0433); }},
      {"no magic at all", [&](std::string& b, const Layout&) { set16(b, 0, 0x7F45); }},
      {"names past the end", [&](std::string& b, const Layout&) { set16(b, 2, 0x7FFF); }},
      {"flags past the end", [&](std::string& b, const Layout&) { set16(b, 4, 0x7FFF); }},
      {"numbers past the end", [&](std::string& b, const Layout&) { set16(b, 6, 0x7FFF); }},
      {"a negative string count", [&](std::string& b, const Layout&) { set16(b, 8, -5); }},
      {"a string table past the end", [&](std::string& b, const Layout&) { set16(b, 10, 0x7FFF); }},
      {"a string at the table's end",
       [&](std::string& b, const Layout& l) {
         // Offsets must be smaller than the table size. This one equals it, so it points just past
         // the last terminator.
         set16(b, l.offsetsAt + 2 * kCup, static_cast<int>(l.standardEnd - l.tableAt));
       }},
      {"a string offset below cancelled",
       [&](std::string& b, const Layout& l) { set16(b, l.offsetsAt + 2 * kCup, -3); }},
      {"a string without its terminator",
       [&](std::string& b, const Layout& l) { b[l.standardEnd - 1] = 'x'; }},
      {"negative own counts", [&](std::string& b, const Layout& l) { set16(b, l.ownAt, -1); }},
      {"an own table past the end",
       [&](std::string& b, const Layout& l) { set16(b, l.ownAt + 8, 0x7FFF); }},
      {"an own value offset past the table",
       [&](std::string& b, const Layout& l) { set16(b, l.ownOffsetsAt + 2, 0x7000); }},
      {"an own name offset past the table",
       [&](std::string& b, const Layout& l) { set16(b, l.ownOffsetsAt + 2 * 3, 0x7000); }},
      {"an own name marked absent",
       [&](std::string& b, const Layout& l) { set16(b, l.ownOffsetsAt + 2 * 3, -1); }},
      {"an own name without its terminator", [&](std::string& b, const Layout&) { b.back() = 'x'; }},
      {"bytes after the own capabilities", [&](std::string& b, const Layout&) { b += "xy"; }},
  };
  for (bool wide : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.damage) + (wide ? ", 32-bit numbers" : ""));
      // A fresh entry for each case keeps damage from adding up. Write() has to run before the
      // layout is passed on.
      EntryWriter writer = RichEntry(wide);
      std::string bytes = writer.Write();
      c.apply(bytes, writer.layout);
      ExpectNothingFound(TerminfoFile::Parse(bytes));
    }
  }
}

// A file that cannot be opened gives an empty string, which does not parse as an entry.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares field by field, so that a failure names the field that differs.
void ExpectSameEntry(const TerminfoEntry& ours, const TerminfoEntry& reference) {
  EXPECT_EQ(ours.found, reference.found);
  EXPECT_EQ(ours.colours, reference.colours);
  EXPECT_EQ(ours.acsc, reference.acsc);
  EXPECT_EQ(ours.acsSwitch, reference.acsSwitch);
  EXPECT_EQ(ours.acsOff, reference.acsOff);
  EXPECT_EQ(ours.keypadOn, reference.keypadOn);
  EXPECT_EQ(ours.keypadOff, reference.keypadOff);
  EXPECT_EQ(ours.backColourErase, reference.backColourErase);
  EXPECT_EQ(ours.eraseCharacters, reference.eraseCharacters);
  EXPECT_EQ(ours.insertCharacters, reference.insertCharacters);
  EXPECT_EQ(ours.deleteCharacters, reference.deleteCharacters);
  EXPECT_EQ(ours.insertDeleteLines, reference.insertDeleteLines);
  EXPECT_EQ(ours.deferredWrap, reference.deferredWrap);
  EXPECT_EQ(ours.cursorAddressing, reference.cursorAddressing);
  EXPECT_EQ(ours.keys, reference.keys);
}

// Every entry of the system's database, read by us and by libtinfo, gives
// the same answers: capability by capability, and as a TerminfoEntry.
TEST(TerminfoFileTest, AgreesWithLibtinfoOnEveryInstalledEntry) {
  testsupport::ScratchDirectory scratch("velkrum-terminfo", {"TERM", "TERMINFO", "TERMINFO_DIRS", "HOME"});
  // Keeps entries in the user's own ~/.terminfo, or in TERMINFO_DIRS, from standing in for the
  // installed ones.
  setenv("HOME", scratch.Root().c_str(), 1);
  unsetenv("TERMINFO_DIRS");
  const int devNull = ::open("/dev/null", O_RDWR);
  ASSERT_GE(devNull, 0);
  // Names the entries define themselves, beside the ones TerminfoKeys asks for.
  const char* ownFlags[] = {"AX", "XT", "Tc", "RGB"};
  const char* ownNumbers[] = {"U8", "RGB"};
  const char* ownStrings[] = {"Ms", "Se", "Ss", "kUP5", "kDN5", "E3", "Smulx", "XM", "Sync"};
  size_t entries = 0;
  bool wideNumberSeen = false;
  bool ownCapsSeen = false;
  for (const char* database : {"/lib/terminfo", "/usr/share/terminfo"}) {
    // With an error code a missing directory yields an empty walk instead of an exception. The
    // count at the end catches the case that neither database exists.
    std::error_code error;
    for (const auto& file : fs::recursive_directory_iterator(database, error)) {
      // Symbolic links are followed, so an alias is checked under its own name as well.
      if (!file.is_regular_file()) continue;
      const std::string name = file.path().filename().string();
      SCOPED_TRACE(file.path().string());
      ++entries;
      const TerminfoFile ours = TerminfoFile::Parse(ReadFile(file.path()));
      EXPECT_TRUE(ours.found());
      // Both variables must be set before either side reads: TERMINFO points the search at the
      // database being walked, and TERM names the entry for ReadTerminfo.
      setenv("TERMINFO", database, 1);
      setenv("TERM", name.c_str(), 1);
      const int status = ReferenceSetup(name.c_str(), devNull);
      const TerminfoEntry ourEntry = ReadTerminfo();
      EXPECT_EQ(ourEntry.found, status == 1);
      // Any other status means that libtinfo loaded no entry, so there is nothing to compare or to
      // release.
      if (status != 1) continue;
      ExpectSameEntry(ourEntry, ReferenceEntry());
      for (const StandardTerminfoCap& cap : StandardTerminfoCaps()) {
        SCOPED_TRACE(std::string(cap.name));
        switch (cap.kind) {
          // tigetflag gives -1 for a name that is no flag, hence the comparison with zero. Here
          // and below data() is passed as a C string, so the names in the table must be
          // NUL-terminated.
          case Kind::Flag: EXPECT_EQ(ours.Flag(cap.name), ReferenceFlag(cap.name.data()) > 0); break;
          case Kind::Number: EXPECT_EQ(ours.Number(cap.name), ReferenceNumber(cap.name.data())); break;
          case Kind::String:
            EXPECT_EQ(Text(ours.String(cap.name)), Text(ReferenceString(cap.name.data())));
            break;
        }
      }
      for (const char* cap : ownFlags) EXPECT_EQ(ours.Flag(cap), ReferenceFlag(cap) > 0) << cap;
      for (const char* cap : ownNumbers) {
        // libtinfo answers -2 for a name that is not a number of the entry.
        EXPECT_EQ(ours.Number(cap), std::max(ReferenceNumber(cap), -1)) << cap;
      }
      for (const char* cap : ownStrings) {
        const char* reference = ReferenceString(cap);
        // tigetstr answers with the pointer value -1 for a name that is no string capability. It
        // has to become null before Text() would read from it.
        if (reference == reinterpret_cast<const char*>(-1)) reference = nullptr;
        EXPECT_EQ(Text(ours.String(cap)), Text(reference)) << cap;
      }
      // A value above 0x7FFF does not fit in a signed 16-bit number, so it proves that the wide
      // format was read.
      wideNumberSeen |= ours.Number("colors") > 0x7FFF;
      ownCapsSeen |= ours.String("kLFT5") != nullptr;
      // Comes after the last comparison, since the strings libtinfo returned belong to the
      // terminal freed here.
      ReferenceRelease();
    }
  }
  ::close(devNull);
  // These checks keep the test from passing merely because the installed entries exercised too
  // little.
  EXPECT_GT(entries, 0u);
  EXPECT_TRUE(wideNumberSeen) << "no entry with 32-bit numbers was installed";
  EXPECT_TRUE(ownCapsSeen) << "no entry with capabilities of its own was installed";
}

using Environment = std::map<std::string, std::string>;
// Keeps a reference to the map, which must live as long as the lookup and the pointers it returns.
EnvironmentLookup LookupIn(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  };
}

TEST(TerminfoSearchTest, DirectoriesComeInTheOrderOfNcurses) {
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
  auto then = [&](std::vector<std::string> first) {
    first.insert(first.end(), system.begin(), system.end());
    return first;
  };
  // TERMINFO comes first, then .terminfo under HOME, then TERMINFO_DIRS, then the system's
  // directories. An empty item in the list stands for /etc/terminfo: "/a::/b:" splits into /a,
  // empty, /b, empty. A TERMINFO_DIRS that is set but empty is one such item, and repeated
  // directories are kept.
  const struct {
    Environment environment;
    std::vector<std::string> directories;
  } cases[] = {
      {{}, system},
      {{{"TERMINFO", ""}, {"HOME", ""}}, system},
      {{{"TERMINFO", "/t"}, {"HOME", "/h"}}, then({"/t", "/h/.terminfo"})},
      {{{"HOME", "/h"}, {"TERMINFO_DIRS", "/a::/b:"}},
       then({"/h/.terminfo", "/a", "/etc/terminfo", "/b", "/etc/terminfo"})},
      {{{"TERMINFO_DIRS", ""}}, then({"/etc/terminfo"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminfoDirectories(LookupIn(c.environment)), c.directories);
  }
}

class TerminfoLookupTest : public ::testing::Test {
 protected:
  // The members are initialised in this order and build on each other: the root comes from the
  // scratch directory, the variables from the root.
  testsupport::ScratchDirectory scratch_{"velkrum-terminfo-search", {}};
  const fs::path root_ = scratch_.Root();
  Environment environment_ = {{"TERMINFO", (root_ / "t").string()},
                              {"HOME", (root_ / "h").string()},
                              {"TERMINFO_DIRS", (root_ / "d1").string() + ":" + (root_ / "d2").string()}};

  // An entry telling its place by its number of colours.
  static std::string Marked(int colours) {
    EntryWriter writer;
    writer.numbers = {{kColors, colours}};
    return writer.Write();
  }
  void Put(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of its statement, so the bytes are in the file before
    // a lookup follows.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  int Found(const char* name) {
    const TerminfoFile file = FindTerminfo(name, LookupIn(environment_));
    return file.found() ? file.Number("colors") : 0;
  }
};

TEST_F(TerminfoLookupTest, TheFirstEntryThatReadsWins) {
  const char* name = "probe-term";
  // A directory is searched under the first letter and under its hexadecimal code, 70 for "p". The
  // damaged file is passed over for the one beside it, and each removal then uncovers the next
  // place in the order.
  Put(root_ / "t/p/probe-term", "damaged");
  Put(root_ / "t/70/probe-term", Marked(1));
  Put(root_ / "h/.terminfo/p/probe-term", Marked(2));
  Put(root_ / "d1/p/probe-term", Marked(3));
  Put(root_ / "d2/70/probe-term", Marked(4));
  EXPECT_EQ(Found(name), 1);
  fs::remove(root_ / "t/70/probe-term");
  EXPECT_EQ(Found(name), 2);
  fs::remove(root_ / "h/.terminfo/p/probe-term");
  EXPECT_EQ(Found(name), 3);
  fs::remove(root_ / "d1/p/probe-term");
  EXPECT_EQ(Found(name), 4);
  fs::remove(root_ / "d2/70/probe-term");
  EXPECT_EQ(Found(name), 0);
}

TEST_F(TerminfoLookupTest, NamesLeadingElsewhereAreRefused) {
  // Each would reach an entry if its name were made into a path.
  Put(root_ / "t/.probe", Marked(1));
  Put(root_ / "t/q/q/probe", Marked(2));
  Put(root_ / "t/e/x", Marked(3));
  // The path t/e/e/../x resolves only if t/e/e exists. Without this directory "e/../x" would fail
  // for lack of a path and not because the name is refused.
  fs::create_directories(root_ / "t/e/e");
  for (const char* name : {".probe", "q/probe", "e/../x", "", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SafeTerminalName(name));
    EXPECT_EQ(Found(name), 0);
  }
  // The bare name is acceptable, but the entry made above lies under "e" and not under "x". Once
  // one is in the right place it is found.
  EXPECT_EQ(Found("x"), 0);
  Put(root_ / "t/x/x", Marked(5));
  EXPECT_EQ(Found("x"), 5);
}

TEST_F(TerminfoLookupTest, AFifoInPlaceOfAnEntryIsPassedOver) {
  fs::create_directories(root_ / "t/p");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here. A
  // lookup that simply opened the file would hang the test.
  ASSERT_EQ(mkfifo((root_ / "t/p/probe-term").c_str(), 0600), 0);
  Put(root_ / "d1/p/probe-term", Marked(3));
  EXPECT_EQ(Found("probe-term"), 3);
}

}  // namespace
}  // namespace host

// <term.h> defines many short lower-case macros; it comes last so that
// nothing above can collide with them.
#include <term.h>

namespace host {

int ReferenceSetup(const char* name, int fd) {
  int status = 0;
  // Given a place for the status, setupterm reports failure there; with a null pointer it would
  // print a message and end the process. The status is 1 when the entry was found.
  setupterm(name, fd, &status);
  return status;
}

// Strings obtained from ReferenceString must not be used after this call.
void ReferenceRelease() { del_curterm(cur_term); }

int ReferenceFlag(const char* name) { return tigetflag(name); }
int ReferenceNumber(const char* name) { return tigetnum(name); }
const char* ReferenceString(const char* name) { return tigetstr(name); }

namespace {

// Folds both ways of having no string, null and the pointer value -1, into null. That makes it fit
// as the lookup for TerminfoKeys.
const char* StringOrNull(const char* name) {
  const char* value = tigetstr(name);
  return value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

// Returns a copy, which stays valid after the terminal is released. Absent and empty come out the
// same.
std::string StringCap(const char* name) {
  const char* value = StringOrNull(name);
  return value ? value : "";
}

}  // namespace

// The entry as it was read through libtinfo, field by field.
TerminfoEntry ReferenceEntry() {
  TerminfoEntry entry;
  // Set without asking, so the function may only be called after ReferenceSetup returned 1.
  entry.found = true;
  entry.colours = tigetnum("colors");
  entry.acsc = StringCap("acsc");
  entry.acsOff = StringCap("rmacs");
  // Switching counts only if there is also a way back; acsOff must already be filled in here.
  entry.acsSwitch = !StringCap("smacs").empty() && !entry.acsOff.empty();
  entry.keypadOn = StringCap("smkx");
  entry.keypadOff = StringCap("rmkx");
  // The keystrokes are no independent reference: TerminfoKeys maps them, and libtinfo supplies
  // only the strings.
  entry.keys = TerminfoKeys(StringOrNull);
  entry.backColourErase = tigetflag("bce") > 0;
  entry.eraseCharacters = !StringCap("ech").empty();
  // Either form of the capability is enough to insert, and likewise to delete. Lines differ: they
  // need inserting and deleting together.
  entry.insertCharacters = !StringCap("ich").empty() || !StringCap("ich1").empty();
  entry.deleteCharacters = !StringCap("dch").empty() || !StringCap("dch1").empty();
  entry.insertDeleteLines = !StringCap("il1").empty() && !StringCap("dl1").empty();
  entry.deferredWrap = tigetflag("xenl") > 0;
  entry.cursorAddressing = !StringCap("cup").empty();
  return entry;
}

}  // namespace host
