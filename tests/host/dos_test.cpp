#include "host/dos.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace host {
namespace {

using testsupport::DosName;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace fs = std::filesystem;

// Reads from the current position to the end and leaves closing to the caller. The character stays
// an int until it has been compared with EOF, so a byte 0xFF in the file does not end the loop
// early.
std::string ReadStream(std::FILE* file) {
  std::string bytes;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes += static_cast<char>(c);
  return bytes;
}

// The DOS form of a host path, built independently of the code under test.

// Every test runs in a directory of its own (ctest runs tests in parallel)
// and gets the working directory and the variables it touches back.
class DosTest : public ::testing::Test {
 protected:
  // Derived fixtures call this first, because their own set-up builds on root_.
  void SetUp() override {
    DosInit();
    // The list names the variables that tests in this file set or unset. A test that changes
    // another one has to add it here, or the change outlives the test.
    scratch_.emplace("velkrum-dos",
                     std::initializer_list<const char*>{"PATH", "TMP", "TEMP", "SHELL", "COMSPEC",
                                                        "VELKRUM_OTHER"});
    root_ = scratch_->Root();
  }
  // Ends the scratch directory here, at a fixed point after the test body, and not when the
  // fixture object is destroyed.
  void TearDown() override { scratch_.reset(); }

  // Host path of the scratch directory, valid from SetUp on. Several tests compare it with the
  // result of current_path or canonical, which hold no symbolic links, so it must hold none
  // either.
  fs::path root_;

 private:
  // Optional because the directory is made in SetUp, after DosInit, and not when the fixture is
  // constructed.
  std::optional<testsupport::ScratchDirectory> scratch_;
};

// Two of the files differ in case alone, so the test needs a host file system that tells case
// apart. The contents of a file are its own name, and so the text read back shows which one was
// opened.
TEST_F(DosTest, DosPathsOpenHostFilesWithoutRegardToCase) {
  fs::create_directories(root_ / "Sub");
  WriteFile(root_ / "Sub" / "Report.Tex", "Report.Tex");
  WriteFile(root_ / "Sub" / "report.tex", "report.tex");
  WriteFile(root_ / "Sub" / "notes.txt", "notes.txt");
  // The target is relative to the directory that holds the link, so Link leads to the Sub beside
  // it.
  fs::create_directory_symlink("Sub", root_ / "Link");
  const std::string dosRoot = DosName(root_);
  struct Case {
    std::string dosPath;
    const char* opens;  // the contents of the file opened; null: none
  };
  // For REPORT.TEX neither file matches exactly, and Report.Tex wins because 'R' (0x52) sorts
  // before 'r' (0x72). "c:Sub" has no separator after the colon and starts from the working
  // directory. A path that goes on below a plain file, names another drive or has no file name
  // opens nothing.
  const Case cases[] = {
      {"SUB\\NOTES.TXT", "notes.txt"},
      {"sub/notes.txt", "notes.txt"},
      {"c:Sub\\Notes.Txt", "notes.txt"},
      {dosRoot + "\\SUB\\notes.TXT", "notes.txt"},
      {root_.string() + "/sub//NOTES.txt", "notes.txt"},
      {"C:" + root_.string() + "/Sub\\notes.txt", "notes.txt"},
      {".\\sub\\..\\Sub\\notes.txt", "notes.txt"},
      // An exact match wins; of two inexact ones, the smaller name.
      {"Sub\\report.tex", "report.tex"},
      {"Sub\\Report.Tex", "Report.Tex"},
      {"Sub\\REPORT.TEX", "Report.Tex"},
      {"SUB\\REPORT.TEX", "Report.Tex"},
      {"LINK\\..\\Sub\\NOTES.TXT", "notes.txt"},
      {"link\\Report.Tex", "Report.Tex"},
      {"Sub\\notes.txt\\NOTES.TXT", nullptr},
      {"D:\\SUB\\NOTES.TXT", nullptr},
      {"a:notes.txt", nullptr},
      {"Sub\\MISSING.TXT", nullptr},
      {"", nullptr},
      {"C:", nullptr},
  };
  for (const Case& c : cases) {
    std::FILE* file = DosOpen(c.dosPath.c_str(), "rb");
    // Compares success with expectation before the contents are read, so a row that should fail is
    // done after this check.
    EXPECT_EQ(file != nullptr, c.opens != nullptr) << c.dosPath;
    if (file == nullptr) continue;
    EXPECT_EQ(ReadStream(file), c.opens) << c.dosPath;
    std::fclose(file);
  }
}

// The directory part is matched without regard to case, while a last part that matches nothing
// keeps the spelling it was given.
TEST_F(DosTest, NewFileGetsTheNameAsGivenInTheMatchedDirectory) {
  fs::create_directories(root_ / "Sub");
  std::FILE* created = DosOpen("SUB\\New.Txt", "wb");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  EXPECT_TRUE(fs::exists(root_ / "Sub" / "New.Txt"));
  // One entry in root_ means that the file went into the existing Sub and no second directory SUB
  // was made.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

// Drives count from 0 for A, so C is 2.
TEST_F(DosTest, DriveCIsTheOnlyDriveAndItsDirectoryTheWorkingDirectory) {
  fs::create_directories(root_ / "Paper" / "Pics");
  EXPECT_EQ(DosCurrentDrive(), 2);
  // Covers the neighbours of C, the last letter (25 is Z) and numbers beyond the alphabet.
  // Selecting one of them has no effect and reports nothing.
  for (uint8_t drive : {0, 1, 3, 25, 26, 255}) {
    DosSelectDrive(drive);
    EXPECT_EQ(DosCurrentDrive(), 2) << int{drive};
  }
  char directory[kDosPathSize];
  ASSERT_TRUE(DosGetCurrentDirectory(directory));
  EXPECT_EQ(std::string(directory), DosName(root_));

  struct Case {
    const char* change;
    bool changes;
    fs::path after;
  };
  // The rows build on each other: a change starts where the row before it ended, and a refused one
  // must leave the directory alone. "C:paper\\PICS" works because "..\\.." has just led back to
  // root_. Reordering the rows changes what they mean.
  const Case cases[] = {
      {"PAPER", true, root_ / "Paper"},
      {"pics", true, root_ / "Paper" / "Pics"},
      {"..\\..", true, root_},
      {"C:paper\\PICS", true, root_ / "Paper" / "Pics"},
      {"A:\\", false, root_ / "Paper" / "Pics"},
      {"", false, root_ / "Paper" / "Pics"},
      {"NOWHERE", false, root_ / "Paper" / "Pics"},
      {"C:\\", true, "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosChangeDirectory(c.change), c.changes) << c.change;
    EXPECT_EQ(fs::current_path(), c.after) << c.change;
  }
  // The last row left the process in the host's root, whose DOS form is the drive with a single
  // backslash.
  ASSERT_TRUE(DosGetCurrentDirectory(directory));
  EXPECT_STREQ(directory, "C:\\");
}

TEST_F(DosTest, WorkingDirectoryLongerThanAPathFieldCannotBeRead) {
  // The DOS form is "C:" and the host path; make it 139 and then 140 long.
  const size_t room = 139 - DosName(root_).size() - 1;
  // The 1 subtracted above is the separator. With a DOS root name of 30 characters room is 108,
  // and 30 + 1 + 108 = 139; the second directory's name is one longer and gives 140. More than 1
  // must be left to form a usable name.
  ASSERT_GT(room, 1u);
  const fs::path fits = root_ / std::string(room, 'a');
  const fs::path tooLong = root_ / std::string(room + 1, 'b');
  fs::create_directories(fits);
  fs::create_directories(tooLong);
  char directory[kDosPathSize];
  fs::current_path(fits);
  ASSERT_TRUE(DosGetCurrentDirectory(directory));
  // Checks the arithmetic above as well: the path that fits has exactly the longest length that
  // can be read.
  EXPECT_EQ(std::string(directory).size(), 139u);
  fs::current_path(tooLong);
  EXPECT_FALSE(DosGetCurrentDirectory(directory));
}

// A directory of names to search through.
class DosSearchTest : public DosTest {
 protected:
  // Creates one entry for each kind the searches tell apart: plain files with varied extensions,
  // hidden names, directories, links to a file, to a directory and to nothing, and a fifo.
  void SetUp() override {
    DosTest::SetUp();
    fs::create_directories(root_ / "dir");
    // The expected lists of the tests below spell out these names, so an entry added here has to
    // be added to the lists whose masks match it.
    for (const char* name : {"a.tex", "B.TEX", "c.tx", "readme", "x.c", "y.cc", "z.cpp",
                             "arch.tar.gz", ".hidden", "locked.tex"}) {
      WriteFile(root_ / "dir" / name, name);
    }
    fs::create_directories(root_ / "dir" / "Sub.d");
    fs::create_directories(root_ / "dir" / ".git");
    // Comes after the file was written, since an ordinary user could not write to it any more.
    fs::permissions(root_ / "dir" / "locked.tex", fs::perms::owner_read);
    fs::create_symlink("a.tex", root_ / "dir" / "link.tex");
    // Nothing called "gone" exists, so this link dangles. Searches treat it as a system entry,
    // like the fifo.
    fs::create_symlink("gone", root_ / "dir" / "dead.tex");
    fs::create_directory_symlink("Sub.d", root_ / "dir" / "sublink");
    ASSERT_EQ(mkfifo((root_ / "dir" / "fifo").c_str(), 0600), 0);
  }

  // Every name the search finds, sorted.
  static std::vector<std::string> Found(const std::string& pattern, uint8_t attributes) {
    // Collects the names through a record of its own, so that one call does not depend on another.
    std::vector<std::string> names;
    DosFindRecord record;
    // DosFindFirst already delivers the first entry, so the name is taken before DosFindNext is
    // called.
    for (bool found = DosFindFirst(pattern.c_str(), attributes, &record); found;
         found = DosFindNext(&record)) {
      names.push_back(record.name);
    }
    // A search that runs to its end must clear the record by itself, which is why no DosFindClose
    // follows here.
    EXPECT_EQ(record.directory, nullptr) << "the search ended";
    // The host returns entries in no fixed order. Sorting goes by byte value, so '.' comes before
    // capitals and capitals before small letters; expected lists must be written in that order.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A name is split at its last dot: arch.tar.gz is "arch.tar" with the extension "gz", so "*.GZ"
// and "*.TAR.GZ" find it but "ARCH.*" does not. A mask without a dot asks for an empty extension,
// which is why "*" finds readme and not a.tex.
TEST_F(DosSearchTest, MasksMatchNameAndExtensionWithoutRegardToCase) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    uint8_t attributes;
    Names names;
  };
  // Read-only is left out because it does not restrict a search: locked.tex turns up with
  // attributes 0.
  const uint8_t all = kDosDirectory | kDosHidden | kDosSystem;
  // Attributes widen a search. Plain files are found with 0, while directories, hidden and system
  // entries need their bit, and .git needs two. A '?' at the end of an extension may stand for
  // nothing: "*.C?" finds x.c and y.cc but not z.cpp. For "*.*" the dot is no condition, so readme
  // is found too.
  const Case cases[] = {
      {"DIR\\*.TEX", 0, {"B.TEX", "a.tex", "link.tex", "locked.tex"}},
      {"dir/*.tex", kDosSystem, {"B.TEX", "a.tex", "dead.tex", "link.tex", "locked.tex"}},
      {"dir\\*.*",
       0,
       {"B.TEX", "a.tex", "arch.tar.gz", "c.tx", "link.tex", "locked.tex", "readme", "x.c", "y.cc",
        "z.cpp"}},
      {"dir\\*", 0, {"readme"}},
      {"dir\\*.", 0, {"readme"}},
      {"dir\\*.C?", 0, {"x.c", "y.cc"}},
      {"dir\\*.C*", 0, {"x.c", "y.cc", "z.cpp"}},
      {"dir\\?.TEX", 0, {"B.TEX", "a.tex"}},
      {"dir\\?.T?", 0, {"c.tx"}},
      {"dir\\*.GZ", 0, {"arch.tar.gz"}},
      {"dir\\ARCH.*", 0, {}},
      {"dir\\*.TAR.GZ", 0, {"arch.tar.gz"}},
      {"dir\\*E*.*", 0, {"locked.tex", "readme"}},
      {"dir\\README", 0, {"readme"}},
      {"dir\\README.", 0, {"readme"}},
      {"dir\\*.D", 0, {}},
      {"dir\\*.D", kDosDirectory, {"Sub.d"}},
      {"dir\\S*", kDosDirectory, {"sublink"}},
      {"dir\\*", kDosDirectory, {".", "..", "readme", "sublink"}},
      {"dir\\.*", all, {".git", ".hidden"}},
      {"dir\\..", all, {".."}},
      {"dir\\*.*",
       all,
       {".", "..", ".git", ".hidden", "B.TEX", "Sub.d", "a.tex", "arch.tar.gz", "c.tx", "dead.tex",
        "fifo", "link.tex", "locked.tex", "readme", "sublink", "x.c", "y.cc", "z.cpp"}},
      {"C:dir\\*.CPP", 0, {"z.cpp"}},
      {"dir\\", all, {}},
      {"nowhere\\*.*", all, {}},
      {"A:\\*.*", all, {}},
  };
  for (const Case& c : cases) {
    // The attributes are converted to int because a uint8_t would be printed as a character.
    EXPECT_EQ(Found(c.pattern, c.attributes), c.names) << c.pattern << " " << int{c.attributes};
  }
}

TEST_F(DosSearchTest, EntriesCarryTheirAttributes) {
  // The superuser can write every file, so none is read-only for it.
  const uint8_t readOnly = geteuid() == 0 ? 0 : kDosReadOnly;
  struct Case {
    const char* name;
    uint8_t attributes;
  };
  // A leading dot makes an entry hidden, except for "." and "..". A link has the attributes of its
  // target, and one without a target counts as a system entry.
  const Case cases[] = {
      {"a.tex", 0},
      {"locked.tex", readOnly},
      {"link.tex", 0},
      {"dead.tex", kDosSystem},
      {"fifo", kDosSystem},
      {"Sub.d", kDosDirectory},
      {"sublink", kDosDirectory},
      {".git", kDosDirectory | kDosHidden},
      {".hidden", kDosHidden},
      {".", kDosDirectory},
      {"..", kDosDirectory},
  };
  const uint8_t all = kDosReadOnly | kDosDirectory | kDosHidden | kDosSystem;
  for (const Case& c : cases) {
    DosFindRecord record;
    // Without wildcards the name is a mask that matches just itself, so the first result must be
    // the entry meant.
    const std::string pattern = std::string("dir\\") + c.name;
    ASSERT_TRUE(DosFindFirst(pattern.c_str(), all, &record)) << c.name;
    EXPECT_STREQ(record.name, c.name);
    EXPECT_EQ(int{record.attributes}, int{c.attributes}) << c.name;
    // The search was not run to its end, so it has to be closed before the record goes out of
    // scope.
    DosFindClose(&record);
    // No row expects 0xFF, so a call that reports success without storing anything shows up.
    uint8_t attributes = 0xFF;
    // Asking for one path must give the same answer as finding the entry in a search.
    ASSERT_TRUE(DosGetAttributes(pattern.c_str(), &attributes)) << c.name;
    EXPECT_EQ(int{attributes}, int{c.attributes}) << c.name;
  }
  uint8_t attributes = 0;
  EXPECT_FALSE(DosGetAttributes("dir\\missing", &attributes));
  // The root has no entry of its own to be found by, yet it counts as a directory.
  EXPECT_TRUE(DosGetAttributes("C:\\", &attributes));
  EXPECT_EQ(int{attributes}, int{kDosDirectory});
}

// The directory read gives each entry's type: a listing looks at no file
// itself where that type settles what it reports, so what it hands out
// stands as the read found it (a link, whose type is its target's, is
// looked at).
TEST_F(DosSearchTest, EntriesAreListedAsTheDirectoryReadFoundThem) {
  DosFindRecord record;
  ASSERT_TRUE(DosFindFirst("dir\\*.*", kDosDirectory | kDosHidden | kDosSystem, &record));
  // The first entry is in the record already and would be lost if the loop below started the list.
  std::vector<std::string> names = {record.name};
  // The search is under way when these are removed, so a listing that looked at them again would
  // lose them.
  for (const char* gone : {"a.tex", "B.TEX", "c.tx", "readme", "x.c", "y.cc", "z.cpp",
                           "arch.tar.gz", ".hidden", "locked.tex", "link.tex", "fifo"}) {
    fs::remove(root_ / "dir" / gone);
  }
  // With Sub.d gone sublink leads nowhere. The search asks for directories and system entries
  // alike, so the link is listed either way.
  fs::remove(root_ / "dir" / "Sub.d");
  while (DosFindNext(&record)) names.push_back(record.name);
  std::sort(names.begin(), names.end());
  // These are 17 of the 18 names a full listing gives; the one left out is link.tex, which was
  // removed before its target could be looked at.
  const std::vector<std::string> expected = {
      ".",      "..",          ".git", ".hidden",  "B.TEX", "Sub.d",
      "a.tex",  "arch.tar.gz", "c.tx", "dead.tex", "fifo",  "locked.tex",
      "readme", "sublink",     "x.c",  "y.cc",     "z.cpp"};
  EXPECT_EQ(names, expected);
}

// This reads the host's real root, whose contents are unknown, so the test checks merely that
// something is found and that the dot entries are absent.
TEST_F(DosSearchTest, RootHasNoDotEntries) {
  const std::vector<std::string> names = Found("C:\\*.*", kDosDirectory | kDosHidden | kDosSystem);
  EXPECT_FALSE(names.empty());
  EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
}

// The state of a search lives in its record: two run side by side here, and one record is used
// again for several searches.
TEST_F(DosSearchTest, RecordsSearchIndependentlyAndRestart) {
  DosFindRecord cpp;
  DosFindRecord tex;
  ASSERT_TRUE(DosFindFirst("dir\\*.cpp", 0, &cpp));
  ASSERT_TRUE(DosFindFirst("dir\\B.*", 0, &tex));
  // The working directory may change while a search runs.
  fs::current_path("/");
  EXPECT_STREQ(cpp.name, "z.cpp");
  EXPECT_STREQ(tex.name, "B.TEX");
  // The end is lasting: asking again after the last entry gives false once more.
  EXPECT_FALSE(DosFindNext(&cpp));
  EXPECT_FALSE(DosFindNext(&cpp));
  EXPECT_FALSE(DosFindNext(&tex));

  // The masks below are relative again and need the old working directory.
  fs::current_path(root_);
  ASSERT_TRUE(DosFindFirst("dir\\*.*", 0, &tex));
  ASSERT_TRUE(DosFindFirst("dir\\x.*", 0, &tex));  // a running search is ended
  EXPECT_STREQ(tex.name, "x.c");
  ASSERT_TRUE(DosFindFirst("dir\\*.*", 0, &tex));
  DosFindClose(&tex);
  EXPECT_EQ(tex.directory, nullptr);
  // After a close the record behaves like a search that has ended, and closing it a second time is
  // allowed.
  EXPECT_FALSE(DosFindNext(&tex));
  DosFindClose(&tex);
}

// Follows one file through a refused rename, the removal of what was in the way and a second
// attempt, so the order of the calls matters.
TEST_F(DosTest, DeleteAndRename) {
  fs::create_directories(root_ / "Sub");
  WriteFile(root_ / "Sub" / "report.tex", "new");
  WriteFile(root_ / "Sub" / "report.bak", "old");
  // The new name is matched without regard to case too: REPORT.BAK meets report.bak, and a rename
  // does not overwrite.
  EXPECT_FALSE(DosRenameFile("SUB\\REPORT.TEX", "sub\\REPORT.BAK"));  // it exists
  EXPECT_TRUE(DosDeleteFile("SUB\\REPORT.BAK"));
  EXPECT_FALSE(fs::exists(root_ / "Sub" / "report.bak"));
  EXPECT_FALSE(DosDeleteFile("SUB\\REPORT.BAK"));
  // With the old backup deleted the same call succeeds, and the file takes the new name in the
  // spelling given.
  EXPECT_TRUE(DosRenameFile("SUB\\REPORT.TEX", "sub\\REPORT.BAK"));
  EXPECT_EQ(ReadFile(root_ / "Sub" / "REPORT.BAK"), "new");
  // The source has moved away, so there is nothing to rename. The calls after this one fail for a
  // directory and for another drive, and must leave REPORT.BAK in place.
  EXPECT_FALSE(DosRenameFile("SUB\\REPORT.TEX", "x"));
  EXPECT_FALSE(DosDeleteFile("Sub"));
  EXPECT_FALSE(DosDeleteFile("A:\\Sub\\REPORT.BAK"));
  EXPECT_FALSE(DosRenameFile("Sub\\REPORT.BAK", "A:\\x"));
  EXPECT_TRUE(fs::exists(root_ / "Sub" / "REPORT.BAK"));
}

// Walks through a save as a caller does it: DosCreateReplacement opens a new file beside the old
// one, the caller writes and closes it, and DosReplaceFile moves it into place, keeping the old
// text as a backup if asked to.
TEST_F(DosTest, ReplacingAFileKeepsItsPlaceModeAndLinks) {
  fs::create_directories(root_ / "paper");
  fs::create_directories(root_ / "elsewhere");
  struct Case {
    const char* what;
    fs::path file;                  // where the text is really kept
    const char* dosPath;            // the name it is saved under
    std::optional<fs::perms> mode;  // of an old file; none: a new file
    const char* backup;             // null: no backup
    // Host file that must hold the old text afterwards. Empty when no backup is expected, as in
    // the "new" row, which names a backup but has no old file to keep.
    fs::path backupFile;
  };
  const fs::perms groupRead =
      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  const fs::perms executable = fs::perms::owner_all;
  const Case cases[] = {
      {"plain", root_ / "paper" / "a.tex", "PAPER\\A.TEX", groupRead, nullptr, {}},
      {"executable", root_ / "paper" / "run", "paper\\run", executable, nullptr, {}},
      {"new", root_ / "paper" / "New.tex", "paper\\New.tex", std::nullopt, "paper\\New.BAK", {}},
      {"through a link", root_ / "elsewhere" / "b.tex", "paper\\link.tex", groupRead, nullptr, {}},
      // The older backup c.bak is the one C.BAK names.
      {"backup", root_ / "paper" / "c.tex", "paper\\C.TEX", groupRead, "paper\\C.BAK",
       root_ / "paper" / "c.bak"},
  };
  // The link is made before its target exists; the loop writes b.tex when it comes to that row.
  fs::create_symlink("../elsewhere/b.tex", root_ / "paper" / "link.tex");
  WriteFile(root_ / "paper" / "c.bak", "older backup");
  // Fixes the mode of a new file: 0666 without the bits of 022 is 0644, whatever umask the tests
  // were started with.
  const mode_t mask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.mode) {
      WriteFile(c.file, "old");
      fs::permissions(c.file, *c.mode);
    }
    char replacementPath[kDosPathSize];
    std::FILE* replacement = DosCreateReplacement(c.dosPath, replacementPath);
    ASSERT_NE(replacement, nullptr);
    std::string hostReplacement = replacementPath;
    // The path comes back with backslashes, which the host would take for part of a file name.
    std::replace(hostReplacement.begin(), hostReplacement.end(), '\\', '/');
    // Beside the file it replaces, hidden from directory lists.
    EXPECT_EQ(fs::canonical(hostReplacement).parent_path(), c.file.parent_path());
    EXPECT_EQ(fs::path(hostReplacement).filename().string()[0], '.');
    std::fputs("new", replacement);
    std::fclose(replacement);

    ASSERT_TRUE(DosReplaceFile(replacementPath, c.dosPath, c.backup));
    EXPECT_EQ(ReadFile(c.file), "new");
    EXPECT_FALSE(fs::exists(hostReplacement));
    // A file that existed keeps its own mode, 0640 or 0700 here, although the text now comes from
    // a newly made file.
    const fs::perms expected = c.mode ? *c.mode : fs::perms(0644);
    EXPECT_EQ(fs::status(c.file).permissions(), expected);
    if (!c.backupFile.empty()) {
      EXPECT_EQ(ReadFile(c.backupFile), "old");
    }
  }
  umask(mask);
  // The new text reached b.tex through the link, and the link itself was not replaced by a file.
  EXPECT_TRUE(fs::is_symlink(root_ / "paper" / "link.tex"));
  EXPECT_FALSE(fs::exists(root_ / "paper" / "New.BAK"));
  // Nothing is left behind: the texts, the link and the backup only.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "paper"), fs::directory_iterator()), 6);
  // Holds b.tex alone: the replacement for a linked file is made beside the target, and it must be
  // gone from there as well.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "elsewhere"), fs::directory_iterator()),
            1);
}

// Makes a real replacement and then aims it at a directory, so that DosReplaceFile has to give up.
TEST_F(DosTest, FailedReplacementLeavesTheOldFile) {
  fs::create_directories(root_ / "paper" / "sub.tex");
  WriteFile(root_ / "paper" / "a.tex", "old");
  char replacementPath[kDosPathSize];
  std::FILE* replacement = DosCreateReplacement("paper\\a.tex", replacementPath);
  ASSERT_NE(replacement, nullptr);
  std::fclose(replacement);
  // A directory is not replaced, with or without a backup.
  EXPECT_FALSE(DosReplaceFile(replacementPath, "paper\\sub.tex", "paper\\sub.bak"));
  EXPECT_TRUE(fs::is_directory(root_ / "paper" / "sub.tex"));
  EXPECT_FALSE(fs::exists(root_ / "paper" / "sub.bak"));
  // The two entries are a.tex and sub.tex, so the replacement file was removed when the call
  // failed.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "paper"), fs::directory_iterator()), 2);

  // On another drive or in a missing directory no file can be made, and the result is null.
  EXPECT_EQ(DosCreateReplacement("A:\\a.tex", replacementPath), nullptr);
  EXPECT_EQ(DosCreateReplacement("nowhere\\a.tex", replacementPath), nullptr);
  EXPECT_EQ(ReadFile(root_ / "paper" / "a.tex"), "old");
}

TEST_F(DosTest, HostPathsInDosForm) {
  struct Case {
    const char* host;
    const char* dos;
  };
  // Runs of slashes become one backslash and a slash at the end is kept. An absolute path gets the
  // drive; a relative or empty one does not.
  const Case cases[] = {
      {"/home/ann/a.tex", "C:\\home\\ann\\a.tex"},
      {"/", "C:\\"},
      {"//home//ann/", "C:\\home\\ann\\"},
      {"paper/a.tex", "paper\\a.tex"},
      {"./a.tex", ".\\a.tex"},
      {"a.tex", "a.tex"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char dos[kDosPathSize];
    ASSERT_TRUE(DosPathFromHost(c.host, dos, sizeof dos)) << c.host;
    EXPECT_STREQ(dos, c.dos) << c.host;
  }
  // "C:\\abc" has 6 characters and fills the 7 bytes together with its terminating null. "/abcd"
  // would need 8 and must fail.
  char dos[7];
  EXPECT_TRUE(DosPathFromHost("/abc", dos, sizeof dos));
  EXPECT_STREQ(dos, "C:\\abc");
  EXPECT_FALSE(DosPathFromHost("/abcd", dos, sizeof dos));
}

TEST_F(DosTest, EnvironmentInDosForm) {
  struct Case {
    const char* name;
    const char* host;  // null: not set
    const char* dos;   // null: not set
  };
  // PATH, TMP and TEMP are converted, other variables are passed on as they are. In "rel/dir::/x/"
  // the empty middle element means the current directory and becomes ".". Some names occur twice
  // with different values, so a result must not be kept from one lookup to the next.
  const Case cases[] = {
      {"PATH", "/usr/bin:/bin", "C:\\usr\\bin;C:\\bin"},
      {"TMP", "/tmp", "C:\\tmp"},
      {"TEMP", "rel/dir::/x/", "rel\\dir;.;C:\\x\\"},
      {"TEMP", "", ""},
      {"VELKRUM_OTHER", "/a:/b", "/a:/b"},
      {"VELKRUM_OTHER", nullptr, nullptr},
      {"COMSPEC", "/usr/bin/zsh", "/usr/bin/zsh"},  // the host's own stays as it is
  };
  for (const Case& c : cases) {
    if (c.host != nullptr) {
      setenv(c.name, c.host, 1);
    } else {
      unsetenv(c.name);
    }
    const char* value = DosGetEnv(c.name);
    EXPECT_EQ(value != nullptr, c.dos != nullptr) << c.name;
    if (value != nullptr && c.dos != nullptr) {
      EXPECT_STREQ(value, c.dos) << c.name;
    }
  }

  // Without COMSPEC, the shell is the command interpreter.
  unsetenv("COMSPEC");
  // Here name and host describe the SHELL variable to set, and dos is the value expected for
  // COMSPEC. An empty SHELL counts like a missing one and gives /bin/sh.
  const Case shells[] = {
      {"SHELL", "/usr/local/bin/fish", "C:\\usr\\local\\bin\\fish"},
      {"SHELL", "", "C:\\bin\\sh"},
      {"SHELL", nullptr, "C:\\bin\\sh"},
  };
  for (const Case& c : shells) {
    if (c.host != nullptr) {
      setenv(c.name, c.host, 1);
    } else {
      unsetenv(c.name);
    }
    ASSERT_NE(DosGetEnv("COMSPEC"), nullptr);
    EXPECT_STREQ(DosGetEnv("COMSPEC"), c.dos) << (c.host != nullptr ? c.host : "unset");
  }
}

// The printer, with a stand-in lpr along PATH.
class DosPrinterTest : public DosTest {
 protected:
  void SetUp() override {
    DosTest::SetUp();
    fs::create_directories(root_ / "bin");
    // A missing directory and an empty element come before the one that holds lpr, so the lookup
    // has to get past both. PATH has no system directories now, which is why the scripts below
    // call /bin/cat and /bin/sleep by full path.
    setenv("PATH", ("/nonexistent::" + (root_ / "bin").string()).c_str(), 1);
  }
  // Puts a shell script in place of lpr, replacing the one a test installed before. The execute
  // permission is set here; a file written without it does not count as a command.
  void InstallLpr(const std::string& body) {
    const fs::path lpr = root_ / "bin" / "lpr";
    WriteFile(lpr, "#!/bin/sh\n" + body + "\n");
    fs::permissions(lpr, fs::perms::owner_all);
  }
  fs::path printed() const { return root_ / "printed"; }
};

TEST_F(DosPrinterTest, PrnIsAPipeToLprTranslatedInTextMode) {
  // The redirection empties the file whenever lpr starts, so a row sees its own output and not
  // that of the row before.
  InstallLpr("exec /bin/cat > '" + printed().string() + "'");
  struct Case {
    const char* name;
    const char* mode;
    const char* sent;
  };
  // In text mode a line feed is sent as CR LF, in binary mode the bytes go through unchanged. The
  // device name is matched in any case.
  const Case cases[] = {
      {"prn", "w", "a\r\nb\r\n\r\n"},
      {"PRN", "w", "a\r\nb\r\n\r\n"},
      {"Prn", "wb", "a\nb\n\n"},
  };
  for (const Case& c : cases) {
    std::FILE* printer = DosOpen(c.name, c.mode);
    ASSERT_NE(printer, nullptr) << c.name << " " << c.mode;
    std::fputs("a\nb\n", printer);
    // Splits the output into two writes, so the translation must also hold for a line feed that
    // arrives by itself.
    std::fflush(printer);
    std::fputc('\n', printer);
    // Closing waits for lpr, so everything has arrived afterwards.
    EXPECT_EQ(std::fclose(printer), 0);
    EXPECT_EQ(ReadFile(printed()), c.sent) << c.name << " " << c.mode;
  }
  // The printer is no file: a file of that name is not read as one.
  WriteFile(root_ / "prn", "file");
  EXPECT_EQ(DosOpen("prn", "r"), nullptr);
  EXPECT_EQ(DosOpen("prn", "rb"), nullptr);
  // A large text in text mode arrives whole.
  std::FILE* printer = DosOpen("prn", "w");
  ASSERT_NE(printer, nullptr);
  // 100000 line feeds become 200000 bytes, more than a pipe usually holds, so the data has to go
  // out in several pieces.
  const std::string lines(100000, '\n');
  std::fwrite(lines.data(), 1, lines.size(), printer);
  EXPECT_EQ(std::fclose(printer), 0);
  EXPECT_EQ(fs::file_size(printed()), 200000u);
}

// Goes from no command at all through one that cannot be run to two that start and then fail.
TEST_F(DosPrinterTest, MissingOrFailingLpr) {
  EXPECT_EQ(DosOpen("prn", "w"), nullptr);  // no lpr on PATH
  WriteFile(root_ / "bin" / "lpr", "not executable");
  EXPECT_EQ(DosOpen("prn", "w"), nullptr);

  // lpr that ends at once: the writes fail without a SIGPIPE, and so does
  // the close.
  InstallLpr("exit 0");
  std::FILE* printer = DosOpen("prn", "wb");
  ASSERT_NE(printer, nullptr);
  // A block of 1 MiB is far more than a pipe buffers, so the write must notice that nobody reads
  // any more.
  const std::string block(1 << 20, 'x');
  EXPECT_LT(std::fwrite(block.data(), 1, block.size(), printer), block.size());
  EXPECT_NE(std::fclose(printer), 0);
  // A SIGPIPE that was blocked during the write would still be pending here and strike later.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);

  // lpr that reads everything but fails.
  InstallLpr("/bin/cat > /dev/null; exit 3");
  printer = DosOpen("prn", "w");
  ASSERT_NE(printer, nullptr);
  std::fputs("text\n", printer);
  // All the text was accepted, so the exit status 3 can show up nowhere but in the result of
  // fclose.
  EXPECT_NE(std::fclose(printer), 0);
}

// A printer command that never ends, reading or not, holds the program up
// for a few seconds at most (the alarm ends the test when it hangs).
TEST_F(DosPrinterTest, APrinterCommandThatNeverEndsNeverBlocks) {
  struct Case {
    const char* what;
    std::string lpr;
    // True when the whole block was accepted and fclose reported success, even though the command
    // is still running.
    bool closed;  // fclose succeeds
  };
  const Case cases[] = {
      {"reads nothing", "exec /bin/sleep 10", false},
      {"reads everything, never ends", "/bin/cat > '" + printed().string() + "'; exec /bin/sleep 10",
       true},
  };
  alarm(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallLpr(c.lpr);
    std::FILE* printer = DosOpen("prn", "wb");
    ASSERT_NE(printer, nullptr);
    const std::string block(1 << 20, 'x');
    // Kept apart from the close, because the stream must be closed even after a short write.
    const bool written = std::fwrite(block.data(), 1, block.size(), printer) == block.size();
    EXPECT_EQ(std::fclose(printer) == 0 && written, c.closed);
  }
  // Cancels the alarm, which would otherwise end the process during a later test.
  alarm(0);
  // The file is from the second row: the whole 1 MiB was delivered although its lpr had not ended.
  EXPECT_EQ(fs::file_size(printed()), 1u << 20);
}

}  // namespace
}  // namespace host
