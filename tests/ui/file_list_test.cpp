/*
 * Builds file lists over a scratch directory tree and checks their items, order, header bytes and
 * behaviour when an allocation fails; the last test checks mouse hits on a node filled in by hand.
 * Tests that look at items go through Built, which builds a list, copies its strings and frees it,
 * so they compare plain vectors. The DRIVES variable and the allocation failure setting outlive a
 * single call, so the fixture resets them around each test.
 */
#include "ui/controls/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/memory.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"
#include "ui/controls/list_box.h"
#include "ui/controls/path_ops.h"
#include "ui/keyboard.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

constexpr FileListPlace kPlace{4, 6, 17, 1, 6};

// A directory tree of this test process, and DRIVES as the test sets it.
class FileListTest : public ::testing::Test {
 protected:
  // DRIVES is cleared so that a value from the surrounding environment cannot add drive items; a
  // test that wants drives sets the variable itself.
  void SetUp() override {
    PathOpsInit();
    scratch_.emplace("velkrum-file-list", std::initializer_list<const char*>{"DRIVES"});
    unsetenv("DRIVES");
    root_ = scratch_->Root();
  }
  // Runs after a fatal assertion too, so a failure setting cannot reach the next test.
  void TearDown() override {
    host::MemFailAt(0);
    PathOpsInit();
    scratch_.reset();
  }
  // The temporary stream closes at the end of the statement, so the one-byte file exists on
  // return. The parent directory must exist already, as a failed open goes unreported.
  void Touch(const std::string& file) { std::ofstream(root_ / file).put('x'); }
  // The DOS form of a path below the root.
  std::string Dos(const std::string& below) const { return testsupport::DosName(root_ / below); }
  // Slot 0 of the list is the header and the items start at slot 1. The strings are copied, so the
  // result stays valid after the list is freed.
  static std::vector<std::string> ItemsOf(void** list) {
    const auto* header = static_cast<const ListHeader*>(list[0]);
    std::vector<std::string> items;
    // The count is stored high byte first: bytes 0 and 255 mean 255 items.
    for (int i = 0; i < (header->count[0] << 8 | header->count[1]); ++i) {
      items.emplace_back(static_cast<const char*>(list[1 + i]));
    }
    return items;
  }
  // The items of a list built and freed again; nullopt when none was built.
  static std::optional<std::vector<std::string>> Built(uint8_t kinds, const std::string& path) {
    void** list = BuildFileList(kinds, kPlace, path.c_str());
    if (list == nullptr) return std::nullopt;
    std::vector<std::string> items = ItemsOf(list);
    FreeFileList(list);
    return items;
  }

  fs::path root_;
  std::optional<testsupport::ScratchDirectory> scratch_;
};

using Items = std::vector<std::string>;

TEST_F(FileListTest, ListsFilesAndDirectoriesSortedAsTheMaskSays) {
  for (const char* file :
       {"b.tex", "BOOK.TEX", "Notes.Tex", "readme.txt", "NOEXT", ".hidden.tex", "sub/inner.tex"}) {
    // Creates "sub" for "sub/inner.tex"; for the other names the parent is the root, which already
    // exists.
    fs::create_directories((root_ / file).parent_path());
    Touch(file);
  }
  fs::create_directories(root_ / "Pics");
  fs::create_directories(root_ / "chap.d");
  fs::create_directories(root_ / ".git");
  struct Case {
    uint8_t kinds;
    std::string path;
    Items items;
  };
  // The order is by character code, capitals first: "NOEXT." comes before "Notes.Tex" because 'O'
  // is below 'o'. Files precede directories when both are asked for. A name without an extension
  // is listed with a final dot, and "N*" finds only such names, so "Notes.Tex" is missing there.
  const Case cases[] = {
      {kListFiles, Dos("*.TEX"), {"BOOK.TEX", "Notes.Tex", "b.tex"}},
      {kListFiles, Dos("*.tex"), {"BOOK.TEX", "Notes.Tex", "b.tex"}},
      {kListFiles, Dos("*.*"), {"BOOK.TEX", "NOEXT.", "Notes.Tex", "b.tex", "readme.txt"}},
      {kListFiles, Dos("N*"), {"NOEXT."}},
      {kListFiles, Dos("*.STY"), {}},
      // Directories whatever the mask; "..\" first, names beginning with "." left out.
      {kListDirectories, Dos("*.STY"), {"..\\", "Pics\\", "chap.d\\", "sub\\"}},
      {kListDirectories, Dos("sub\\*.TEX"), {"..\\"}},
      {kListFiles | kListDirectories, Dos("sub\\*.TEX"), {"inner.tex", "..\\"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Built(c.kinds, c.path), c.items) << c.path << " kinds " << int(c.kinds);
  }
}

TEST_F(FileListTest, HeaderTakesThePlaceAndChoosesByClick) {
  Touch("A.TEX");
  // Each value of this place differs from the one in kPlace.
  void** list = BuildFileList(kListFiles, {22, 7, 36, 2, 5}, Dos("*.TEX").c_str());
  ASSERT_NE(list, nullptr);
  const auto* header = static_cast<const ListHeader*>(list[0]);
  const uint8_t expected[] = {kListClickChooses, 0, 1, 22, 7, 36, 2, 5, 12, 0, 0};
  // Compares eleven consecutive bytes starting at options, so a changed order or size of the
  // header's members shows up here.
  EXPECT_TRUE(std::equal(expected, expected + sizeof expected, &header->options));
  FreeFileList(list);
}

TEST_F(FileListTest, RootHasNoParentItem) {
  // What the real root holds is unknown, so only the absence of the parent item is checked.
  const std::optional<Items> items = Built(kListDirectories, "C:\\*.*");
  ASSERT_TRUE(items.has_value());
  EXPECT_TRUE(std::find(items->begin(), items->end(), "..\\") == items->end());
}

TEST_F(FileListTest, DrivesComeFromTheVariableInItsOrder) {
  fs::create_directories(root_ / "Sub");
  struct Case {
    const char* drives;  // null: not set
    Items items;
  };
  // "CaA" shows that drives are neither sorted nor merged and keep their case.
  const Case cases[] = {
      {nullptr, {"..\\", "Sub\\"}},
      {"", {"..\\", "Sub\\"}},
      {"CaA", {"..\\", "Sub\\", "[C]", "[a]", "[A]"}},
  };
  for (const Case& c : cases) {
    if (c.drives != nullptr) {
      setenv("DRIVES", c.drives, 1);
    } else {
      unsetenv("DRIVES");
    }
    EXPECT_EQ(Built(kListDirectories | kListDrives, Dos("*.*")), c.items)
        << (c.drives ? c.drives : "unset");
    // The first two expected items are the directories; without drives an empty list is expected,
    // not nullopt.
    EXPECT_EQ(Built(kListDrives, Dos("*.*")), Items(c.items.begin() + 2, c.items.end()));
  }
}

// At most 255 items: the first found; the rest of the kinds get no room.
TEST_F(FileListTest, ListsAtMost255Items) {
  for (int i = 0; i < 260; ++i) {
    Touch("F" + std::to_string(i) + ".TEX");
    fs::create_directories(root_ / ("D" + std::to_string(i)));
  }
  setenv("DRIVES", "C", 1);
  const std::optional<Items> files = Built(kListFiles, Dos("*.TEX"));
  ASSERT_TRUE(files.has_value());
  EXPECT_EQ(files->size(), 255u);
  EXPECT_TRUE(std::is_sorted(files->begin(), files->end()));
  // The parent item takes one place and 254 of the 260 directories the rest. A last item starting
  // with 'D' shows that "[C]" was left out.
  const std::optional<Items> directories = Built(kListDirectories | kListDrives, Dos("*.TEX"));
  ASSERT_TRUE(directories.has_value());
  ASSERT_EQ(directories->size(), 255u);
  EXPECT_EQ(directories->front(), "..\\");
  EXPECT_EQ(directories->back().front(), 'D');
}

// The n-th allocation of a build fails: the reference array, the header,
// the items in turn (which item is left out depends on the order found).
TEST_F(FileListTest, AllocationFailures) {
  for (const char* file : {"A.TEX", "B.TEX", "C.TEX"}) Touch(file);
  struct Case {
    long failing;
    std::optional<std::size_t> count;
  };
  // With three files, allocations 3 to 5 are the items, so failing one leaves two; the sixth is
  // never reached and all three remain.
  const Case cases[] = {{1, std::nullopt}, {2, std::nullopt}, {3, 2}, {5, 2}, {6, 3}};
  for (const Case& c : cases) {
    host::MemFailAt(c.failing);
    const std::optional<Items> items = Built(kListFiles, Dos("*.TEX"));
    // Switched off before the assertions, since a failing ASSERT leaves the test at once.
    host::MemFailAt(0);
    // Must be fatal: it guarantees that c.count holds a value when it is dereferenced below.
    ASSERT_EQ(items.has_value(), c.count.has_value()) << c.failing;
    if (items) {
      EXPECT_EQ(items->size(), *c.count) << c.failing;
      EXPECT_TRUE(std::is_sorted(items->begin(), items->end())) << c.failing;
    }
  }
}

TEST_F(FileListTest, HitTestCoversFieldsAndListRectangles) {
  // The lists cover columns 4 to 17 and 22 to 36, both in rows 6 to 11 (6 + 6 - 1). The fields
  // start at column 13 and are 30 wide, so 42 is their last column.
  FileListNode node{{4, 6, 17, 1, 6}, {22, 6, 36, 1, 6}, {13, 1, 30}, {13, 3, 30}, 0, 0};
  struct Case {
    uint16_t key;
    uint8_t column;
    uint8_t row;
    bool hit;
  };
  const Case cases[] = {
      {keys::MouseLeftPress, 13, 1, true},
      {keys::MouseLeftPress, 42, 1, true},
      {keys::MouseLeftPress, 43, 1, false},
      {keys::MouseLeftPress, 12, 3, false},
      {keys::MouseLeftPress, 42, 3, true},
      {keys::MouseLeftPress, 4, 6, true},
      {keys::MouseLeftPress, 17, 11, true},
      {keys::MouseLeftPress, 18, 11, false},
      {keys::MouseLeftPress, 4, 12, false},
      {keys::MouseLeftPress, 3, 6, false},
      {keys::MouseLeftPress, 21, 8, false},
      {keys::MouseLeftPress, 36, 6, true},
      {keys::MouseRightPress, 4, 6, false},
      {keys::Enter, 13, 1, false},
      // The wheel belongs to the lists only.
      {keys::MouseWheelDown, 13, 1, false},
      {keys::MouseWheelUp, 13, 3, false},
      {keys::MouseWheelDown, 4, 6, true},
      {keys::MouseWheelUp, 17, 11, true},
      {keys::MouseWheelDown, 36, 6, true},
      {keys::MouseWheelUp, 18, 11, false},
  };
  for (const Case& c : cases) {
    // The position carries the row in the high byte and the column in the low one: column 17, row
    // 11 is 0x0B11.
    EXPECT_EQ(FileListHitTest(&node, c.key, static_cast<uint16_t>(c.row << 8 | c.column)), c.hit)
        << std::hex << c.key << std::dec << " at " << int(c.column) << "," << int(c.row);
  }
}

}  // namespace
}  // namespace ui
