/*
 * Exercises the stack of resource sources and the loader, from hand-made byte images up to the
 * built-in sets. Byte builders put together an offset table followed by resources, each with S
 * (pointer slots), T (text bytes) and a tree of lists and leaves. A test pushes such an image from
 * memory, or writes it as EDIT.RSC and pushes the file, then loads by index from the source on top
 * and inspects the nodes. Loaded blocks belong to the test and are freed apart from their source.
 * The tests share the source stack, the failure injection, the current directory and PATH, so the
 * fixture sets these before each one.
 */
#include "ui/find_on_path.h"
#include "ui/resource_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/dos.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace ui {
namespace {

using testsupport::WriteFile;

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A set image: offset table, then the resources in order.
Bytes SetOf(const std::vector<Bytes>& resources) {
  Bytes image;
  // The first resource starts right after the table, so the first offset divided by 4 is also the
  // number of resources. Two resources of 13 bytes get the offsets 8 and 21.
  uint32_t offset = 4 * resources.size();
  for (const Bytes& resource : resources) {
    // Offsets are stored with the high byte first, whatever the byte order of the host.
    for (int shift : {24, 16, 8, 0}) image.push_back(static_cast<uint8_t>(offset >> shift));
    offset += resource.size();
  }
  for (const Bytes& resource : resources)
    image.insert(image.end(), resource.begin(), resource.end());
  return image;
}

// A resource whose root is a leaf holding `text`.
Bytes MessageResource(const std::string& text) {
  // S is 0 because a leaf root needs no slots, and T counts the text plus its terminating zero:
  // "Disk full." gives T = 11 and a leaf length of 10. Only the low bytes are filled in, so `text`
  // may hold at most 254 characters.
  Bytes resource = {
      0, 0, 0, static_cast<uint8_t>(text.size() + 1), 0, 0, static_cast<uint8_t>(text.size())};
  resource.insert(resource.end(), text.begin(), text.end());
  return resource;
}

// The worked example: the "Ok" button row.
const Bytes kOkRow = {0x00, 0x02, 0x00, 0x10, 0x02, 0x00, 0x00, 0x05, 0x07, 0x01, 0x00, 0x00, 0x00,
                      0x00, 0x00, 0x09, 0x01, 0x01, 0x00, 0x03, 0x04, 0x20, 0x4F, 0x6B, 0x20};

// The result only points into `bytes`, and a memory source keeps that pointer, so the vector must
// stay alive and unchanged while the source is pushed.
lang::SetImage ImageOf(const Bytes& bytes) {
  return {bytes.data(), bytes.size()};
}

// Valid for a leaf only: its node points straight at the bytes, with no length in front. A leaf
// with a zero among its bytes has to be compared with memcmp instead.
const char* Text(void* node) {
  return static_cast<const char*>(node);
}
// Valid for a list only: its node is a bare array with one pointer per child. No count is stored,
// so the caller must know how many children there are.
void** Children(void* node) {
  return static_cast<void**>(node);
}

// Gives each test an empty source stack and a scratch tree with the directories "work" and "lib",
// with "work" as the current directory.
class ResourceSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::MemFailAt(0);
    host::DosInit();
    // Some tests end with a source still pushed, so the stack is reset here and again in TearDown.
    ResourceSetInit();
    scratch_.emplace("velkrum-resource-set", std::initializer_list<const char*>{"PATH"});
    root_ = scratch_->Root();
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "lib");
    fs::current_path(root_ / "work");
    // "none" is never created, so a search along PATH finds nothing until a test adds a directory
    // that holds the file.
    setenv("PATH", (root_ / "none").c_str(), 1);
  }
  void TearDown() override {
    ResourceSetInit();
    host::MemFailAt(0);
    scratch_.reset();
  }

  fs::path root_;

 private:
  std::optional<testsupport::ScratchDirectory> scratch_;
};

TEST_F(ResourceSetTest, LeafRootLoadsAsZeroTerminatedText) {
  const Bytes image = SetOf({MessageResource("Disk full.")});
  ASSERT_TRUE(PushMemorySource(ImageOf(image)));
  void* root = LoadResource(0);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(Text(root), "Disk full.");
  FreeResource(root);
}

// S = 5 is the root's three slots plus the inner list's two. T = 3 although "A" and its zero need
// only 2, so a spare text byte must not make the loader refuse the resource.
TEST_F(ResourceSetTest, ListsAreSlotArraysAndEmptyLeavesAreNull) {
  // { [] { [] [41] } [] } with T one more than needed, as the built-in sets
  // sometimes have it.
  const Bytes image = SetOf({{0, 5, 0, 3, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0x41, 0, 0, 0}});
  ASSERT_TRUE(PushMemorySource(ImageOf(image)));
  void* root = LoadResource(0);
  ASSERT_NE(root, nullptr);
  void** children = Children(root);
  EXPECT_EQ(children[0], nullptr);
  EXPECT_EQ(children[2], nullptr);
  // The root's array comes first in the block, the inner list's right after.
  ASSERT_EQ(children[1], children + 3);
  void** inner = Children(children[1]);
  EXPECT_EQ(inner[0], nullptr);
  ASSERT_NE(inner[1], nullptr);
  EXPECT_EQ(std::memcmp(inner[1], "A\0", 2), 0);
  FreeResource(root);
}

// A null result therefore does not by itself mean failure; here the allocation count, unchanged by
// the load, shows that no block was made that would need freeing.
TEST_F(ResourceSetTest, EmptyLeafRootIsNullWithoutAllocation) {
  const Bytes image = SetOf({{0, 0, 0, 1, 0, 0, 0}});
  ASSERT_TRUE(PushMemorySource(ImageOf(image)));
  const long before = host::MemAllocCount();
  EXPECT_EQ(LoadResource(0), nullptr);
  EXPECT_EQ(host::MemAllocCount(), before);
}

TEST_F(ResourceSetTest, TopSourceShadowsTheOneBelowUntilPopped) {
  const Bytes mainSet = SetOf({MessageResource("main 0"), MessageResource("main 1")});
  const Bytes editorSet = SetOf({MessageResource("editor 0")});
  ASSERT_TRUE(PushMemorySource(ImageOf(mainSet)));
  ASSERT_TRUE(PushMemorySource(ImageOf(editorSet)));
  void* shadowed = LoadResource(0);
  EXPECT_STREQ(Text(shadowed), "editor 0");
  // The lookup stays within the top source: index 1 exists in the main set below, yet it is not
  // found there.
  EXPECT_EQ(LoadResource(1), nullptr);  // beyond the editor set's table
  PopSource();
  void* restored = LoadResource(0);
  EXPECT_STREQ(Text(restored), "main 0");
  PopSource();
  // Loaded resources do not depend on their source.
  EXPECT_STREQ(Text(shadowed), "editor 0");
  FreeResource(shadowed);
  FreeResource(restored);
}

TEST_F(ResourceSetTest, PopOnEmptyStackDoesNothing) {
  PopSource();
  EXPECT_EQ(TopSource(), nullptr);
  EXPECT_EQ(LoadResource(0), nullptr);
}

TEST_F(ResourceSetTest, TwoLoadsAreIndependentCopies) {
  const Bytes image = SetOf({kOkRow});
  ASSERT_TRUE(PushMemorySource(ImageOf(image)));
  void* first = LoadResource(0);
  void* second = LoadResource(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Writes into the first copy, both in a leaf's bytes and in the root's slot array, must not show
  // in the second, which would fail if loads shared a cached block or pointed into the image.
  static_cast<uint8_t*>(Children(first)[0])[2] = 1;  // the group's current button
  Children(first)[1] = nullptr;
  EXPECT_EQ(static_cast<uint8_t*>(Children(second)[0])[2], 0);
  // The label follows five bytes of button data, hence the + 5.
  EXPECT_STREQ(Text(Children(second)[1]) + 5, " Ok ");
  FreeResource(first);
  FreeResource(second);
}

TEST_F(ResourceSetTest, FileOnPathIsUsedWhenNotInCurrentDirectory) {
  const Bytes fileSet = SetOf({MessageResource("from the file")});
  const Bytes builtIn = SetOf({MessageResource("built in")});
  // The first entry does not exist, so the search has to go on to the second one to find the file.
  setenv("PATH", ((root_ / "none").string() + ":" + (root_ / "lib").string()).c_str(), 1);

  // Without the file anywhere the built-in set is used.
  ASSERT_TRUE(PushMainSet(ImageOf(builtIn)));
  // An equal pointer, not just equal contents, shows that the built-in bytes are used in place.
  EXPECT_EQ(TopSource()->image, builtIn.data());
  PopSource();

  // Found along PATH, in another case than asked for.
  WriteFile(root_ / "lib" / "edit.rsc", fileSet);
  const char* found = FindOnPath("EDIT.RSC");
  ASSERT_NE(found, nullptr);
  std::string dosLib = "C:" + (root_ / "lib").string();
  std::replace(dosLib.begin(), dosLib.end(), '/', '\\');
  // The path comes back in DOS form with the name spelled as it was asked for, although the file
  // on disk is in lower case.
  EXPECT_EQ(std::string(found), dosLib + "\\EDIT.RSC");
  ASSERT_TRUE(PushMainSet(ImageOf(builtIn)));
  void* fromPath = LoadResource(0);
  EXPECT_STREQ(Text(fromPath), "from the file");
  PopSource();
  EXPECT_STREQ(Text(fromPath), "from the file");  // outlives the file's image
  FreeResource(fromPath);

  // The current directory comes first.
  WriteFile(root_ / "work" / "EDIT.RSC", SetOf({MessageResource("current directory")}));
  EXPECT_STREQ(FindOnPath("EDIT.RSC"), "EDIT.RSC");
  ASSERT_TRUE(PushMainSet(ImageOf(builtIn)));
  void* fromHere = LoadResource(0);
  EXPECT_STREQ(Text(fromHere), "current directory");
  FreeResource(fromHere);
}

TEST_F(ResourceSetTest, FailedAllocationLeavesStackAsBefore) {
  const Bytes image = SetOf({kOkRow});
  WriteFile(root_ / "work" / "EDIT.RSC", image);
  // PushFileSource allocates the record, then the file's image.
  for (long failing : {1L, 2L}) {
    host::MemFailAt(failing);
    EXPECT_FALSE(PushFileSource("EDIT.RSC")) << failing;
    EXPECT_EQ(TopSource(), nullptr);
  }
  host::MemFailAt(1);
  EXPECT_FALSE(PushMemorySource(ImageOf(image)));
  EXPECT_EQ(TopSource(), nullptr);
  // Failures are switched off for the push, so that the next one hits the load alone. After that
  // failed load the source is still on the stack and the same index loads without a new push.
  host::MemFailAt(0);
  ASSERT_TRUE(PushMemorySource(ImageOf(image)));
  host::MemFailAt(1);
  EXPECT_EQ(LoadResource(0), nullptr);
  host::MemFailAt(0);
  void* root = LoadResource(0);
  EXPECT_NE(root, nullptr);
  FreeResource(root);
}

// Each image goes in twice. From memory only its size is checked, so the damage has to be caught
// by LoadResource; from a file the whole set is checked at the push. Either way the load gives
// null and the stack ends empty.
TEST_F(ResourceSetTest, DamagedSetsNeverReadOutOfBounds) {
  struct Case {
    const char* what;
    Bytes image;
    uint16_t index;
    bool fileAccepted;  // the set as a whole is sound; only this index is not
  };
  Bytes truncated = SetOf({kOkRow});
  truncated.pop_back();
  Bytes slotsShort = SetOf({kOkRow});
  // The low byte of S, after the 4-byte table: one slot is declared where the list has two
  // children.
  slotsShort[4 + 1] = 1;
  Bytes textShort = SetOf({kOkRow});
  // The low byte of T: the two leaves need 5 + 1 and 9 + 1 bytes, 16 in all, so 15 is one short.
  textShort[4 + 3] = 15;
  Bytes tooLarge = SetOf({kOkRow});
  tooLarge.resize(65536);
  // 65 lists of one child each around an empty leaf. S = 65 is the right slot count, so only the
  // depth of nesting can be the reason for refusal.
  Bytes deep = {0, 65, 0, 0};
  deep.insert(deep.end(), 65, 1);
  deep.insert(deep.end(), {0, 0, 0});
  // Some rows sit exactly on a limit: 0x3FFF slots of 4 bytes plus T = 4 make 65532 + 4 = 65536.
  // "offset past the end" has a sound resource 0, and its second entry points to 200 in an image
  // of 15 bytes. In the last two rows the set is sound and only the index is wrong, so the file is
  // accepted.
  const Case cases[] = {
      {"truncated leaf", truncated, 0, false},
      {"truncated header", {0, 0, 0, 4, 0, 0}, 0, false},
      {"offset past the end", {0, 0, 0, 8, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0}, 1, false},
      {"S too small", slotsShort, 0, false},
      {"T too small", textShort, 0, false},
      {"S x 4 + T of 64 KiB", SetOf({{0x3F, 0xFF, 0, 4, 1, 0, 0, 0}}), 0, false},
      {"leaf root with slots", SetOf({{0, 1, 0, 3, 0, 0, 2, 'O', 'k'}}), 0, false},
      {"lists nested too deep", SetOf({deep}), 0, false},
      {"empty offset table", {0, 0, 0, 0, 0, 0, 0, 0}, 0, false},
      {"image of 64 KiB", tooLarge, 0, false},
      {"index beyond the table", SetOf({kOkRow}), 1, true},
      {"index far beyond the image", SetOf({kOkRow}), 0xFFFF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 65535 bytes is the largest image a memory source takes. When the push is refused, the load
    // below runs on an empty stack and must give null as well.
    const bool memoryAccepted = c.image.size() < 65536;
    EXPECT_EQ(PushMemorySource(ImageOf(c.image)), memoryAccepted);
    EXPECT_EQ(LoadResource(c.index), nullptr);
    if (memoryAccepted) PopSource();

    WriteFile(root_ / "work" / "EDIT.RSC", c.image);
    EXPECT_EQ(PushFileSource("EDIT.RSC"), c.fileAccepted);
    EXPECT_EQ(LoadResource(c.index), nullptr);
    if (c.fileAccepted) PopSource();
    EXPECT_EQ(TopSource(), nullptr);
  }
}

TEST_F(ResourceSetTest, MissingOrEmptyFileIsRefused) {
  EXPECT_FALSE(PushFileSource("EDIT.RSC"));
  WriteFile(root_ / "work" / "EDIT.RSC", Bytes{});
  EXPECT_FALSE(PushFileSource("EDIT.RSC"));
  EXPECT_EQ(TopSource(), nullptr);
}

TEST_F(ResourceSetTest, BuiltInSetsAreSoundWithTheirResourceCounts) {
  struct Case {
    lang::SetImage image;
    uint32_t resources;
  };
  for (const Case& c :
       {Case{lang::MainSet(), 34}, Case{lang::MacroSet(), 11}, Case{lang::EditorSet(), 15}}) {
    const Bytes bytes(c.image.bytes, c.image.bytes + c.image.size);
    // The first offset is the table's size in bytes: 34 resources make it 136.
    EXPECT_EQ((bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]) / 4, c.resources);
    // The file check reads every resource of the table.
    WriteFile(root_ / "work" / "EDIT.RSC", bytes);
    ASSERT_TRUE(PushFileSource("EDIT.RSC")) << c.resources;
    PopSource();
  }
  EXPECT_EQ(std::string(lang::ProgramName()), "velkrum-en");
}

TEST_F(ResourceSetTest, MainSetOkRowIsTheWorkedExample) {
  const lang::SetImage set = lang::MainSet();
  const uint8_t* entry = set.bytes + 4 * 20;
  const uint32_t offset = entry[0] << 24 | entry[1] << 16 | entry[2] << 8 | entry[3];
  // The next entry's offset marks where resource 20 ends. This works because resources lie in
  // table order and 20 is not the last of the 34.
  const uint32_t next = entry[4] << 24 | entry[5] << 16 | entry[6] << 8 | entry[7];
  EXPECT_EQ(Bytes(set.bytes + offset, set.bytes + next), kOkRow);
}

TEST_F(ResourceSetTest, BuiltInMessagesAndButtonRows) {
  struct Case {
    lang::SetImage (*set)();
    uint16_t index;
    const char* text;
  };
  const Case messages[] = {
      {lang::MainSet, 21, "Configuration file cannot be saved."},
      {lang::MainSet, 22, "You defined no patterns."},
      {lang::MainSet, 23, "You can define only 20 patterns."},
      {lang::MainSet, 24, "Patern not found."},
      {lang::MainSet, 25, "Invalid maximum row number (parameter /N)."},
      {lang::MainSet, 26, "Could not find this key word."},
      {lang::MacroSet, 5, "This macro already exists! Overwrite?"},
      {lang::MacroSet, 6, "This macro does not exist!"},
      {lang::MacroSet, 7, "Macro deleted."},
      {lang::MacroSet, 8, "Not enough memory to record macro."},
      {lang::MacroSet, 9, "Macro recording finished."},
      {lang::MacroSet, 10, "macros.dat"},
      {lang::EditorSet, 1, "File not found."},
      {lang::EditorSet, 2, "File cannot be created."},
      {lang::EditorSet, 3, "Not enough memory."},
      {lang::EditorSet, 4, "Disk full."},
      {lang::EditorSet, 5, "You didn't enter a search string."},
      {lang::EditorSet, 6, "Search string not found."},
      {lang::EditorSet, 7, "Invalid column number."},
      {lang::EditorSet, 8, "Invalid row number."},
  };
  for (const Case& c : messages) {
    ASSERT_TRUE(PushMemorySource(c.set()));
    void* root = LoadResource(c.index);
    ASSERT_NE(root, nullptr) << c.text;
    EXPECT_STREQ(Text(root), c.text);
    FreeResource(root);
    PopSource();
  }

  struct Button {
    const char* leaf;  // enabled, hot letter, mark column, column, row, label
    // Bytes of the leaf without its terminating zero: five bytes of data plus the label, so " Ok "
    // gives 9 and " Yes " gives 10. It is given outright because the data holds a zero, where
    // strlen would stop.
    size_t size;
  };
  struct Row {
    lang::SetImage (*set)();
    uint16_t index;
    std::vector<Button> buttons;
  };
  const Button ok = {"\x01\x01\x00\x03\x04 Ok ", 9};
  const Row rows[] = {
      {lang::MainSet, 20, {ok}},
      {lang::MacroSet, 3, {ok}},
      {lang::EditorSet, 0, {ok}},
      {lang::MacroSet, 4, {{"\x01\x01\x00\x03\x04 No ", 9}, {"\x01\x01\x00\x0A\x04 Yes ", 10}}},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(PushMemorySource(row.set()));
    void* root = LoadResource(row.index);
    ASSERT_NE(root, nullptr) << row.index;
    // Slot 0 of a button row is a 5-byte leaf whose second byte is the number of buttons; the
    // buttons follow from slot 1 on.
    const uint8_t header[5] = {7, static_cast<uint8_t>(row.buttons.size()), 0, 0, 0};
    EXPECT_EQ(std::memcmp(Children(root)[0], header, 5), 0) << row.index;
    for (size_t i = 0; i < row.buttons.size(); ++i) {
      // The extra byte compares the zero that the loader puts after the leaf with the one that
      // ends the string literal.
      EXPECT_EQ(std::memcmp(Children(root)[i + 1], row.buttons[i].leaf, row.buttons[i].size + 1), 0)
          << row.index << " button " << i;
    }
    FreeResource(root);
    PopSource();
  }
}

}  // namespace
}  // namespace ui
