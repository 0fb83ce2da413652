/*
 * Runs the loading, saving, block insertion and block writing of texts against real files in a
 * scratch directory, and compares lines, result codes, file stamps and the bytes left on disk.
 * Many tests walk a table of cases: a file is written, a window is made by NewText or TextOf, one
 * function runs, and the outcome is compared with the case. Windows made this way collect in a
 * list that TearDown clears, so the tests do not free them. The allocation failure set by
 * host::MemFailAt is shared state, armed just before the call under test and disarmed right after
 * it.
 */
#include "editor/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/text_buffer.h"
#include "host/dos_safe_write.h"
#include "host/memory.h"
#include "tests/host/file_size_limit.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"
#include "ui/message_box.h"

namespace editor {
namespace {

using testsupport::DosName;
using testsupport::LinesOf;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::ElementsAre;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

// Every text the file functions leave keeps the buffer's invariants.
void ExpectInvariants(const EditWindow* window) {
  ASSERT_GE(window->lineCount, 1);
  ASSERT_LE(window->lineCount, window->allocated);
  ASSERT_LE(window->allocated, window->capacity);
  for (uint32_t i = 0; i < window->allocated; ++i) {
    const LineRecord& l = window->lines[i];
    // An empty line owns no memory, so a null text and length 0 go together. With the next check
    // this means that an unused entry has a null text as well.
    EXPECT_EQ(l.text == nullptr, l.length == 0) << "line " << i;
    if (i >= window->lineCount) {
      EXPECT_EQ(l.length, 0) << "unused entry " << i;
    }
    if (l.length > 0) {
      EXPECT_NE(l.text[l.length - 1], ' ') << "line " << i;
    }
  }
}

// The file name a text owns, as the window ring gives it one.
void Name(EditWindow* window, const std::string& name) {
  // The window owns its name through the host allocator, so the old name is freed and the new one
  // allocated there; the extra byte holds the terminating zero.
  host::MemFree(window->fileName);
  window->fileName = static_cast<char*>(host::MemAlloc(name.size() + 1));
  std::memcpy(window->fileName, name.c_str(), name.size() + 1);
}

// Puts `lines` into the text; the text must be one empty line.
void Fill(EditWindow* window, const Lines& lines) {
  // The text already has one line, so size - 1 more make up the count: for two lines one is
  // inserted at index 1, for one line none. `lines` must hold at least one entry, as 0 - 1 would
  // become 65535 in the cast, and the capacity has to take them all.
  ASSERT_TRUE(InsertLines(window, 1, static_cast<uint16_t>(lines.size() - 1)));
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string line = testsupport::CharsOf(lines[i]);
    const LineRecord record = testsupport::RecordOf(line);
    ASSERT_TRUE(ReplaceLine(window, static_cast<uint16_t>(i), &record));
  }
}

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::MemFailAt(0);
    EditorStateInit();
    scratch_.emplace("velkrum-text-file", std::initializer_list<const char*>{});
    root_ = scratch_->Root();
  }
  void TearDown() override {
    host::MemFailAt(0);
    for (EditWindow* window : windows_) ClearText(window, true);
    scratch_.reset();
  }

  fs::path Path(const std::string& name) const { return root_ / name; }

  // A text of `capacity` lines named after the host file `file`.
  EditWindow* NewText(const fs::path& file, uint32_t capacity = 50) {
    EditWindow* window = CreateText(capacity);
    // Entered in the list before anything else is done with it, so TearDown clears the window even
    // when a test stops at an assertion.
    windows_.push_back(window);
    Name(window, DosName(file));
    return window;
  }
  EditWindow* TextOf(const Lines& lines, const fs::path& file) {
    EditWindow* window = NewText(file, std::max<uint32_t>(50, static_cast<uint32_t>(lines.size())));
    Fill(window, lines);
    return window;
  }

  // Gives the last part of each path, for directories as well as files. The set makes the order of
  // reading irrelevant, and comparing it whole shows a temporary file or an unexpected backup left
  // behind.
  Names Entries(const fs::path& directory) const {
    Names names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Whether permission bits bind this process (they do not for root).
  bool PermissionsBind() {
    // Tries to create a file in a directory without write permission; when none appears, the bits
    // bind. The probe is removed at the end because a later check compares the full list of
    // entries in the root.
    const fs::path probe = Path("probe");
    fs::create_directory(probe);
    fs::permissions(probe, fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(probe / "x") << "x";
    const bool bind = !fs::exists(probe / "x");
    fs::permissions(probe, fs::perms::owner_all);
    fs::remove_all(probe);
    return bind;
  }

  std::optional<testsupport::ScratchDirectory> scratch_;
  fs::path root_;
  std::vector<EditWindow*> windows_;
};

struct LoadCase {
  const char* name;
  std::string bytes;
  uint32_t capacity;
  uint8_t result;
  Lines lines;
  bool partial;  // saving the text would not give the file back
};

TEST_F(TextFileTest, LoadTextReadsTheFormat) {
  const std::string x255(255, 'x');
  // 1023 lines of 256 bytes each, then a full 255-byte piece whose CR is the
  // last byte of the reader's first 256 KiB block and whose LF opens the next.
  std::string acrossBlocks;
  Lines acrossBlocksLines;
  for (int i = 0; i < 1023; ++i) {
    acrossBlocks += std::string(254, 'b') + "\r\n";
    acrossBlocksLines.push_back(std::string(254, 'b'));
  }
  // 1023 lines of 254 letters and CR LF take 261,888 bytes; the 255 letters bring that to 262,143,
  // so the CR is byte 262,144, the last of the block.
  acrossBlocks += std::string(255, 'c') + "\r\nz";
  acrossBlocksLines.push_back(std::string(255, 'c'));
  acrossBlocksLines.push_back("z");
  const std::string longest(kMaxLineLength, 'x');
  // Line n holds n: a text of kMaxCapacity lines, whatever its first size.
  std::string mostLines;
  Lines mostLinesLines;
  // The line end goes before each line but the first, so the file has kMaxCapacity lines and no
  // more: a final line end would open another, empty line, which the full text could not take.
  for (uint32_t i = 0; i < kMaxCapacity; ++i) {
    mostLinesLines.push_back(std::to_string(i));
    mostLines += (i == 0 ? "" : "\n") + mostLinesLines.back();
  }
  // Dropped trailing blanks do not make a text partial, nor does a Ctrl-Z as the very last byte,
  // but a stray carriage return or anything dropped after a NUL or an earlier Ctrl-Z does. With
  // capacity 3, "a\nb\nc" loads fully, while "a\nb\nc\n" has too many lines because its final line
  // end opens a fourth, empty one. A line over kMaxLineLength goes on as a further line, and is
  // partial because saving writes a line end at the split.
  const LoadCase cases[] = {
      {"CR LF only is two empty lines", "\r\n", 50, 0, {"", ""}, false},
      {"a line end across the read blocks", acrossBlocks, 2000, 0, acrossBlocksLines, false},
      {"LF only", "a\nb\n c", 50, 0, {"a", "b", " c"}, false},
      {"carriage returns dropped anywhere", "a\rb\r\r\nc\r", 50, 0, {"ab", "c"}, true},
      {"Ctrl-Z in the middle ends the file", "abc\x1a" "def\nghi", 50, 0, {"abc"}, true},
      {"Ctrl-Z after a line end", "abc\r\n\x1a\n\n", 50, 0, {"abc", ""}, true},
      {"700 letters are one line", std::string(700, 'y'), 50, 0, {std::string(700, 'y')}, false},
      {"255 letters and a line end are one line", x255 + "\r\nz", 50, 0, {x255, "z"}, false},
      {"the longest line and a line end", longest + "\n", 50, 0, {longest, ""}, false},
      {"a line longer than the longest goes on", longest + "yz", 50, 0, {longest, "yz"}, true},
      {"trailing blanks dropped, tabs kept", "ab \t  \ncd   \n   ", 50, 0, {"ab \t", "cd", ""}, false},
      {"NUL ends the text of its piece", "ab\0cd\nef"s, 50, 0, {"ab", "ef"}, true},
      {"blanks before a NUL dropped", "ab \0x"s, 50, 0, {"ab"}, true},
      {"NUL drops the rest of its line", std::string(250, 'x') + "\0"s + std::string(300, 'y'),
       50, 0, {std::string(250, 'x')}, true},
      {"empty file is one empty line", "", 50, 0, {""}, false},
      {"a final line end gives an empty last line", "a\r\n", 50, 0, {"a", ""}, false},
      {"capacity 3, four lines", "a\nb\nc\nd", 3, ui::kErrorTooManyLines, {"a", "b", "c"}, true},
      {"capacity 3, three lines", "a\nb\nc", 3, 0, {"a", "b", "c"}, false},
      {"capacity 3, three lines and a line end", "a\nb\nc\n", 3, ui::kErrorTooManyLines, {"a", "b", "c"}, true},
      {"capacity 3, a carriage return and Ctrl-Z after the third line", "a\nb\nc\r\x1axyz", 3, 0,
       {"a", "b", "c"}, true},
      {"capacity 1, a line of two pieces", longest + "q", 1, ui::kErrorTooManyLines, {longest}, true},
      {"capacity 1, a line and a line end", x255 + "\n", 1, ui::kErrorTooManyLines, {x255}, true},
      {"the most lines a text holds", mostLines, kMaxCapacity, 0, mostLinesLines, false},
      {"70,000 lines", mostLines + "\nmore\nlines", kMaxCapacity, ui::kErrorTooManyLines,
       mostLinesLines, true},
      {"capacity 1, a full piece", x255, 1, 0, {x255}, false},
      {"a final Ctrl-Z is the format's", "abc\r\n\x1a", 50, 0, {"abc", ""}, false},
      {"a lone carriage return at the end", "abc\r", 50, 0, {"abc"}, true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path("T.TEX"), c.bytes);
    EditWindow* window = NewText(Path("T.TEX"), c.capacity);
    // The old lines need two places, so a text of capacity 1 is loaded without them.
    if (c.capacity > 1) {
      // Whatever the text held before goes, and every position with it.
      Fill(window, {"old", "text"});
      window->marker(1) = {2, 1};
      window->blockEnd() = {1, 1};
    }
    window->cursor() = {5, 0};
    // Set to the opposite of what is expected, so a load that does not touch the flag fails the
    // check.
    window->partialLoad = !c.partial;
    EXPECT_EQ(LoadText(window), c.result);
    EXPECT_EQ(LinesOf(window), c.lines);
    EXPECT_EQ(window->partialLoad, c.partial);
    // The file has not changed since the load, so a stamp taken now must equal the recorded one.
    // This holds for a load that ran out of lines too.
    EXPECT_EQ(window->fileStamp, host::DosGetFileStamp(window->fileName));
    EXPECT_TRUE(window->fileStamp.exists);
    for (const TextPosition& p : window->positions) EXPECT_EQ(p, (TextPosition{0, 0}));
    EXPECT_STREQ(window->fileName, DosName(Path("T.TEX")).c_str());
    ExpectInvariants(window);
  }
}

TEST_F(TextFileTest, SavedTextReadsBackAsWritten) {
  struct RoundTrip {
    const char* name;
    std::string loaded;
    std::string saved;
  };
  const std::string x255(255, 'x');
  // The first line end's CR ends the first 256 KiB block read, its LF opens
  // the next; the line before it is four of the longest lines and 63 letters.
  const std::string crLfAcrossBlocks(256 * 1024 - 1, 'r');
  std::string crLfAcrossBlocksSaved;
  // The 262,143 letters are 4 * 65,520 + 63, so the numbers rest on a kMaxLineLength of 65,520.
  // The four splits become real line ends in the saved file, as CR LF, because the one line end in
  // the loaded file is of that kind.
  for (int i = 0; i < 4; ++i) crLfAcrossBlocksSaved += std::string(kMaxLineLength, 'r') + "\r\n";
  crLfAcrossBlocksSaved += std::string(63, 'r');
  // A text has one kind of line end, taken from the first one in its file, so "a\nb\r\nc\n" is
  // saved with LF throughout. Dropped trailing blanks and the text after a Ctrl-Z do not come
  // back.
  const RoundTrip cases[] = {
      {"CR LF lines, none at the end", "one\r\ntwo", "one\r\ntwo"},
      {"CR LF only", "\r\n", "\r\n"},
      {"empty file", "", ""},
      {"final line end", "a\r\n\r\n", "a\r\n\r\n"},
      {"LF only stays LF", "a\nb\n", "a\nb\n"},
      {"mixed: the first line end decides", "a\nb\r\nc\n", "a\nb\nc\n"},
      {"mixed, CR LF first", "a\r\nb\nc", "a\r\nb\r\nc"},
      {"a CR LF cut by the read blocks", crLfAcrossBlocks + "\r\nz", crLfAcrossBlocksSaved + "\r\nz"},
      {"700 letters stay one line", std::string(700, 'y'), std::string(700, 'y')},
      {"a line of 255", x255 + "\r\n" + x255, x255 + "\r\n" + x255},
      {"trailing blanks", "ab  \r\ncd ", "ab\r\ncd"},
      {"text after Ctrl-Z", "x\x1ay", "x"},
      {"control characters and bytes above 127 stay", "\t\x01\xff\r\n\x84", "\t\x01\xff\r\n\x84"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path("T.TEX"), c.loaded);
    EditWindow* window = NewText(Path("T.TEX"), 2000);
    ASSERT_EQ(LoadText(window), 0);
    EXPECT_EQ(SaveText(window), 0);
    EXPECT_EQ(ReadFile(Path("T.TEX")), c.saved);
    // The saved file is now the text's file, whole.
    EXPECT_FALSE(window->partialLoad);
    // Saving has to renew the stamp from the load, or it would describe the file as it was before.
    EXPECT_EQ(window->fileStamp, host::DosGetFileStamp(window->fileName));
  }
}

TEST_F(TextFileTest, ReadTextLineKeepsTheCallersFlags) {
  WriteFile(Path("T.TEX"), "ab\ncd");
  std::FILE* file = std::fopen(Path("T.TEX").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  LineRecord record;
  // The high four bits stand for flags of the caller, which the reads below must leave alone. The
  // no-memory bit is set beforehand, so the successful read has to clear it.
  uint8_t flags = 0xF0 | kReadNoMemory;
  ASSERT_TRUE(ReadTextLine(file, &flags, &record));
  EXPECT_EQ(flags, 0xF0 | kReadLineEnd);
  EXPECT_EQ(testsupport::StringOf(record), "ab");
  host::MemFree(record.text);

  // The next allocation, the one for "cd", fails. The line end bit of the first read gives way to
  // the no-memory bit, and the record comes back empty, so there is nothing to free.
  host::MemFailAt(1);
  EXPECT_FALSE(ReadTextLine(file, &flags, &record));
  host::MemFailAt(0);
  EXPECT_EQ(flags, 0xF0 | kReadNoMemory);
  EXPECT_EQ(record.length, 0);
  EXPECT_EQ(record.text, nullptr);

  // The failed read has used up "cd", so this one stands at the end of the file. Both answer
  // false; the no-memory bit tells a failure from the end.
  flags = 0xF0 | kReadLineEnd;
  EXPECT_FALSE(ReadTextLine(file, &flags, &record));  // the end leaves the line end bit
  EXPECT_EQ(flags, 0xF0 | kReadLineEnd);
  std::fclose(file);
}

TEST_F(TextFileTest, LoadTextKeepsTheLinesReadBeforeMemoryRanOut) {
  const Lines lines = {"l1", "l2", "", "l3", "l4"};
  WriteFile(Path("T.TEX"), "l1\nl2\n\nl3\nl4");
  for (size_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EditWindow* window = NewText(Path("T.TEX"));
    host::MemFailAt(static_cast<long>(n));
    EXPECT_EQ(LoadText(window), ui::kErrorNoMemory);
    host::MemFailAt(0);
    // The n-th allocation is the n-th non-empty line's.
    const size_t kept = n < 3 ? n - 1 : n;
    // The empty third line needs no memory, so it is kept with the lines before a later failure.
    // For n = 2 just "l1" stays; for n = 3 the failure hits "l3", and the three lines "l1", "l2"
    // and "" stay. For n = 1 nothing is kept, and the text falls back to its one empty line.
    Lines expected(lines.begin(), lines.begin() + static_cast<long>(kept));
    if (expected.empty()) expected.emplace_back();
    EXPECT_EQ(LinesOf(window), expected);
    ExpectInvariants(window);
  }
}

TEST_F(TextFileTest, LoadTextAnswersEveryUnreadableFileWithOneEmptyLine) {
  WriteFile(Path("LOCKED.TEX"), "secret");
  fs::permissions(Path("LOCKED.TEX"), fs::perms::none);
  fs::create_directory(Path("DIR"));
  struct Case {
    const char* name;
    std::string file;
    bool needsPermissions;
    bool exists;  // so the empty text is not what the file holds
  };
  // Nothing writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(Path("FIFO.TEX").c_str(), 0600), 0);
  const Case cases[] = {
      {"missing file", DosName(Path("MISSING.TEX")), false, false},
      {"missing directory", DosName(Path("NO\\T.TEX")), false, false},
      {"a directory", DosName(Path("DIR")), false, true},
      {"a FIFO, which is never waited for", DosName(Path("FIFO.TEX")), false, true},
      {"another drive", "D:\\T.TEX", false, false},
      {"a file the user may not read", DosName(Path("LOCKED.TEX")), true, true},
  };
  const bool bind = PermissionsBind();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && !bind) continue;
    // Filled under another name first, so the failed load has to drop the old lines instead of
    // finding the text empty already.
    EditWindow* window = NewText(Path("unused"));
    Fill(window, {"old", "text"});
    Name(window, c.file);
    EXPECT_EQ(LoadText(window), ui::kErrorFileNotFound);
    EXPECT_EQ(LinesOf(window), Lines{""});
    EXPECT_STREQ(window->fileName, c.file.c_str());
    EXPECT_EQ(window->partialLoad, c.exists);
    EXPECT_EQ(window->fileStamp.exists, c.exists);
  }
}

TEST_F(TextFileTest, BinaryFilesLoadIntoAValidText) {
  std::string bytes;
  // The fixed seed gives the same bytes in each run. The first 256 are the values 0 to 255 in
  // order, so every byte value is in the file.
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(i < 256 ? i : random() & 0xFF);
  WriteFile(Path("BIN.EXE"), bytes);
  for (uint32_t capacity : {1u, 7u, 2000u}) {
    SCOPED_TRACE(capacity);
    EditWindow* window = NewText(Path("BIN.EXE"), capacity);
    const uint8_t result = LoadText(window);
    EXPECT_TRUE(result == 0 || result == ui::kErrorTooManyLines);
    ExpectInvariants(window);
    for (uint32_t i = 0; i < window->lineCount; ++i) {
      EXPECT_LE(window->lines[i].length, kMaxLineLength);
    }
    // Saved under another name, so BIN.EXE stays as it is for the next capacity.
    Name(window, DosName(Path("BIN.TXT")));
    EXPECT_EQ(SaveText(window), 0);
  }
}

struct BackupCase {
  const char* name;
  std::string directory;
  std::string saveAs;  // the file name the text carries
  std::vector<std::pair<std::string, std::string>> before;  // files on disk
  bool backups;
  std::vector<std::pair<std::string, std::string>> after;  // every file of the directory
  bool slashes = false;  // the name is typed with '/' rather than '\'
  const char* shownAs = nullptr;  // the name as the text carries it, when not `saveAs`
};

TEST_F(TextFileTest, SaveTextKeepsTheOldFileAsItsBackup) {
  // A backup is named after the file on disk plus ".BAK", with no extension replaced, so x.tex and
  // x.bib cannot overwrite each other's backup. When REPORT.TEX is saved over report.tex, both
  // resulting names keep the small letters. `after` lists the directory completely, so files that
  // must stay untouched stand in it too.
  const BackupCase cases[] = {
      {"the whole name and .BAK, an older backup goes", "a", "REPORT.TEX",
       {{"REPORT.TEX", "old"}, {"REPORT.TEX.BAK", "older"}}, true,
       {{"REPORT.TEX", "new"}, {"REPORT.TEX.BAK", "old"}}},
      {"a name without extension, in a directory with one", "b.d", "README",
       {{"README", "old"}}, true, {{"README", "new"}, {"README.BAK", "old"}}},
      {"the same, typed with slashes", "b2.d", "README", {{"README", "old"}}, true,
       {{"README", "new"}, {"README.BAK", "old"}}, true},
      {"every extension stays", "c", "archive.tar.gz", {{"archive.tar.gz", "old"}}, true,
       {{"archive.tar.gz", "new"}, {"archive.tar.gz.BAK", "old"}}},
      {"no old file, no backup", "d", "NEW.TEX", {}, true, {{"NEW.TEX", "new"}}},
      {"backups off", "e", "REPORT.TEX",
       {{"REPORT.TEX", "old"}, {"REPORT.TEX.BAK", "older"}}, false,
       {{"REPORT.TEX", "new"}, {"REPORT.TEX.BAK", "older"}}},
      {"a backup has a backup of its own", "f", "notes.bak", {{"notes.bak", "old"}}, true,
       {{"notes.bak", "new"}, {"notes.bak.BAK", "old"}}},
      {"names are found apart from case, the backup follows the name on disk", "g",
       "REPORT.TEX", {{"report.tex", "old"}}, true,
       {{"report.tex", "new"}, {"report.tex.BAK", "old"}}},
      {"a trailing dot is no part of the name", "h", "README.", {{"README", "old"}}, true,
       {{"README", "new"}, {"README.BAK", "old"}}},
      {"a trailing dot after an extension", "i", "A.TXT.", {{"A.TXT", "old"}}, true,
       {{"A.TXT", "new"}, {"A.TXT.BAK", "old"}}},
      {"files of one stem keep their own backups", "j", "x.bib",
       {{"x.tex", "text"}, {"x.tex.BAK", "text backup"}, {"x.bib", "old"}}, true,
       {{"x.tex", "text"}, {"x.tex.BAK", "text backup"}, {"x.bib", "new"}, {"x.bib.BAK", "old"}}},
      {"a name that is not UTF-8 keeps its bytes", "k", "bad\xFF.tex",
       {{"bad\xFF.tex", "old"}}, true, {{"bad\xFF.tex", "new"}, {"bad\xFF.tex.BAK", "old"}},
       false, "bad\xFE" "FF.tex"},
  };
  for (const BackupCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path directory = Path(c.directory);
    fs::create_directory(directory);
    for (const auto& [name, content] : c.before) WriteFile(directory / name, content);
    Editor().optionFlags = c.backups ? kOptionBackupCopies : 0;
    EditWindow* window = TextOf({"new"}, directory / c.saveAs);
    if (c.slashes) Name(window, (directory / c.saveAs).string());
    // The host byte 0xFF, which does not occur in UTF-8, is carried in the text's name as 0xFE and
    // the two letters FF. The literal in the case is split after \xFE because the letters would
    // otherwise be read as more hexadecimal digits.
    if (c.shownAs != nullptr) Name(window, DosName(directory) + "\\" + c.shownAs);
    EXPECT_EQ(SaveText(window), 0);
    Names expected;
    for (const auto& [name, content] : c.after) {
      expected.insert(name);
      EXPECT_EQ(ReadFile(directory / name), content) << name;
    }
    EXPECT_EQ(Entries(directory), expected);
  }
}

TEST_F(TextFileTest, SaveTextKeepsPermissionsAndWritesThroughLinks) {
  fs::create_directory(Path("real"));
  WriteFile(Path("real/MAIN.TEX"), "old");
  fs::permissions(Path("real/MAIN.TEX"), fs::perms::owner_read | fs::perms::owner_write |
                                             fs::perms::group_read);
  fs::create_directory(Path("work"));
  // The relative target is resolved from the link's own directory, so it leads from work to
  // real/MAIN.TEX. Putting a new file in place of the name in work would destroy the link, so the
  // save has to act on the target.
  fs::create_symlink("../real/MAIN.TEX", Path("work/MAIN.TEX"));
  EditWindow* window = TextOf({"new", "text"}, Path("work/MAIN.TEX"));
  Editor().optionFlags = 0;
  ASSERT_EQ(SaveText(window), 0);
  EXPECT_TRUE(fs::is_symlink(Path("work/MAIN.TEX")));
  EXPECT_EQ(ReadFile(Path("real/MAIN.TEX")), "new\ntext");
  EXPECT_EQ(fs::status(Path("real/MAIN.TEX")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(Path("real")), Names{"MAIN.TEX"});
  EXPECT_EQ(Entries(Path("work")), Names{"MAIN.TEX"});

  // A link to a file that does not exist yet makes the file.
  fs::create_symlink("../real/NEW.TEX", Path("work/NEW.TEX"));
  // The link's target is missing at this point, so following the name finds no file although work
  // has an entry for it.
  Name(window, DosName(Path("work/NEW.TEX")));
  ASSERT_EQ(SaveText(window), 0);
  EXPECT_TRUE(fs::is_symlink(Path("work/NEW.TEX")));
  EXPECT_EQ(ReadFile(Path("real/NEW.TEX")), "new\ntext");
}

TEST_F(TextFileTest, SaveTextThatFailsPartWayLeavesTheOldFile) {
  Lines lines;
  std::string bytes;
  // 200 lines of 46 to 48 characters with 199 line ends between them make 9,689 bytes, so the
  // limits below stop the save near its start, in the middle and one byte short of the end.
  for (int i = 0; i < 200; ++i) {
    lines.push_back("line " + std::to_string(i) + std::string(40, 'x'));
    bytes += (i > 0 ? "\n" : "") + lines.back();
  }
  const std::string old = "the old text\r\n";
  // Past the first byte, at the stream's buffer size, and at the very last byte.
  for (rlim_t limit : {rlim_t{1}, rlim_t{4096}, rlim_t{bytes.size() - 1}}) {
    SCOPED_TRACE(limit);
    WriteFile(Path("REPORT.TEX"), old);
    EditWindow* window = TextOf(lines, Path("REPORT.TEX"));
    window->flags = kModifiedFlag;
    uint8_t result;
    {
      // The limit is confined to this block because it must be lifted before the next round, whose
      // old file of 14 bytes would not fit under a limit of 1.
      host::FileSizeLimit full(limit);
      ASSERT_TRUE(full.active());
      result = SaveText(window);
    }
    EXPECT_EQ(result, ui::kErrorDiskFull);
    EXPECT_EQ(ReadFile(Path("REPORT.TEX")), old);
    EXPECT_EQ(Entries(root_), Names{"REPORT.TEX"});  // no backup, no temporary file
    // A failed save leaves the text marked as modified, so its changes still count as unsaved.
    EXPECT_EQ(window->flags, kModifiedFlag);
  }
  // Exactly room enough.
  EditWindow* window = TextOf(lines, Path("REPORT.TEX"));
  uint8_t result;
  {
    host::FileSizeLimit roomy(bytes.size());
    result = SaveText(window);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(Path("REPORT.TEX")), bytes);
}

TEST_F(TextFileTest, SaveTextThatCannotCreateLeavesEverythingAsItWas) {
  fs::create_directory(Path("locked"));
  WriteFile(Path("locked/A.TEX"), "old");
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  WriteFile(Path("READONLY.TEX"), "old");
  // In a writable directory this file could be replaced by renaming another over it, whatever its
  // own bits; the save must refuse it all the same.
  fs::permissions(Path("READONLY.TEX"), fs::perms::owner_read);
  fs::create_directory(Path("DIR.TEX"));
  // Opening a FIFO for writing normally waits for a reader, and there is none, so the save must
  // turn it down without waiting.
  ASSERT_EQ(mkfifo(Path("FIFO.TEX").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string file;
    bool needsPermissions;
  };
  const Case cases[] = {
      {"a FIFO as the file name", DosName(Path("FIFO.TEX")), false},
      {"a new file in a directory without write permission", DosName(Path("locked/B.TEX")), true},
      {"a file without write permission", DosName(Path("READONLY.TEX")), true},
      {"a missing directory", DosName(Path("missing/A.TEX")), false},
      {"a directory as the file name", DosName(Path("DIR.TEX")), false},
      {"another drive", "D:\\A.TEX", false},
  };
  const bool bind = PermissionsBind();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && !bind) continue;
    EditWindow* window = TextOf({"new"}, Path("unused"));
    Name(window, c.file);
    window->flags = kModifiedFlag;
    EXPECT_EQ(SaveText(window), ui::kErrorCannotCreate);
    EXPECT_EQ(window->flags, kModifiedFlag);
  }
  // Gives the write permission back, without which the file inside could not be deleted
  // afterwards.
  fs::permissions(Path("locked"), fs::perms::owner_all);
  EXPECT_EQ(Entries(Path("locked")), Names{"A.TEX"});
  EXPECT_EQ(ReadFile(Path("locked/A.TEX")), "old");
  EXPECT_EQ(ReadFile(Path("READONLY.TEX")), "old");
  EXPECT_EQ(Entries(root_), (Names{"locked", "READONLY.TEX", "DIR.TEX", "FIFO.TEX"}));
}

// Positions are written as column, then line, both from 0. The block fields are where the inserted
// text is expected to stand afterwards; `marker` and `markerAfter` are marker 1 before and after
// the insertion.
struct InsertCase {
  const char* name;
  Lines lines;
  TextPosition cursor;
  uint32_t capacity;
  std::string file;
  bool ok;
  Lines expected;
  TextPosition blockBegin;
  TextPosition blockEnd;
  TextPosition marker = {};
  TextPosition markerAfter = {};
};

TEST_F(TextFileTest, InsertFileMarksTheFileAndKeepsTheTail) {
  // Inserting "one\r\ntwo\r\n" at column 3 of "abcdef" gives "abcone", "two" and "def": the final
  // line end opens a line for the tail, and the block ends at its start, {0, 2}. Without that line
  // end the tail joins "two" and the block ends at {3, 1}. A cursor past the line end is reached
  // by filling in blanks. With capacity 3, "1\n2\n3\n4\n" stops after "2", because the third line
  // is needed for "def".
  const InsertCase cases[] = {
      {"two lines and a line end", {"abcdef"}, {3, 0}, 50, "one\r\ntwo\r\n", true,
       {"abcone", "two", "def"}, {3, 0}, {0, 2}},
      {"no final line end", {"abcdef"}, {3, 0}, 50, "one\ntwo", true, {"abcone", "twodef"},
       {3, 0}, {3, 1}},
      {"one line", {"abcdef"}, {3, 0}, 50, "XY", true, {"abcXYdef"}, {3, 0}, {5, 0}},
      {"past the line end", {"ab"}, {5, 0}, 50, "XY", true, {"ab   XY"}, {5, 0}, {7, 0}},
      {"past the line end, two lines", {"ab"}, {5, 0}, 50, "X\nY", true, {"ab   X", "Y"},
       {5, 0}, {1, 1}},
      {"blanks at the cursor", {"ab  cd"}, {3, 0}, 50, "X\nY", true, {"ab X", "Y cd"}, {3, 0},
       {1, 1}},
      {"only a line end", {"abcdef"}, {3, 0}, 50, "\n", true, {"abc", "def"}, {3, 0}, {0, 1}},
      {"a long line is one line", {"abcdef"}, {3, 0}, 50, std::string(300, 'q'), true,
       {"abc" + std::string(300, 'q') + "def"}, {3, 0}, {303, 0}},
      {"an empty file changes nothing", {"abcdef"}, {3, 0}, 50, "", true, {"abcdef"}, {}, {}},
      {"lines below move down", {"abcdef", "next"}, {3, 0}, 50, "one\ntwo\n", true,
       {"abcone", "two", "def", "next"}, {3, 0}, {0, 2}, {2, 1}, {2, 3}},
      {"one line into a full table", {"abcdef"}, {3, 0}, 1, "XY", true, {"abcXYdef"}, {3, 0},
       {5, 0}},
      {"two lines into a full table change nothing", {"abcdef", "z"}, {3, 0}, 2, "one\ntwo",
       false, {"abcdef", "z"}, {}, {}, {1, 1}, {1, 1}},
      {"the table runs full part way", {"abcdef"}, {3, 0}, 3, "1\n2\n3\n4\n", false,
       {"abc1", "2", "def"}, {3, 0}, {1, 1}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path("IN.TEX"), c.file);
    EditWindow* window = NewText(Path("unused"), c.capacity);
    Fill(window, c.lines);
    window->cursor() = c.cursor;
    window->marker(1) = c.marker;
    std::FILE* file = std::fopen(Path("IN.TEX").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(InsertFile(window, file), c.ok);
    std::fclose(file);
    EXPECT_EQ(LinesOf(window), c.expected);
    EXPECT_EQ(window->blockBegin(), c.blockBegin);
    EXPECT_EQ(window->blockEnd(), c.blockEnd);
    // A marker below the cursor's line moves with its own line: two added lines take it from {2,
    // 1} to {2, 3}.
    EXPECT_EQ(window->marker(1), c.markerAfter);
    EXPECT_EQ(window->cursor(), c.cursor);
    ExpectInvariants(window);
  }
}

// Whatever allocation fails, nothing of the text is lost: it is as it was,
// or the pieces read so far stand between the text before the cursor and a
// line that holds the text after it.
TEST_F(TextFileTest, InsertFileThatRunsOutOfMemoryLosesNothing) {
  // The lines are joined by "|". The pattern allows "one|abc|def|two", with no piece placed, and
  // goes up to "one|abcX1|X2|X3|def|two"; "abc" and "def" have to survive in either.
  const std::regex partial(R"(one\|abc(X1)?(\|X[23])*\|def\|two)");
  for (const std::string bytes : {"X1\nX2\nX3\n", "X1\nX2\nX3", "X1"}) {
    SCOPED_TRACE(bytes);
    WriteFile(Path("IN.TEX"), bytes);
    auto run = [&](long failAt, bool* ok) {
      EditWindow* window = NewText(Path("unused"));
      Fill(window, {"one", "abcdef", "two"});
      window->cursor() = {3, 1};
      window->marker(1) = {1, 2};
      std::FILE* file = std::fopen(Path("IN.TEX").c_str(), "rb");
      // Counting and failing start after the window is filled, so the set-up's own allocations are
      // neither counted nor hit.
      host::MemResetCounters();
      host::MemFailAt(failAt);
      *ok = InsertFile(window, file);
      host::MemFailAt(0);
      std::fclose(file);
      return window;
    };
    bool ok;
    // A run without a failure tells how many allocations the insertion makes; the loop then fails
    // them one by one. The count must be read before the next run resets it.
    run(0, &ok);
    ASSERT_TRUE(ok);
    const long needed = host::MemAllocCount();
    for (long n = 1; n <= needed; ++n) {
      SCOPED_TRACE(n);
      EditWindow* window = run(n, &ok);
      EXPECT_FALSE(ok);
      std::string text;
      for (const std::string& line : LinesOf(window)) text += (text.empty() ? "" : "|") + line;
      if (text != "one|abcdef|two") {
        EXPECT_TRUE(std::regex_match(text, partial)) << text;
      }
      // The marker was on "two", the last line, and must still be there however many pieces went
      // in above it.
      EXPECT_EQ(window->marker(1), (TextPosition{1, static_cast<uint16_t>(window->lineCount - 1)}));
      ExpectInvariants(window);
    }
  }
}

TEST_F(TextFileTest, WriteBlockWritesTheBlockCutAtLineEnds) {
  struct Case {
    const char* name;
    Lines lines;
    TextPosition begin;
    TextPosition end;
    std::string written;
  };
  // The end column is not part of the block: columns 1 to 4 of "abcdef" give "bcd". A column past
  // the line's end is cut back to it without adding blanks. A block over several lines writes a
  // line end after each line but the last, so an end at column 0 of "de" gives "abc\r\n".
  const Case cases[] = {
      {"within a line", {"abcdef"}, {1, 0}, {4, 0}, "bcd"},
      {"within a line, past its end", {"0123456789"}, {2, 0}, {40, 0}, "23456789"},
      {"within a line, all past its end", {"abc"}, {3, 0}, {9, 0}, ""},
      {"over lines", {"abc", "de", "fgh"}, {1, 0}, {2, 2}, "bc\r\nde\r\nfg"},
      {"over lines, begin past the first line's end", {"abc", "de"}, {5, 0}, {1, 1}, "\r\nd"},
      {"over lines, ending at column 0", {"abc", "de"}, {0, 0}, {0, 1}, "abc\r\n"},
      {"over lines, ending past the last line's end", {"abc", "0123456789"}, {0, 0}, {40, 1},
       "abc\r\n0123456789"},
      {"an empty line inside", {"a", "", "b"}, {0, 0}, {1, 2}, "a\r\n\r\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindow* window = NewText(Path("unused"));
    window->format.lfLineEnds = false;  // as loaded from a file with CR LF line ends
    Fill(window, c.lines);
    window->blockBegin() = c.begin;
    window->blockEnd() = c.end;
    std::FILE* file = std::fopen(Path("OUT.TEX").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(WriteBlock(window, file));
    // Closing writes out what the stream still buffers, so its result is part of showing that the
    // file is complete.
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(ReadFile(Path("OUT.TEX")), c.written);
  }
}

TEST_F(TextFileTest, WriteBlockReportsAFailedWrite) {
  Lines lines(100, std::string(200, 'w'));
  EditWindow* window = NewText(Path("unused"), 100);
  Fill(window, lines);
  // The end is column 0 of the last line, so that line adds nothing; the 99 lines above it hold
  // 19,800 letters, far more than the 1000 bytes allowed below.
  window->blockEnd() = {0, 99};
  std::FILE* file = std::fopen(Path("OUT.TEX").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  bool ok;
  {
    host::FileSizeLimit full(1000);
    ASSERT_TRUE(full.active());
    // The answer is taken before fclose, so the failure has to show in WriteBlock's own result.
    ok = WriteBlock(window, file);
    std::fclose(file);
  }
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace editor
