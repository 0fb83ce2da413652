// What the DOS services do so that no file is ever lost or blocks the
// program: only regular files are opened or replaced, backups leave no gap,
// and new files never take a name that is in use.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/dos.h"
#include "host/dos_safe_write.h"
#include "tests/host/file_size_limit.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::WriteFile;

// The callback that the write functions call with the open file; the context is the text, ended by
// a zero byte. True means that fwrite took everything, which may only be the stdio buffer, so an
// error can still appear when the file is flushed.
bool WriteText(std::FILE* file, const void* context) {
  const char* text = static_cast<const char*>(context);
  return std::fwrite(text, 1, std::strlen(text), file) == std::strlen(text);
}

class DosSafeFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DosInit();
    // The list's type is spelled out because emplace cannot deduce it from bare braces.
    scratch_.emplace("velkrum-dos-safe", std::initializer_list<const char*>{"XDG_STATE_HOME"});
    root_ = scratch_->Root();
    // Whatever waits for ever here ends the test instead of hanging it.
    alarm(20);
  }
  void TearDown() override {
    // The alarm belongs to the whole process, so left running it would end a later test.
    alarm(0);
    scratch_.reset();
  }

  // Counts hidden entries too, but not "." and "..", so a temporary file left behind shows up in
  // the number.
  size_t Entries() const {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(root_), fs::directory_iterator()));
  }

  // A FIFO without a writer or reader, a socket, a directory, and links to
  // each: none of them is a file to read or replace.
  void MakeOddFiles() {
    ASSERT_EQ(mkfifo((root_ / "fifo.tex").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (root_ / "socket.tex").string();
    // Strictly less, because strcpy also stores the closing zero byte in the fixed array.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Closing the descriptor leaves the socket's name in the directory, which is all the tests
    // need.
    close(listener);
    fs::create_directories(root_ / "dir.tex");
    // A relative target is resolved from the link's own directory, so the links work whatever the
    // current directory is.
    fs::create_symlink("fifo.tex", root_ / "fifo-link.tex");
    fs::create_symlink("socket.tex", root_ / "socket-link.tex");
    fs::create_symlink("/dev/null", root_ / "device-link.tex");
  }

  fs::path root_;

 private:
  std::optional<testsupport::ScratchDirectory> scratch_;
};

// Keep in step with MakeOddFiles: a name it does not create would be a missing file, which is a
// different case from an odd one.
constexpr const char* kOddNames[] = {"fifo.tex",      "socket.tex",      "dir.tex",
                                     "fifo-link.tex", "socket-link.tex", "device-link.tex"};

TEST_F(DosSafeFilesTest, OnlyRegularFilesOpenAndNoOpenWaits) {
  MakeOddFiles();
  for (const char* name : kOddNames) {
    // A plain open of a FIFO for reading waits for a writer, and one for writing waits for a
    // reader. Both directions are tried, and the alarm ends the test if either waits.
    for (const char* mode : {"rb", "r", "wb", "ab", "r+b"}) {
      SCOPED_TRACE(std::string(name) + " " + mode);
      std::FILE* file = DosOpen(name, mode);
      EXPECT_EQ(file, nullptr);
      if (file != nullptr) std::fclose(file);
    }
  }
  EXPECT_TRUE(fs::is_fifo(root_ / "fifo.tex"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  WriteFile(root_ / "plain.tex", "old text");
  std::FILE* file = DosOpen("PLAIN.TEX", "rb");
  ASSERT_NE(file, nullptr);
  char bytes[16] = {};
  // Asks for 16 bytes and gets the 8 of "old text", stopping at the end of the file.
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 8u) << "reads wait for data again";
  std::fclose(file);
  file = DosOpen("plain.tex", "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("new", file);
  std::fclose(file);
  EXPECT_EQ(ReadFile(root_ / "plain.tex"), "new") << "\"w\" still truncates a regular file";
}

TEST_F(DosSafeFilesTest, OnlyRegularFilesAreReplaced) {
  MakeOddFiles();
  const size_t before = Entries();
  for (const char* name : kOddNames) {
    SCOPED_TRACE(name);
    // Refused as kCannotCreate, and the count of entries below shows that no temporary file stays
    // either.
    EXPECT_EQ(DosWriteFileSafely(name, WriteText, "new", nullptr), SafeWriteResult::kCannotCreate);
    char replacementPath[kDosPathSize];
    // A replacement can be created beside an odd file; the refusal comes only when DosReplaceFile
    // is asked to put it in place. That failing call must also remove the replacement, or the
    // count below would grow with each name.
    std::FILE* replacement = DosCreateReplacement(name, replacementPath);
    ASSERT_NE(replacement, nullptr);
    std::fclose(replacement);
    EXPECT_FALSE(DosReplaceFile(replacementPath, name, nullptr));
  }
  EXPECT_EQ(Entries(), before) << "nothing replaced, nothing left behind";
  EXPECT_TRUE(fs::is_fifo(root_ / "fifo.tex"));
  EXPECT_TRUE(fs::is_socket(root_ / "socket.tex"));
  // The link itself has to survive, not just the device it points to: a rename over the name would
  // have turned it into a regular file.
  EXPECT_TRUE(fs::is_symlink(root_ / "device-link.tex"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(DosSafeFilesTest, SafeWritesKeepTheOldFileAndItsBackupOnFailure) {
  struct Case {
    const char* what;
    rlim_t sizeLimit;  // 0: none
    SafeWriteResult result;
    const char* file;
    const char* backup;
  };
  // "new content" is 11 bytes long, so a limit of 4 makes the write fail part way. The older
  // backup may be given up only when the save succeeds.
  const Case cases[] = {
      {"written", 0, SafeWriteResult::kWritten, "new content", "old content"},
      {"disk full", 4, SafeWriteResult::kWriteFailed, "old content", "older backup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are set up afresh because the first case changes them.
    WriteFile(root_ / "a.tex", "old content");
    WriteFile(root_ / "a.tex.bak", "older backup");
    SafeWriteResult result;
    {
      // The limit object lives only for the save, so the checks and the next case's files come
      // after its end.
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit != 0) limit.emplace(c.sizeLimit);
      // The suffix is added to the whole name as found on the disk, giving a.tex.bak and not
      // a.bak.
      result = DosWriteFileSafely("A.TEX", WriteText, "new content", ".bak");
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(ReadFile(root_ / "a.tex"), c.file);
    EXPECT_EQ(ReadFile(root_ / "a.tex.bak"), c.backup);
    EXPECT_EQ(Entries(), 2u);
  }
}

// The rename that puts the new file in place fails (here: it would cross
// file systems) only after the content reached the disk; the file and the
// older backup are both untouched then.
TEST_F(DosSafeFilesTest, AReplacementThatCannotTakeTheNameCostsNoBackup) {
  const fs::path elsewhere = "/dev/shm";
  struct stat here {};
  struct stat there {};
  // A rename fails across file systems, and differing device numbers show that there are two.
  // Without a second one the failure cannot be brought about, so the test is skipped.
  if (stat(root_.c_str(), &here) != 0 || stat(elsewhere.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev) {
    GTEST_SKIP() << "needs a second file system at " << elsewhere;
  }
  WriteFile(root_ / "a.tex", "old content");
  WriteFile(root_ / "a.bak", "older backup");
  // The process id keeps runs at the same time from using one name in this shared directory.
  const fs::path replacement = elsewhere / ("velkrum-replacement-" + std::to_string(getpid()));
  WriteFile(replacement, "new content");
  char dosReplacement[kDosPathSize];
  ASSERT_TRUE(DosPathFromHost(replacement.c_str(), dosReplacement, sizeof dosReplacement));

  EXPECT_FALSE(DosReplaceFile(dosReplacement, "a.tex", "a.bak"));
  EXPECT_EQ(ReadFile(root_ / "a.tex"), "old content");
  EXPECT_EQ(ReadFile(root_ / "a.bak"), "older backup");
  EXPECT_EQ(Entries(), 2u);
  // The replacement is removed on failure even though it lies outside the target's directory.
  EXPECT_FALSE(fs::exists(replacement));
}

// The backup is the old file itself (a second link to it), made before the
// new file takes the name, so the name never goes missing; with a backup
// name that cannot be had the save still happens.
TEST_F(DosSafeFilesTest, BackupsAreTheOldFileAndNeverLeaveTheNameEmpty) {
  WriteFile(root_ / "a.tex", "old content");
  struct stat old {};
  ASSERT_EQ(stat((root_ / "a.tex").c_str(), &old), 0);
  ASSERT_EQ(DosWriteFileSafely("a.tex", WriteText, "new content", ".bak"),
            SafeWriteResult::kWritten);
  struct stat backup {};
  ASSERT_EQ(stat((root_ / "a.tex.bak").c_str(), &backup), 0);
  // The same inode number shows that the backup is the old file under another name; a copy would
  // have the same text but a new number.
  EXPECT_EQ(backup.st_ino, old.st_ino);
  EXPECT_EQ(ReadFile(root_ / "a.tex.bak"), "old content");

  // A directory that is not empty cannot be replaced by a file, so the backup name is impossible
  // to get even for root.
  fs::create_directories(root_ / "b.tex.bak" / "full");
  WriteFile(root_ / "b.tex", "old b");
  EXPECT_EQ(DosWriteFileSafely("b.tex", WriteText, "new b", ".bak"), SafeWriteResult::kWritten);
  EXPECT_EQ(ReadFile(root_ / "b.tex"), "new b");
  EXPECT_TRUE(fs::is_directory(root_ / "b.tex.bak" / "full"));
  // The four are a.tex, a.tex.bak, b.tex and the directory b.tex.bak.
  EXPECT_EQ(Entries(), 4u) << "no hidden backup left behind";
}

TEST_F(DosSafeFilesTest, NewFilesNeverTakeANameInUse) {
  WriteFile(root_ / "taken.sav", "kept");
  // A check that follows links would find nothing here, and an ordinary create would then make
  // "nowhere". The link's own name must count as taken.
  fs::create_symlink("nowhere", root_ / "dangling.sav");
  // With no mask, the permissions checked below are those the new file was created with, not the
  // result of the user's setting.
  const mode_t mask = umask(0);
  struct Case {
    const char* name;
    SafeWriteResult result;
  };
  const Case cases[] = {
      {"fresh.sav", SafeWriteResult::kWritten},
      {"TAKEN.SAV", SafeWriteResult::kNameTaken},
      {"dangling.sav", SafeWriteResult::kNameTaken},
      {"missing\\fresh.sav", SafeWriteResult::kCannotCreate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DosWriteNewFile(c.name, WriteText, "copy"), c.result);
  }
  // Put back at once, since the mask holds for the whole process.
  umask(mask);
  EXPECT_EQ(ReadFile(root_ / "fresh.sav"), "copy");
  EXPECT_EQ(fs::status(root_ / "fresh.sav").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(root_ / "taken.sav"), "kept");
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));
  EXPECT_EQ(Entries(), 3u);
}

TEST_F(DosSafeFilesTest, AStampChangesWithEveryNewStateOfTheFile) {
  EXPECT_FALSE(DosGetFileStamp("a.tex").exists);
  WriteFile(root_ / "a.tex", "one");
  const DosFileStamp first = DosGetFileStamp("A.TEX");
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(DosGetFileStamp("a.tex"), first);
  struct Change {
    const char* what;
    void (*make)(const fs::path&);
  };
  // Each change alters one thing and holds the others still where it can: the time, then the size,
  // then the file behind the name. A stamp that left out one of them would miss a case.
  const Change changes[] = {
      {"same size, other time",
       [](const fs::path& f) {
         WriteFile(f, "two");
         // The five seconds make the times differ even if both writes fall within one clock tick.
         fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(5));
       }},
      {"other size, same time",
       [](const fs::path& f) {
         const auto time = fs::last_write_time(f);
         WriteFile(f, "three");
         fs::last_write_time(f, time);
       }},
      {"another file under the name",
       [](const fs::path& f) {
         // Same size and time, as a program that saves by renaming leaves it.
         const fs::path other = fs::path(f) += ".new";
         // The new file exists beside the old one until the rename, so the two cannot share an
         // inode number.
         WriteFile(other, ReadFile(f));
         fs::last_write_time(other, fs::last_write_time(f));
         fs::rename(other, f);
       }},
  };
  DosFileStamp previous = first;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make(root_ / "a.tex");
    const DosFileStamp now = DosGetFileStamp("a.tex");
    EXPECT_NE(now, previous);
    // Each state is compared with the one just before it, as the changes build on each other.
    previous = now;
  }
}

// What a write saw when it began: how many files besides the one written
// held the old content then (the copy that must be on the disk by then).
struct Look {
  const char* text;
  std::vector<fs::path> places;  // where a copy may be
  std::string old;
  int copies = -1;  // -1: the write never began
};

// A callback like WriteText that first takes stock of the old text. The cast that removes const is
// allowed because the Look passed in is itself not a const object.
bool WriteAfterLooking(std::FILE* file, const void* context) {
  auto* look = const_cast<Look*>(static_cast<const Look*>(context));
  // Inode numbers are collected rather than names, so a.tex and its second name other.tex count as
  // one file.
  std::set<ino_t> holding;
  for (const fs::path& place : look->places) {
    // The state directory may not have been made yet, and iterating over a missing directory would
    // throw.
    if (!fs::exists(place)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(place)) {
      struct stat info {};
      if (entry.is_regular_file() && stat(entry.path().c_str(), &info) == 0 &&
          ReadFile(entry.path()) == look->old) {
        holding.insert(info.st_ino);
      }
    }
  }
  // One is taken off for the file being saved: with a.tex and one copy holding the old text, two
  // numbers give 1.
  look->copies = static_cast<int>(holding.size()) - 1;
  return WriteText(file, look->text);
}

// A missing directory counts as empty, since a save that needs no state directory may never create
// it.
size_t FilesIn(const fs::path& directory) {
  if (!fs::exists(directory)) return 0;
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

constexpr char kOld[] = "old content";
constexpr char kNew[] = "the new content, longer";
// The limit lies between the two texts: the old one has 11 bytes and fits, the new one has 23 and
// does not. So the copy and the putting back succeed while the save itself fails.
constexpr rlim_t kRoomForTheOldOnly = 16;

// A file with a second name keeps both: it is written in place, and only
// once its old content is on the disk elsewhere.
TEST_F(DosSafeFilesTest, HardLinkedFilesAreWrittenInPlaceOnceTheOldTextIsSafe) {
  // No directory can be made below a regular file, not even by root, which makes the state
  // directory unobtainable without relying on permissions.
  WriteFile(root_ / "blocker", "a file where the state directory would be");
  struct Case {
    const char* what;
    bool backups;
    bool stateDirectory;
    rlim_t sizeLimit;  // 0: none
    SafeWriteResult result;
    const char* file;
    const char* backup;  // a.tex.bak afterwards
    int copiesWhenWriting;
  };
  const Case cases[] = {
      {"the backup is a copy, made first", true, true, 0, SafeWriteResult::kWritten, kNew, kOld, 1},
      {"the backup alone is enough", true, false, 0, SafeWriteResult::kWritten, kNew, kOld, 1},
      {"without backups, a copy in the state directory", false, true, 0, SafeWriteResult::kWritten,
       kNew, "older backup", 1},
      {"no copy can be made: refused", false, false, 0, SafeWriteResult::kCannotCreate, kOld,
       "older backup", -1},
      {"a write that fails part way puts the old text back", false, true, kRoomForTheOldOnly,
       SafeWriteResult::kWriteFailed, kOld, "older backup", 1},
      {"the same with backups: the older backup stays", true, true, kRoomForTheOldOnly,
       SafeWriteResult::kWriteFailed, kOld, "older backup", 1},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder and state directory, so the counts at the end see nothing from
    // earlier cases.
    const std::string name = std::to_string(++number);
    const fs::path folder = root_ / name;
    const fs::path state = root_ / ("state" + name);
    fs::create_directory(folder);
    WriteFile(folder / "a.tex", kOld);
    WriteFile(folder / "a.tex.bak", "older backup");
    fs::create_hard_link(folder / "a.tex", folder / "other.tex");
    setenv("XDG_STATE_HOME", (c.stateDirectory ? state : root_ / "blocker" / "state").c_str(), 1);
    const DosFileStamp before = DosGetFileStamp((name + "\\a.tex").c_str());
    Look look{kNew, {folder, state}, kOld};
    SafeWriteResult result;
    {
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit != 0) limit.emplace(c.sizeLimit);
      result = DosWriteFileSafely((name + "\\a.tex").c_str(), WriteAfterLooking, &look,
                                  c.backups ? ".bak" : nullptr);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(look.copies, c.copiesWhenWriting);
    EXPECT_EQ(ReadFile(folder / "a.tex"), c.file);
    EXPECT_EQ(ReadFile(folder / "other.tex"), c.file);
    // Equal text would not be enough: the two names must still lead to one file, which replacing
    // a.tex by a rename would have broken.
    EXPECT_TRUE(fs::equivalent(folder / "a.tex", folder / "other.tex"));
    EXPECT_EQ(fs::hard_link_count(folder / "a.tex"), 2u);
    EXPECT_EQ(ReadFile(folder / "a.tex.bak"), c.backup);
    if (result != SafeWriteResult::kWritten) {
      // The stamp covers the time as well as the text, so a failed save must leave the file
      // looking unchanged to whoever compares stamps.
      EXPECT_EQ(DosGetFileStamp((name + "\\a.tex").c_str()), before);
    }
    // The three are a.tex, a.tex.bak and other.tex.
    EXPECT_EQ(FilesIn(folder), 3u) << "no hidden copy left behind";
    EXPECT_EQ(FilesIn(state / "velkrum"), 0u) << "the copy goes once the write is safe";
    // Empty in the failing cases too: the old text went back into the file, so there is no kept
    // copy to name.
    EXPECT_STREQ(DosKeptCopyOfFailedWrite(), "");
  }
}

// Runs `save` in a child that may write `file` but not its folder. Root
// may write every folder, so a child of root becomes the user nobody, who
// then owns the file and `state`; anyone else takes the folder's write
// permission away for the child's time. False when that cannot be had.
bool SaveWithoutFolderWrite(const fs::path& file, const fs::path& state,
                            const std::function<SafeWriteResult()>& save, SafeWriteResult* result) {
  const fs::path folder = file.parent_path();
  const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (geteuid() == 0) {
    if (nobody == nullptr) return false;
    // Made here while still root, because the child may not be able to create it after giving up
    // its rights.
    fs::create_directories(state);
    if (chown(file.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
        chown(state.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      return false;
    }
  } else {
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
  }
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 0;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 0;
  const pid_t child = fork();
  if (child == 0) {
    // The group has to go first: once the user id is given up, the process may no longer change
    // its group.
    if (nobody != nullptr && (setgid(gid) != 0 || setuid(uid) != 0)) _exit(100);
    // Checks that the folder really is closed to the child; otherwise the save could take the
    // ordinary way and the test would prove nothing.
    if (access(folder.c_str(), W_OK) == 0) _exit(101);
    // The result travels as the exit status, so its values must stay below 100, where the failure
    // codes begin. _exit skips the exit handlers and buffers inherited from the parent.
    _exit(static_cast<int>(save()));
  }
  int status = 0;
  const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                   WEXITSTATUS(status) < 100;
  // Gives the owner's write permission back, without which the folder's contents could not be
  // removed afterwards.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  *result = static_cast<SafeWriteResult>(WEXITSTATUS(status));
  return ran;
}

TEST_F(DosSafeFilesTest, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
  WriteFile(root_ / "blocker", "a file where the state directory would be");
  struct Case {
    const char* what;
    bool stateDirectory;
    rlim_t sizeLimit;  // 0: none
    SafeWriteResult result;
    const char* file;
  };
  const Case cases[] = {
      {"saved, the copy in the state directory only", true, 0, SafeWriteResult::kWritten, kNew},
      {"no copy can be made: refused", false, 0, SafeWriteResult::kCannotCreate, kOld},
      {"a write that fails part way puts the old text back", true, kRoomForTheOldOnly,
       SafeWriteResult::kWriteFailed, kOld},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::to_string(++number);
    const fs::path folder = root_ / name;
    const fs::path state = root_ / ("state" + name);
    fs::create_directory(folder);
    WriteFile(folder / "a.tex", kOld);
    struct stat before {};
    ASSERT_EQ(stat((folder / "a.tex").c_str(), &before), 0);
    // Set before the fork so that the child inherits it.
    setenv("XDG_STATE_HOME", (c.stateDirectory ? state : root_ / "blocker" / "state").c_str(), 1);
    const std::string dosName = name + "\\a.tex";
    SafeWriteResult result{};
    const bool ran = SaveWithoutFolderWrite(
        folder / "a.tex", state,
        [&] {
          // This runs in the child, so the limit never touches the test process.
          std::optional<FileSizeLimit> limit;
          if (c.sizeLimit != 0) limit.emplace(c.sizeLimit);
          return DosWriteFileSafely(dosName.c_str(), WriteText, kNew, ".bak");
        },
        &result);
    if (!ran) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(ReadFile(folder / "a.tex"), c.file);
    struct stat after {};
    ASSERT_EQ(stat((folder / "a.tex").c_str(), &after), 0);
    // The same inode number proves that the file was written in place and not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // A backup is asked for, but the folder accepts no new name, so a.tex stays its only entry and
    // the save relies on the copy in the state directory.
    EXPECT_EQ(FilesIn(folder), 1u) << "no backup where the folder takes none";
    EXPECT_EQ(FilesIn(state / "velkrum"), 0u);
  }
}

}  // namespace
}  // namespace host
