/*
 * Tests how the macro list is written to a file and read back. Expected files are spelled out byte
 * for byte, and bytes reach the reader either from memory through Load or from a file in the
 * scratch directory. The macro list is state shared by the steps of a test, so MacroInit empties
 * it wherever a load must start from nothing; names already in the list are skipped and would hide
 * what the file holds. The later tests break things on purpose, with damaged lines, allocations
 * that fail and a limit on file size, and check what stays in the list, on disk and in the mark
 * for partly loaded files.
 */
#include "macros/macro_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/code_points.h"
#include "host/memory.h"
#include "macros/macro_list.h"
#include "tests/host/file_size_limit.h"
#include "tests/macros/macro_test_support.h"
#include "tests/support/scratch_directory.h"
#include "ui/pasted_key.h"

namespace macrotest {
namespace {

using ui::keys::CtrlK;
using ui::keys::Enter;
using ui::keys::F2;
using ui::keys::F3;

// Binary mode keeps each CR LF as two bytes, so results compare exactly with the expected strings.
// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written before the
// caller loads the file. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Hands the bytes to the reader without a file, so that embedded NULs and a missing last line end
// arrive as given.
macros::MacroStatus Load(const std::string& bytes) {
  return macros::LoadMacroBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class MacroFileTest : public MacroTest {
 protected:
  testsupport::ScratchDirectory scratch_{"velkrum-macro-file", {}};

  // A failed save is reported but does not stop the test; the text returned may then be that of an
  // earlier M.DAT.
  std::string Saved() {
    EXPECT_EQ(macros::SaveMacroFile("M.DAT"), macros::kMacroDone);
    return ReadFile("M.DAT");
  }
  // Copies the names, newest macro first, so the result outlives a later MacroInit.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < macros::MacroCount(); ++i) names.emplace_back(macros::NthMacro(i)->name);
    return names;
  }
};

TEST_F(MacroFileTest, EachMacroIsWrittenAsThreeLines) {
  struct Case {
    const char* name;
    macros::TriggerPair trigger;
    std::vector<uint16_t> keys;
    std::string file;
  };
  // The longest name allowed; ReaderTable shows 41 characters refused. The last case keeps a
  // pointer into this string, so it must outlive the table.
  const std::string forty(40, 'n');
  // Characters outside the code page travel as extended keys and are written by code point, here
  // with four digits and below with five.
  const uint16_t euro = host::ExtendedKeyOf(host::ExtendedCharOf(U'\u20AC'));
  const uint16_t smile = host::ExtendedKeyOf(host::ExtendedCharOf(U'\U0001F600'));
  // In "edges" the space, '>' and 255 stand as single bytes, while 1, 31, 256 and 0xFFFF need the
  // four-digit form. '<' becomes <003c> because a bare one would open such a form. The count is of
  // keys, not bytes: 8 keys fill far more than 8 characters. A macro without keys still has its
  // third line, left empty.
  const std::vector<Case> cases = {
      {"sig", {F2, 0}, {'a', 'b', Enter}, "sig\r\n3c00,0000,3\r\nab<0d00>\r\n"},
      {"edges",
       {CtrlK, 'x'},
       {' ', 1, '<', '>', 31, 255, 256, 0xFFFF},
       "edges\r\n000b,0078,8\r\n <0001><003c>><001f>\xff<0100><ffff>\r\n"},
      {" lead", {' ', 0}, {}, " lead\r\n0020,0000,0\r\n\r\n"},
      {"beyond the code page",
       {F2, 0},
       {euro, 'x', smile},
       "beyond the code page\r\n3c00,0000,3\r\n<U+20AC>x<U+1F600>\r\n"},
      {forty.c_str(), {0, 0}, {'z'}, forty + "\r\n0000,0000,1\r\nz\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    macros::MacroInit();
    Define(c.name, c.trigger, c.keys);
    EXPECT_EQ(Saved(), c.file);
    // Without this the macro just defined would still be there, and the checks below would pass
    // even if nothing were loaded.
    macros::MacroInit();
    EXPECT_EQ(macros::LoadMacroFile("M.DAT"), macros::kMacroDone);
    const macros::Macro* back = macros::NthMacro(0);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, c.name);
    EXPECT_EQ(back->trigger, c.trigger);
    EXPECT_EQ(KeysOf(c.name), c.keys);
  }
}

TEST_F(MacroFileTest, LoadingReversesTheOrderAndASecondSaveRestoresIt) {
  Define("first", {F2, 0}, {'1'});
  Define("second", {F3, 0}, {'2'});
  // The save runs from newest to oldest, so "second" comes first. Loading adds macros in file
  // order, which makes the last one read the newest: the list becomes "first", "second".
  const std::string written = Saved();
  EXPECT_EQ(written.find("second"), 0u) << "newest first";
  macros::MacroInit();
  ASSERT_EQ(macros::LoadMacroFile("M.DAT"), macros::kMacroDone);
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(macros::LoadMacroFile("M.DAT"), macros::kMacroDone);
  EXPECT_EQ(macros::MacroCount(), 2) << "names that exist are skipped";
  EXPECT_EQ(Saved().find("first"), 0u);
  // The file now begins with "first", so this load turns the order round once more and the next
  // save equals the original bytes.
  macros::MacroInit();
  ASSERT_EQ(macros::LoadMacroFile("M.DAT"), macros::kMacroDone);
  EXPECT_EQ(Saved(), written);
}

// What the reader makes of a file: its status and the names it loaded
// (newest first). Reading never runs past a line that breaks the format.
TEST_F(MacroFileTest, ReaderTable) {
  using macros::kMacroDone;
  using macros::kMacroFileDamaged;
  const std::string a = "a\r\n3c00,0000,1\r\nx\r\n";
  struct Case {
    const char* what;
    std::string file;
    macros::MacroStatus status;
    std::vector<std::string> names;
  };
  // Key numbers take one to four hexadecimal digits in either case, the count one to three decimal
  // digits up to 255. A code point needs a capital U and at least four digits, and is refused if
  // the code page has the character. The NUL case passes its length because the literal alone
  // would end at the NUL. A macro that breaks the format adds nothing, but those before it stay.
  const std::vector<Case> cases = {
      {"an empty file", "", kMacroDone, {}},
      {"one macro", a, kMacroDone, {"a"}},
      {"line feeds alone", "a\n3c00,0000,1\nx\nb\n3d00,0000,0\n\n", kMacroDone, {"b", "a"}},
      {"no line end after the last keys", "a\r\n3c00,0000,2\r\nxy", kMacroDone, {"a"}},
      {"an empty name line ends the file", a + "\r\nb\r\n3d00,0000,0\r\n\r\n", kMacroDone, {"a"}},
      {"upper case and short hexadecimal", "a\r\n3C00,b,1\r\n<D>\r\n", kMacroDone, {"a"}},
      {"a name of 41 characters",
       std::string(41, 'n') + "\r\n0000,0000,0\r\n\r\n",
       kMacroFileDamaged,
       {}},
      {"a count over 255",
       "a\r\n3c00,0000,256\r\n" + std::string(256, 'x') + "\r\n",
       kMacroFileDamaged,
       {}},
      {"a count of four digits", "a\r\n3c00,0000,0001\r\nx\r\n", kMacroFileDamaged, {}},
      {"a key that is not hexadecimal", "a\r\n3g00,0000,1\r\nx\r\n", kMacroFileDamaged, {}},
      {"five hexadecimal digits", "a\r\n3c000,0000,1\r\nx\r\n", kMacroFileDamaged, {}},
      {"a missing comma", "a\r\n3c00 0000,1\r\nx\r\n", kMacroFileDamaged, {}},
      {"no count", "a\r\n3c00,0000,\r\nx\r\n", kMacroFileDamaged, {}},
      {"text after the count", "a\r\n3c00,0000,1 \r\nx\r\n", kMacroFileDamaged, {}},
      {"fewer keys than the count", "a\r\n3c00,0000,3\r\nxy\r\n", kMacroFileDamaged, {}},
      {"more keys than the count", "a\r\n3c00,0000,1\r\nxy\r\n", kMacroFileDamaged, {}},
      {"an unclosed key", "a\r\n3c00,0000,1\r\n<0d00\r\n", kMacroFileDamaged, {}},
      {"an empty key form", "a\r\n3c00,0000,1\r\n<>\r\n", kMacroFileDamaged, {}},
      {"code points", "a\r\n3c00,0000,2\r\n<U+2014><u+1f600>\r\n", kMacroFileDamaged, {}},
      {"code points in upper case", "a\r\n3c00,0000,2\r\n<U+2014><U+1f600>\r\n", kMacroDone,
       {"a"}},
      {"a code point of three digits", "a\r\n3c00,0000,1\r\n<U+0AC>\r\n", kMacroFileDamaged, {}},
      {"a code point the code page has", "a\r\n3c00,0000,1\r\n<U+00E4>\r\n", kMacroFileDamaged,
       {}},
      {"a code point beyond Unicode", "a\r\n3c00,0000,1\r\n<U+110000>\r\n", kMacroFileDamaged,
       {}},
      {"a surrogate", "a\r\n3c00,0000,1\r\n<U+D800>\r\n", kMacroFileDamaged, {}},
      {"a control character as a key", "a\r\n3c00,0000,1\r\n\t\r\n", kMacroFileDamaged, {}},
      {"a NUL in the name", std::string("a\0b\r\n3c00,0000,0\r\n\r\n", 19), kMacroFileDamaged, {}},
      {"the end after the name", "a\r\n", kMacroFileDamaged, {}},
      {"the end after the numbers", "a\r\n3c00,0000,1\r\n", kMacroFileDamaged, {}},
      {"damage in the second macro keeps the first",
       a + "b\r\n3d00,0000,x\r\n\r\n",
       kMacroFileDamaged,
       {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    macros::MacroInit();
    EXPECT_EQ(Load(c.file), c.status);
    EXPECT_EQ(Names(), c.names);
  }
}

// Where a damaged file breaks: the line that breaks the format, or the
// one missing at the end.
TEST_F(MacroFileTest, DamageIsPlacedAtItsLine) {
  const std::string a = "a\r\n3c00,0000,1\r\nx\r\n";
  struct Case {
    const char* what;
    std::string file;
    unsigned line;
  };
  const Case cases[] = {
      {"a name of 41 characters", std::string(41, 'n') + "\r\n", 1},
      {"the second macro's numbers", a + "b\r\n3d00,0000,x\r\n\r\n", 5},
      {"the third macro's keys", a + a + "c\r\n3e00,0000,2\r\nz\r\n", 9},
      {"the end after a name", a + "b\r\n", 5},
      {"the end after the numbers", a + "b\n3d00,0000,1\n", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    macros::MacroInit();
    unsigned line = 0;
    EXPECT_EQ(macros::LoadMacroBytes(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(),
                                     &line),
              macros::kMacroFileDamaged);
    EXPECT_EQ(line, c.line);
    WriteFile("M.DAT", c.file);
    macros::MacroInit();
    // Cleared so that the number from the load in memory cannot pass for the one from the file.
    line = 0;
    EXPECT_EQ(macros::LoadMacroFile("M.DAT", &line), macros::kMacroFileDamaged);
    EXPECT_EQ(line, c.line);
  }
}

// A file that did not load whole stays marked, under any case of its name,
// until it is written or loads whole; no other file is.
TEST_F(MacroFileTest, AFileThatDidNotLoadWholeIsMarkedUntilWrittenOrLoadedWhole) {
  const std::string a = "a\r\n3c00,0000,1\r\nx\r\n";
  const std::string damaged = a + "b\r\n3d00,0000,x\r\n\r\n";
  WriteFile("M.DAT", damaged);
  WriteFile("WHOLE.DAT", a);
  // Drive, current directory and lower case spell the same M.DAT: the mark belongs to the file,
  // not to the text it was loaded by.
  const std::string full = "C:" + std::filesystem::current_path().string() + "\\m.dat";
  EXPECT_EQ(macros::LoadMacroFile("WHOLE.DAT"), macros::kMacroDone);
  EXPECT_FALSE(macros::MacroFileLoadedPartly("WHOLE.DAT"));
  EXPECT_EQ(macros::LoadMacroFile("M.DAT"), macros::kMacroFileDamaged);
  for (const std::string& name : {std::string("M.DAT"), std::string("m.dat"), full}) {
    EXPECT_TRUE(macros::MacroFileLoadedPartly(name.c_str())) << name;
  }
  EXPECT_FALSE(macros::MacroFileLoadedPartly("WHOLE.DAT"));
  EXPECT_FALSE(macros::MacroFileLoadedPartly("OTHER.DAT"));
  EXPECT_EQ(macros::SaveMacroFile("m.dat"), macros::kMacroDone);
  EXPECT_FALSE(macros::MacroFileLoadedPartly("M.DAT"));

  // Marks the file again, to show the other way out. Writing it here bypasses the macro module, so
  // only the whole load that follows clears the mark, even though "a" is already in the list and
  // is skipped.
  WriteFile("M.DAT", damaged);
  EXPECT_EQ(macros::LoadMacroFile("M.DAT"), macros::kMacroFileDamaged);
  WriteFile("M.DAT", a);
  EXPECT_EQ(macros::LoadMacroFile("M.DAT"), macros::kMacroDone);
  EXPECT_FALSE(macros::MacroFileLoadedPartly("M.DAT"));

  // A load cut short by memory is no whole load either.
  macros::MacroInit();
  host::MemResetCounters();
  ASSERT_EQ(macros::LoadMacroFile("WHOLE.DAT"), macros::kMacroDone);
  // What loading a file of one macro allocates. One allocation more falls in the second macro of
  // TWO.DAT, provided "a" is added anew, hence the MacroInit.
  const long perMacro = host::MemAllocCount();
  macros::MacroInit();
  WriteFile("TWO.DAT", a + "b\r\n3d00,0000,1\r\ny\r\n");
  host::MemResetCounters();
  host::MemFailAt(perMacro + 1);
  EXPECT_EQ(macros::LoadMacroFile("TWO.DAT"), macros::kMacroNoMemory);
  EXPECT_TRUE(macros::MacroFileLoadedPartly("TWO.DAT"));

  // More damaged files than there is room for: every file counts as one.
  macros::MacroInit();
  for (int i = 0; i < 5; ++i) {
    const std::string name = "D" + std::to_string(i) + ".DAT";
    WriteFile(name, damaged);
    EXPECT_EQ(macros::LoadMacroFile(name.c_str()), macros::kMacroFileDamaged);
  }
  EXPECT_TRUE(macros::MacroFileLoadedPartly("D0.DAT"));
  // This name was never loaded and was unmarked above. With the room used up the answer errs
  // towards "partly", so no damaged file is forgotten.
  EXPECT_TRUE(macros::MacroFileLoadedPartly("OTHER.DAT"));
}

TEST_F(MacroFileTest, LoadFailures) {
  EXPECT_EQ(macros::LoadMacroFile("NONE.DAT"), macros::kMacroFileUnreadable);
  const std::string two = "a\r\n3c00,0000,1\r\nx\r\nb\r\n3d00,0000,1\r\ny\r\n";
  host::MemResetCounters();
  ASSERT_EQ(Load(two), macros::kMacroDone);
  // Both macros have one key and so cost the same; half the total is the share of one.
  const long perMacro = host::MemAllocCount() / 2;
  macros::MacroInit();
  host::MemFailAt(perMacro + 1);  // the record of the second macro
  EXPECT_EQ(Load(two), macros::kMacroNoMemory);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
}

TEST_F(MacroFileTest, AFailedSaveLeavesTheOldFile) {
  const std::string old = "old\r\n3c00,0000,0\r\n\r\n";
  WriteFile("M.DAT", old);
  std::vector<uint16_t> keys(255, 'k');
  // Each macro takes about 277 bytes in the file, 40 of them some 11,000, so the limit of 4096
  // stops the save partway.
  for (int i = 0; i < 40; ++i) Define(("m" + std::to_string(i)).c_str(), {uint16_t(i), 0}, keys);
  {
    host::FileSizeLimit limit(4096);
    // Without a working limit the save would succeed and replace the old file, and the checks
    // below would mean nothing.
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(macros::SaveMacroFile("M.DAT"), macros::kMacroWriteError);
  }
  EXPECT_EQ(ReadFile("M.DAT"), old);
  size_t entries = 0;
  // Only M.DAT may be there, so the count has to come before DIR is created.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1u) << "no replacement file is left behind";
  std::filesystem::create_directory("DIR");
  // A directory under that name and a missing directory both fail before any writing, and so
  // report a different status from the save cut short above.
  EXPECT_EQ(macros::SaveMacroFile("DIR"), macros::kMacroCannotCreate);
  EXPECT_EQ(macros::SaveMacroFile("NODIR\\M.DAT"), macros::kMacroCannotCreate);
}

TEST_F(MacroFileTest, FileNameIsACopyAndEmptyMeansNone) {
  EXPECT_EQ(macros::MacroFileName(), nullptr);
  char name[] = "ONE.DAT";
  ASSERT_TRUE(macros::SetMacroFileName(name));
  name[0] = 'X';
  EXPECT_STREQ(macros::MacroFileName(), "ONE.DAT");
  // The copy of the new name fails, and the old name must survive that, so it may be given up only
  // once the copy exists.
  host::MemFailAt(1);
  EXPECT_FALSE(macros::SetMacroFileName("TWO.DAT"));
  EXPECT_STREQ(macros::MacroFileName(), "ONE.DAT");
  ASSERT_TRUE(macros::SetMacroFileName(""));
  EXPECT_EQ(macros::MacroFileName(), nullptr);
}

}  // namespace
}  // namespace macrotest
