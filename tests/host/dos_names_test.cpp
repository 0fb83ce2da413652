// Host names in the DOS view: UTF-8 names as code page characters,
// stand-ins for what the code page cannot show, a trailing dot as no
// extension.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "host/code_points.h"
#include "host/cp437_utf8.h"
#include "host/dos.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using testsupport::WriteFile;
using Names = std::set<std::string>;

// Reads the file through DosOpen and returns its bytes, so a test can tell from the content which
// host file a DOS name reached. The text "(not found)" keeps a failed open apart from an empty
// file, which gives "".
std::string Opened(const std::string& dosName) {
  std::FILE* file = DosOpen(dosName.c_str(), "rb");
  if (file == nullptr) return "(not found)";
  std::string bytes;
  // The variable is an int because a char could not tell the byte 0xFF from EOF.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes += static_cast<char>(c);
  std::fclose(file);
  return bytes;
}

// Runs one search to its end, the record carrying it from call to call. Collecting into a set
// makes the result independent of the order in which the host lists its entries.
Names Found(const char* mask, uint8_t attributes = 0) {
  Names names;
  DosFindRecord record;
  for (bool found = DosFindFirst(mask, attributes, &record); found;
       found = DosFindNext(&record)) {
    names.insert(record.name);
  }
  return names;
}

// The names as the host has them, with no DOS view between. Tests compare the whole set, so the
// current directory must hold nothing but what the test made.
Names HostEntries() {
  Names names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

class DosNamesTest : public ::testing::Test {
 protected:
  testsupport::ScratchDirectory scratch_{"velkrum-dos-names", {}};
};

TEST_F(DosNamesTest, EveryHostNameIsListedInAViewThatOpensIt) {
  struct Case {
    std::string host;
    std::string listed;
  };
  // A byte that cannot be shown becomes 0xFE and its two hex digits: E9 alone gives FE "E9", and
  // the three UTF-8 bytes of the dash give three such groups. The literals are split because a hex
  // escape would swallow a following letter such as "e" or "b".
  const Case cases[] = {
      {"r\xC3\xA9sum\xC3\xA9.tex", "r\x82sum\x82.tex"},
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\x81\xE1" "e"},
      {"caf\xE9.tex", "caf\xFE" "E9.tex"},                         // not UTF-8
      {"a\xE2\x80\x94" "b.tex", "a\xFE" "E2\xFE" "80\xFE" "94b.tex"},  // not in the code page
      {"README", "README"},
  };
  Names listed;
  for (const Case& c : cases) {
    // Each file contains its own host name, so reading that name back below proves that the right
    // file was opened.
    WriteFile(c.host, c.host);
    listed.insert(c.listed);
  }
  EXPECT_EQ(Found("*.*"), listed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed);
    EXPECT_EQ(Opened(c.listed), c.host);
  }
  EXPECT_EQ(Found("*."), (Names{"Gr\x81\xE1" "e", "README"}));
  EXPECT_EQ(Found("R*.TEX"), (Names{"r\x82sum\x82.tex"}));
  EXPECT_EQ(Found("CAF\xFE" "e9.*"), (Names{"caf\xFE" "E9.tex"}));
}

TEST_F(DosNamesTest, DosNamesBecomeHostNames) {
  struct Case {
    const char* name;
    std::string dos;
    std::string host;
  };
  // Only dots at the very end are dropped, however many there are: "NOTES.." becomes "NOTES",
  // while the inner dot of "A.TXT." stays.
  const Case cases[] = {
      {"accents in UTF-8", "r\x82sum\x82.tex", "r\xC3\xA9sum\xC3\xA9.tex"},
      {"a line-drawing glyph", "a\xC4" "b", "a\xE2\x94\x80" "b"},
      {"a trailing dot", "README.", "README"},
      {"two trailing dots", "NOTES..", "NOTES"},
      {"a trailing dot after an extension", "A.TXT.", "A.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* file = DosOpen(c.dos.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(HostEntries(), Names{c.host});
    // Starts as 0xFF so that the zero expected below must have been stored by the call.
    uint8_t attributes = 0xFF;
    EXPECT_TRUE(DosGetAttributes(c.dos.c_str(), &attributes));
    EXPECT_EQ(attributes, 0);
    // Deleting by the same DOS name also empties the directory, which the next case needs because
    // it compares the complete listing.
    EXPECT_TRUE(DosDeleteFile(c.dos.c_str()));
    EXPECT_EQ(HostEntries(), Names{});
  }
}

TEST_F(DosNamesTest, ATrailingDotNamesTheFileWithoutExtensionEverywhere) {
  WriteFile("README", "text");
  fs::create_directory("Sub");
  EXPECT_EQ(Opened("readme."), "text");
  // The trailing dot is dropped from the directory part as well, so "Sub.\NOTES." ends up as
  // Sub/NOTES.
  EXPECT_TRUE(DosRenameFile("README.", "Sub.\\NOTES."));
  EXPECT_EQ(HostEntries(), Names{"Sub"});
  EXPECT_TRUE(fs::exists("Sub/NOTES"));

  char replacement[kDosPathSize];
  // The call stores the new file's DOS name in the array. The file is filled and closed before
  // DosReplaceFile moves it into place, so its buffered text is written out by then.
  std::FILE* file = DosCreateReplacement("SUB\\NOTES.", replacement);
  ASSERT_NE(file, nullptr);
  std::fputs("new", file);
  std::fclose(file);
  ASSERT_TRUE(DosReplaceFile(replacement, "SUB\\NOTES.", "SUB\\NOTES.BAK"));
  EXPECT_EQ(Opened("Sub\\Notes"), "new");
  EXPECT_EQ(Opened("Sub\\Notes.bak"), "text");
  EXPECT_EQ(Found("SUB\\*."), Names{"NOTES"});
}

TEST_F(DosNamesTest, HostPathsWithAccentsInDosForm) {
  fs::create_directory("Gr\xC3\xBC\xC3\x9F" "e");
  // In the code page 0x9A is the capital of 0x81, so ignoring case has to cover accented letters
  // too. The current directory is then reported as spelled on the disk, not as typed here.
  ASSERT_TRUE(DosChangeDirectory("GR\x9A\xE1" "E"));
  char path[kDosPathSize];
  ASSERT_TRUE(DosGetCurrentDirectory(path));
  EXPECT_TRUE(std::string(path).ends_with("\\Gr\x81\xE1" "e")) << path;

  char dos[kDosPathSize];
  ASSERT_TRUE(DosPathFromHost("/tmp/caf\xC3\xA9/x\xE9", dos, sizeof dos));
  EXPECT_STREQ(dos, "C:\\tmp\\caf\x82\\x\xFE" "E9");
}

TEST_F(DosNamesTest, NamesMatchedWithoutRegardToCaseFollowTheDirectory) {
  struct Case {
    const char* name;
    bool settled;        // the directory was last changed long before the first look
    bool sameTimestamp;  // the change leaves the directory's time as it was
  };
  const Case cases[] = {
      {"a settled directory that changes", true, false},
      {"a fresh directory changed within the same tick", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosInit();
    const fs::path directory = c.name;
    fs::create_directory(directory);
    WriteFile(directory / "a.tex", "a");
    if (c.settled) {
      // Has to follow the creation of a.tex, since adding an entry sets the directory's time to
      // now.
      fs::last_write_time(directory, fs::last_write_time(directory) - std::chrono::hours(1));
    }
    const std::string dos = std::string(c.name) + "\\";
    // The spelling differs from the disk's, so the directory's names must be consulted. What is
    // learnt here is what could be out of date after the change below.
    EXPECT_EQ(Opened(dos + "A.TEX"), "a");
    const fs::file_time_type before = fs::last_write_time(directory);
    WriteFile(directory / "b.tex", "b");
    fs::rename(directory / "a.tex", directory / "c.tex");
    // With the old time put back, the time alone cannot reveal the change; a directory this fresh
    // must still be answered correctly.
    if (c.sameTimestamp) fs::last_write_time(directory, before);
    EXPECT_EQ(Opened(dos + "B.TEX"), "b");
    EXPECT_EQ(Opened(dos + "C.TEX"), "a");
    EXPECT_EQ(Opened(dos + "A.TEX"), "(not found)");
  }
}

// A directory whose time lies a second back is read once, and that read
// answers the later names: a change that left its time as it was (which
// a change a second later cannot) is not seen.
TEST_F(DosNamesTest, ADirectoryChangedASecondAgoIsReadOnceForEveryName) {
  DosInit();
  const fs::path directory = "recent";
  fs::create_directory(directory);
  WriteFile(directory / "chapter.tex", "chapter");
  // The result lies 999,999,993 nanoseconds back, just short of a full second.
  const fs::file_time_type second = fs::last_write_time(directory) -
                                    std::chrono::milliseconds(1000) + std::chrono::nanoseconds(7);
  fs::last_write_time(directory, second);
  EXPECT_EQ(Opened("recent\\CHAPTER.TEX"), "chapter");
  WriteFile(directory / "preface.tex", "preface");
  // Adding the file moved the directory's time; setting it back makes it equal to the time at the
  // first read, so the earlier listing still answers.
  fs::last_write_time(directory, second);
  EXPECT_EQ(Opened("recent\\PREFACE.TEX"), "(not found)");
  // A difference of one millisecond is enough to have the directory read again.
  fs::last_write_time(directory, second + std::chrono::milliseconds(1));
  EXPECT_EQ(Opened("recent\\PREFACE.TEX"), "preface");
}

// In a directory as large as /usr/bin the names are looked for spelling
// by spelling instead of reading the directory; the answers must be those
// of a reading.
TEST_F(DosNamesTest, LargeDirectoriesAnswerAsIfRead) {
  DosInit();
  const fs::path directory = "large";
  fs::create_directory(directory);
  // The many long names are there to make the directory itself large; the assertion on st_size
  // below checks that this worked on the file system in use.
  for (int i = 0; i < 1000; ++i) {
    WriteFile(directory / ("filler-name-long-enough-to-take-space-" + std::to_string(i)), "");
  }
  // Two files differ only in case. Whichever spelling is asked for, the one that sorts first by
  // bytes is opened: "Edit.Rsc" comes before "eDIT.RSC" because 'E' is 0x45 and 'e' is 0x65.
  WriteFile(directory / "eDIT.RSC", "second");
  WriteFile(directory / "Edit.Rsc", "smallest");
  WriteFile(directory / "a1-b.tex", "digits");
  WriteFile(directory / "r\xC3\xA9sum\xC3\xA9.tex", "accents");
  fs::last_write_time(directory, fs::last_write_time(directory) - std::chrono::hours(1));
  struct stat info;
  ASSERT_EQ(stat(directory.c_str(), &info), 0);
  ASSERT_GE(info.st_size, 16384) << "too small to be looked for spelling by spelling";

  struct Case {
    const char* dos;
    const char* opens;
  };
  const Case cases[] = {
      {"large\\EDIT.RSC", "smallest"},
      {"large\\edit.rsc", "smallest"},
      {"LARGE\\EDIT.RSC", "smallest"},
      {"large\\A1-B.TEX", "digits"},
      {"large\\R\x82SUM\x82.TEX", "accents"},
      {"large\\NEW.TEX", "(not found)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(Opened(c.dos), c.opens);
  }
  // What was learnt of the directory goes with its change.
  WriteFile(directory / "new.tex", "new");
  // This name was answered "(not found)" a moment ago, and that answer must not outlive the
  // change.
  EXPECT_EQ(Opened("large\\NEW.TEX"), "new");
}

TEST(Cp437Utf8Test, CheckFedInPiecesAgreesWithTheWhole) {
  struct Case {
    std::string bytes;
    bool fits;
    bool high;
    bool fitsSoFar;  // as the start of a longer run
  };
  // The columns for a whole text and for a start differ in one case: "ab" and a lone C3 is
  // incomplete as a text but could still be continued. C3 followed by "a" is wrong whatever comes
  // next.
  const Case cases[] = {
      {"plain", true, false, true},
      {"\xC3\xA4\xE2\x94\x80", true, true, true},
      {"\xE2\x82\xAC", true, true, true},  // the euro sign, which the code page lacks
      {"\xF0\x9F\x98\x80", true, true, true},  // beyond the 16-bit code points
      {"\xC0\xAF", false, true, false},      // overlong
      {"\xED\xA0\x80", false, true, false},  // a surrogate
      {"ab\xC3", false, true, true},         // cut at the end
      {"\xC3" "a", false, true, false},
  };
  for (const Case& c : cases) {
    // The cuts include 0 and the full length, so an empty piece before or after the text is
    // covered, as is a cut inside a character.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(c.bytes) << " cut at " << cut);
      Utf8Check check;
      check.Feed(c.bytes.data(), cut);
      check.Feed(c.bytes.data() + cut, c.bytes.size() - cut);
      EXPECT_EQ(check.Fits(), c.fits);
      EXPECT_EQ(check.HighBytes(), c.high);
      EXPECT_EQ(check.FitsSoFar(), c.fitsSoFar);
    }
  }
}

TEST(Cp437Utf8Test, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char byte = static_cast<char>(b);
    // Three bytes suffice, since the code page's characters all lie within 16 bits: 0x82 takes two
    // and 0xC4 takes three.
    char encoded[3];
    const std::size_t length =
        static_cast<std::size_t>(EncodeCp437AsUtf8(&byte, 1, encoded) - encoded);
    Utf8Check check;
    check.Feed(encoded, length);
    EXPECT_TRUE(check.Fits());
    char16_t decoded = 0;
    std::size_t used = 0;
    bool lost = false;
    ASSERT_EQ(DecodeUtf8Text(encoded, length, &decoded, 1, &used, &lost), 1u);
    EXPECT_EQ(used, length);
    EXPECT_FALSE(lost);
    // The decoder gives back the code page byte, not the Unicode value: 0x82 returns as 0x82, not
    // 0xE9. Without the cast, bytes from 0x80 up would be negative where char is signed.
    EXPECT_EQ(decoded, static_cast<unsigned char>(byte));
    // Building the string by length keeps byte 0 as a name of one character instead of an empty
    // one.
    EXPECT_EQ(DosNameOfHostName(HostNameOfDosName(std::string(1, byte))), std::string(1, byte));
  }
}

}  // namespace
}  // namespace host
