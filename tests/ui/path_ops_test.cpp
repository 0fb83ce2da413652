/*
 * Checks the DOS path helpers in two groups. The first works on strings alone: splitting, joining,
 * extensions and cutting to the length of a path field. The second resolves paths and lists
 * directories against a real tree, built by a fixture that makes TEX\DOC the working directory.
 * Expected results there are put together from the tree's root in DOS spelling, and searches pass
 * their state from call to call in a DirectoryEntry.
 */
#include "ui/controls/path_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// A path buffer holding `text`.
struct Buffer {
  // The array is zeroed before the constructor's body runs and strncpy never reaches its last
  // byte, so even a text that is cut stays terminated.
  explicit Buffer(const std::string& text) { std::strncpy(bytes, text.c_str(), sizeof bytes - 1); }
  char bytes[host::kDosPathSize] = {};
};

// The result tells whether a separating backslash was removed. The one of a root stays, because
// "C:" without it would mean the drive's working directory. In the last case the second backslash
// is cut and the first is kept as the root.
TEST(PathOpsTest, SplitPath) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    bool cutBackslash;
  };
  const Case cases[] = {
      {"C:\\TEX\\A.TEX", "C:\\TEX", "A.TEX", true},
      {"C:\\A.TEX", "C:\\", "A.TEX", false},
      {"\\A.TEX", "\\", "A.TEX", false},
      {"C:A.TEX", "C:", "A.TEX", false},
      {"A.TEX", "", "A.TEX", false},
      {"C:\\TEX\\", "C:\\TEX", "", true},
      {"C:\\", "C:\\", "", false},
      {"C:", "C:", "", false},
      {"", "", "", false},
      {"TEX\\DOC\\*.TEX", "TEX\\DOC", "*.TEX", true},
      {"\\\\A", "\\", "A", true},
  };
  for (const Case& c : cases) {
    Buffer path(c.path);
    // Filled beforehand, so that an empty name has to be written and cannot just be left over.
    char name[host::kDosPathSize] = "garbage";
    EXPECT_EQ(SplitPath(path.bytes, name), c.cutBackslash) << c.path;
    EXPECT_STREQ(path.bytes, c.directory) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    Buffer again(c.path);
    // The name may be null when only the directory is wanted; the cut is the same.
    EXPECT_EQ(SplitPath(again.bytes, nullptr), c.cutBackslash) << c.path;
    EXPECT_STREQ(again.bytes, c.directory) << c.path;
  }
}

TEST(PathOpsTest, JoinAndExtensions) {
  struct Join {
    const char* directory;
    const char* name;
    const char* joined;
  };
  // A backslash is inserted only after a directory that is not empty and does not already end in a
  // colon or a backslash. An empty name still gets one, as in "TEX\".
  for (const Join& c : {Join{"C:", "X", "C:X"}, Join{"C:\\", "X", "C:\\X"}, Join{"", "X", "X"},
                        Join{"C:\\TEX", "A.TEX", "C:\\TEX\\A.TEX"}, Join{"TEX", "", "TEX\\"}}) {
    Buffer path(c.directory);
    JoinPath(path.bytes, c.name);
    EXPECT_STREQ(path.bytes, c.joined) << c.directory << " + " << c.name;
  }

  struct Extension {
    const char* path;
    bool has;
    const char* cut;        // the path after SplitExtension
    const char* extension;  // what SplitExtension gives
  };
  // Only a dot in the last component counts, and of several the last one: "A.B.C" gives "A.B" and
  // "C", while "TEX.D" as a directory gives nothing. "FILE." has an extension, though an empty
  // one; after the split only the missing dot sets it apart from "FILE".
  const Extension cases[] = {
      {"C:\\TEX.D\\FILE", false, "C:\\TEX.D\\FILE", ""},
      {"FILE.", true, "FILE", ""},
      {"C:\\TEX\\A.TEX", true, "C:\\TEX\\A", "TEX"},
      {"A.B.C", true, "A.B", "C"},
      {"C:A.TEX", true, "C:A", "TEX"},
      {"*.*", true, "*", "*"},
      {"C:\\TEX\\", false, "C:\\TEX\\", ""},
      {"", false, "", ""},
  };
  for (const Extension& c : cases) {
    EXPECT_EQ(HasExtension(c.path), c.has) << c.path;
    Buffer path(c.path);
    char extension[kExtensionSize] = "garbage";
    SplitExtension(path.bytes, extension);
    EXPECT_STREQ(path.bytes, c.cut) << c.path;
    EXPECT_STREQ(extension, c.extension) << c.path;
    Buffer without(c.path);
    SplitExtension(without.bytes, nullptr);
    EXPECT_STREQ(without.bytes, c.cut) << c.path;
  }

  Buffer report("REPORT");
  AddExtension(report.bytes, "TEX");
  EXPECT_STREQ(report.bytes, "REPORT.TEX");
  Buffer plain("REPORT");
  // A null extension adds the bare dot, which marks the name as having an empty extension.
  AddExtension(plain.bytes, nullptr);
  EXPECT_STREQ(plain.bytes, "REPORT.");
}

// A result holds at most 139 characters, and what goes beyond is dropped without notice. 137
// characters leave room for the backslash and the "X" of "XYZ"; 138 leave room for the dot alone.
TEST(PathOpsTest, ResultsStayWithinAPathField) {
  const std::string full(139, 'a');
  Buffer joined(full.substr(0, 137));
  JoinPath(joined.bytes, "XYZ");
  EXPECT_EQ(std::string(joined.bytes), full.substr(0, 137) + "\\X");
  Buffer extended(full.substr(0, 138));
  AddExtension(extended.bytes, "TEX");
  EXPECT_EQ(std::string(extended.bytes), full.substr(0, 138) + ".");
  Buffer full139(full);
  AddExtension(full139.bytes, nullptr);
  EXPECT_EQ(std::string(full139.bytes), full);

  // The extension is cut to its own limit of 255 characters, but the path still loses all 300
  // along with the dot.
  const std::string longExtension(300, 'e');
  char path[400];
  std::strcpy(path, ("x." + longExtension).c_str());
  char extension[kExtensionSize];
  SplitExtension(path, extension);
  EXPECT_STREQ(path, "x");
  EXPECT_EQ(std::string(extension), longExtension.substr(0, 255));
}

TEST(PathOpsTest, DriveCIsCurrentAndStays) {
  EXPECT_EQ(CurrentDriveLetter(), 'C');
  // C is the only drive, and selecting another has no effect and reports nothing. '@' is the
  // character just before 'A', so it lies right outside the range of letters.
  for (char letter : {'A', 'D', 'Z', 'c', '@'}) {
    SelectDrive(letter);
    EXPECT_EQ(CurrentDriveLetter(), 'C') << letter;
  }
  SelectDrive('C');
  EXPECT_EQ(CurrentDriveLetter(), 'C');
}

// The working directory TEX\DOC of a tree of its own, as in the examples of
// ResolvePath: TEX\DOC has the subdirectory Pics and some files.
class PathOpsDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PathOpsInit();
    scratch_.emplace("velkrum-path-ops", std::initializer_list<const char*>{});
    root_ = scratch_->Root();
    fs::create_directories(root_ / "TEX" / "DOC" / "Pics");
    // Relative paths resolve against this directory. It belongs to the whole process, so tests
    // that move it affect whatever runs next until it is set again.
    fs::current_path(root_ / "TEX" / "DOC");
  }
  void TearDown() override {
    PathOpsInit();
    scratch_.reset();
  }
  std::string dosRoot() const { return testsupport::DosName(root_); }
  // Takes a path relative to the root. The directories in it must exist, since opening a stream
  // creates none.
  void Touch(const fs::path& file) { std::ofstream(root_ / file).put('x'); }

  fs::path root_;

 private:
  // Optional, so that the tree is made in SetUp and removed in TearDown instead of living as long
  // as the fixture object.
  std::optional<testsupport::ScratchDirectory> scratch_;
};

TEST_F(PathOpsDirectoryTest, ResolvePathInterpretsBaseRelativeToPath) {
  const std::string doc = dosRoot() + "\\TEX\\DOC";
  const std::string mask = doc + "\\*.TEX";
  Touch("TEX/DOC/Report.tex");
  struct Case {
    std::string path;
    std::string base;
    std::string resolved;
  };
  // The base is read relative to the directory of the path. If it names a directory, the path's
  // mask is appended; otherwise its last part replaces the mask. So "PICS" gives Pics\*.TEX in the
  // spelling found on disk, while "REPORT.TEX" keeps the spelling given, although the file is
  // called Report.tex.
  const Case cases[] = {
      {mask, "..", dosRoot() + "\\TEX\\*.TEX"},
      {mask, "PICS", doc + "\\Pics\\*.TEX"},
      {mask, "REPORT", doc + "\\REPORT"},
      {mask, "REPORT.TEX", doc + "\\REPORT.TEX"},
      // A drive that does not exist: the working directory of the current one.
      {mask, "A:", doc + "\\*.TEX"},
      {mask, "c:", doc + "\\*.TEX"},
      {mask, "C:..", dosRoot() + "\\TEX\\*.TEX"},
      {mask, "..\\..\\TEX\\DOC\\PICS\\*.STY", doc + "\\Pics\\*.STY"},
      {mask, "NOWHERE\\*.STY", doc + "\\*.STY"},
      {mask, "\\", "C:\\*.TEX"},
      {mask, "C:\\", "C:\\*.TEX"},
      {mask, "", mask},
      {"*.TEX", "PICS", doc + "\\Pics\\*.TEX"},
      {dosRoot() + "\\TEX\\*.*", "DOC\\pics\\..", doc + "\\*.*"},
      {dosRoot() + "\\tex\\doc\\", "..", dosRoot() + "\\TEX\\"},
      // A directory of the path that does not exist is passed over.
      {dosRoot() + "\\GONE\\*.TEX", "PICS", doc + "\\Pics\\*.TEX"},
      {"A:\\X\\*.TEX", "", doc + "\\*.TEX"},
  };
  for (const Case& c : cases) {
    Buffer path(c.path);
    ResolvePath(path.bytes, c.base.c_str());
    EXPECT_EQ(std::string(path.bytes), c.resolved) << c.path << " with " << c.base;
    // Whatever directories are visited on the way, the working directory and the drive must be the
    // same afterwards.
    EXPECT_EQ(fs::current_path(), root_ / "TEX" / "DOC") << c.path << " with " << c.base;
    EXPECT_EQ(CurrentDriveLetter(), 'C');
  }
}

TEST_F(PathOpsDirectoryTest, ResolvePathKeepsPathWhenWorkingDirectoryIsTooLong) {
  // The longest name that still fits behind the root and a backslash within 139 characters. With a
  // root of 20 that is 118, so the directory of room + 1 makes a path of 140, one too many.
  const std::size_t room = 139 - dosRoot().size() - 1;
  const fs::path deep = root_ / std::string(room + 1, 'd');
  // The subdirectory exists, so the length of the working directory is what keeps the path from
  // being resolved.
  fs::create_directories(deep / "sub");
  fs::current_path(deep);
  Buffer path("C:\\X\\*.TEX");
  ResolvePath(path.bytes, "sub");
  EXPECT_STREQ(path.bytes, "C:\\X\\*.TEX");
  EXPECT_EQ(fs::current_path(), deep);
  // Reached only on the way: the read of the directory reached fails.
  fs::current_path(root_);
  Buffer fromRoot(dosRoot() + "\\*.TEX");
  ResolvePath(fromRoot.bytes, std::string(room + 1, 'd').c_str());
  EXPECT_EQ(std::string(fromRoot.bytes), dosRoot() + "\\*.TEX");
  // Giving up halfway must also lead back to the directory the call started from.
  EXPECT_EQ(fs::current_path(), root_);
}

TEST_F(PathOpsDirectoryTest, EntriesOfEachKind) {
  for (const char* file : {"TEX/DOC/b.tex", "TEX/DOC/A.TEX", "TEX/DOC/README", "TEX/DOC/notes.",
                           "TEX/DOC/.hidden.tex", "TEX/DOC/x.sty"}) {
    Touch(file);
  }
  fs::create_directories(root_ / "TEX" / "DOC" / "old.tex");
  fs::create_directories(root_ / "TEX" / "DOC" / ".git");

  // Collects a whole search and checks its end as well: the entry's name is then empty, also when
  // nothing matched at all, and asking again keeps returning false.
  auto all = [](const char* pattern, bool subdirectories) {
    std::vector<std::string> names;
    DirectoryEntry entry;
    for (bool found = FindFirstEntry(pattern, subdirectories, &entry); found;
         found = FindNextEntry(&entry)) {
      EXPECT_EQ(entry.kind, subdirectories ? kSubdirectoryEntries : kFileEntries);
      names.push_back(entry.name);
    }
    EXPECT_STREQ(entry.name, "");
    EXPECT_FALSE(FindNextEntry(&entry));
    // Directory order is up to the file system. The sort goes by character code, so capitals come
    // before small letters.
    std::sort(names.begin(), names.end());
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(all("*.TEX", false), (Names{"A.TEX", "b.tex"}));
  // A file without an extension is listed with a trailing dot, README as "README.", and names that
  // begin with a dot are left out. Matching ignores case, which is why "*.TEX" finds b.tex above.
  EXPECT_EQ(all("*.*", false), (Names{"A.TEX", "README.", "b.tex", "notes.", "x.sty"}));
  EXPECT_EQ(all("*.*", true), (Names{".", "..", "Pics", "old.tex"}));
  EXPECT_EQ(all("..\\*.*", true), (Names{".", "..", "DOC"}));
  EXPECT_EQ(all("*.TEX", true), (Names{"old.tex"}));
  EXPECT_EQ(all("NOWHERE\\*.*", false), Names{});

  // A new search ends the one before; the kind goes with the entry.
  DirectoryEntry entry;
  ASSERT_TRUE(FindFirstEntry("*.STY", false, &entry));
  // Reuses the entry while the "*.STY" search is still open; what follows belongs to the new
  // search alone.
  ASSERT_TRUE(FindFirstEntry("Pics", true, &entry));
  EXPECT_STREQ(entry.name, "Pics");
  EXPECT_FALSE(FindNextEntry(&entry));
}

// The limit of 139 characters includes the dot added to names without an extension. So 138 letters
// just fit as 139, and 139 letters do not; with ".tex" the border lies between 135 and 136.
TEST_F(PathOpsDirectoryTest, NamesTooLongForAnEntryArePassedOver) {
  Touch("TEX/DOC/" + std::string(139, 'n'));
  Touch("TEX/DOC/" + std::string(138, 'f'));
  Touch("TEX/DOC/" + std::string(135, 'e') + ".tex");
  Touch("TEX/DOC/" + std::string(136, 'g') + ".tex");
  std::vector<std::string> names;
  DirectoryEntry entry;
  for (bool found = FindFirstEntry("*.*", false, &entry); found; found = FindNextEntry(&entry)) {
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{std::string(135, 'e') + ".tex",
                                             std::string(138, 'f') + "."}));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(CopyPathTest, CutsToTheFieldsRoom) {
  char field[host::kDosPathSize];
  CopyPath(field, "C:\\TEX\\BOOK.TEX");
  EXPECT_STREQ(field, "C:\\TEX\\BOOK.TEX");
  const std::string longer(200, 'x');
  CopyPath(field, longer.c_str());
  // One byte of the field is kept for the terminator.
  EXPECT_EQ(std::string(field), std::string(host::kDosPathSize - 1, 'x'));
  // The field still holds the long text here, so an empty source has to overwrite it.
  CopyPath(field, "");
  EXPECT_STREQ(field, "");
}

}  // namespace
}  // namespace ui
