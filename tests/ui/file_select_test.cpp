#include "ui/controls/file_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "tests/support/files.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "tests/support/scratch_directory.h"
#include "ui/control_class.h"
#include "ui/controls/file_list.h"
#include "ui/controls/path_ops.h"
#include "ui/insert_mode.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

using testsupport::Stroke;

namespace fs = std::filesystem;

// Where the dialog resource puts the lists and fields.
constexpr FileListPlace kFiles{4, 6, 17, 1, 6};
constexpr FileListPlace kDirectories{22, 6, 36, 1, 6};
constexpr int kFieldX = 13;
constexpr int kNameRow = 1;
constexpr int kPathRow = 3;

using Items = std::vector<std::string>;
using Step = std::function<void(host::HeadlessBackend&)>;

// The dialog on the headless PC, over a tree of this test process:
//   ROOT: top.tex and the directory TEX
//   ROOT\TEX: BOOK.TEX, Notes.Tex, a.tex, style.sty, NOEXT, the directories
//   Pics (with pic.tex) and chap
// with ROOT the working directory and DRIVES "C". Whenever the dialog waits
// for a key, the next step looks at the screen and scripts more keys.
class FileSelectTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    scratch_.emplace("velkrum-file-select", std::initializer_list<const char*>{"DRIVES"});
    setenv("DRIVES", "C", 1);
    root_ = scratch_->Root();
    fs::create_directories(root_ / "TEX" / "Pics");
    fs::create_directories(root_ / "TEX" / "chap");
    for (const char* file : {"top.tex", "TEX/BOOK.TEX", "TEX/Notes.Tex", "TEX/a.tex",
                             "TEX/style.sty", "TEX/NOEXT", "TEX/Pics/pic.tex"}) {
      Touch(file);
    }
    fs::current_path(root_);
    backend_.OnScriptExhausted([this](host::HeadlessBackend& backend) {
      if (steps_.empty()) {
        ADD_FAILURE() << "the dialog waits once more than the test expects";
        backend.Key(Stroke(keys::Esc));
        return;
      }
      const Step step = steps_.front();
      steps_.pop_front();
      step(backend);
    });
  }
  void TearDown() override {
    host::MemFailAt(0);
    scratch_.reset();
    PathOpsInit();
    HeadlessUiTest::TearDown();
  }

  void Touch(const std::string& file) { std::ofstream(root_ / file).put('x'); }
  std::string Dos(const std::string& below) const { return testsupport::DosName(root_ / below); }

  // Runs the dialog on a heap copy of `initial` (none when null); the name
  // afterwards, or "(null)".
  bool Run(const char* initial, std::string* after = nullptr, const char* title = "Load") {
    char* name = nullptr;
    if (initial != nullptr) {
      name = static_cast<char*>(host::MemAlloc(std::strlen(initial) + 1));
      std::strcpy(name, initial);
    }
    const bool accepted = FileSelectDialog(&name, title);
    if (after != nullptr) *after = name != nullptr ? name : "(null)";
    host::MemFree(name);
    EXPECT_TRUE(steps_.empty()) << "the dialog ended before every step ran";
    return accepted;
  }

  // What the dialog shows, relative to its interior.
  static int Left() { return Windows().current->column; }
  static int Top() { return Windows().current->row; }
  std::string Cells(int column, int row, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>(backend_.CharAt(Top() + row, Left() + column + i));
    }
    return text;
  }
  Items Shown(const FileListPlace& place) const {
    Items items;
    for (int row = 0; row < place.rows; ++row) {
      std::string item = Cells(place.x, place.y + row, 12);
      item.erase(item.find_last_not_of(' ') + 1);
      if (!item.empty()) items.push_back(item);
    }
    return items;
  }
  std::string Field(int row) const {
    std::string text = Cells(kFieldX, row, 30);
    text.erase(text.find_last_not_of('_') + 1);
    return text;
  }
  // A press and release of the left button on `item` of a list.
  void ClickItem(host::HeadlessBackend& backend, const FileListPlace& place,
                 const std::string& item) const {
    const Items items = Shown(place);
    const auto at = std::find(items.begin(), items.end(), item);
    ASSERT_NE(at, items.end()) << item;
    const auto column = static_cast<uint8_t>(Left() + place.x);
    const auto row = static_cast<uint8_t>(Top() + place.y + (at - items.begin()));
    backend.Mouse(kMouseLeftButton, column, row);
    backend.Mouse(0, column, row);
  }
  static void Keys(host::HeadlessBackend& backend, std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) backend.Key(key);
  }

  std::deque<Step> steps_;
  fs::path root_;

 private:
  std::optional<testsupport::ScratchDirectory> scratch_;
};

TEST_F(FileSelectTest, OpensOnTheFileWithTheCurrentMask) {
  setenv("DRIVES", "AC", 1);
  const std::string book = Dos("TEX\\BOOK.TEX");
  steps_ = {[&](host::HeadlessBackend& backend) {
    EXPECT_EQ(Field(kNameRow), "BOOK.TEX");
    EXPECT_EQ(Field(kPathRow), Dos("TEX\\*.TEX").substr(0, 30));
    EXPECT_EQ(Shown(kFiles), (Items{"BOOK.TEX", "Notes.Tex", "a.tex"}));
    EXPECT_EQ(Shown(kDirectories), (Items{"..\\", "Pics\\", "chap\\", "[A]", "[C]"}));
    EXPECT_NE(backend.ScreenText().find("Load"), std::string::npos);
    backend.Key(Stroke(keys::Esc));
  }};
  std::string after;
  EXPECT_FALSE(Run(book.c_str(), &after));
  EXPECT_EQ(after, book);
}

// Enter in the name field accepts the typed name, with the extension of
// the mask when it has none, in the directory of the path field; that
// path field becomes the current mask.
TEST_F(FileSelectTest, EnterAcceptsTheTypedName) {
  struct Case {
    std::string mask;
    std::string typed;
    std::string name;
    std::string currentMask;
  };
  const Case cases[] = {
      {"*.TEX", "REPORT", "TEX\\REPORT.TEX", "TEX\\*.TEX"},
      {"*.*", "REPORT", "TEX\\REPORT.", "TEX\\*.*"},
      {"*.C?", "REPORT", "TEX\\REPORT.", "TEX\\*.C?"},
      {"*.TEX", "NOEXT.", "TEX\\NOEXT.", "TEX\\*.TEX"},
      {"*.TEX", "pics\\fig.sty", "TEX\\Pics\\fig.sty", "TEX\\Pics\\*.TEX"},
      {"*.TEX", "pics/fig.sty", "TEX\\Pics\\fig.sty", "TEX\\Pics\\*.TEX"},
      {"*.TEX", "../NEW", "NEW.TEX", "*.TEX"},
      {"*.TEX", "..\\NEW", "NEW.TEX", "*.TEX"},
  };
  for (const Case& c : cases) {
    SetCurrentMask((Dos("TEX\\") + c.mask).c_str());
    steps_ = {[&](host::HeadlessBackend& backend) {
      backend.Text(c.typed);
      backend.Key(Stroke(keys::Enter));
    }};
    std::string after;
    EXPECT_TRUE(Run(nullptr, &after)) << c.typed;
    EXPECT_EQ(after, Dos(c.name)) << c.mask << " " << c.typed;
    EXPECT_STREQ(FileSelectModule().currentMask, Dos(c.currentMask).c_str()) << c.typed;
  }
}

TEST_F(FileSelectTest, EnterInTheFileListTakesTheSelectedFile) {
  SetCurrentMask(Dos("TEX\\*.*").c_str());
  steps_ = {[&](host::HeadlessBackend& backend) {
    EXPECT_EQ(Shown(kFiles), (Items{"BOOK.TEX", "NOEXT.", "Notes.Tex", "a.tex", "style.sty"}));
    Keys(backend, {Stroke(keys::Tab), Stroke(keys::Tab), keys::Down, Stroke(keys::Enter)});
  }};
  std::string after;
  EXPECT_TRUE(Run("OLD.TEX", &after));
  EXPECT_EQ(after, Dos("TEX\\NOEXT."));
}

// A wheel notch over a list scrolls that list, wherever the focus was: the
// name field has it, and each notch over the files moves their selection
// three on, the view following.
TEST_F(FileSelectTest, WheelScrollsTheListUnderThePointer) {
  for (const char* file : {"TEX/c1.tex", "TEX/c2.tex", "TEX/c3.tex", "TEX/c4.tex"}) Touch(file);
  SetCurrentMask(Dos("TEX\\*.TEX").c_str());
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles).front(), "BOOK.TEX");
        const auto column = static_cast<uint8_t>(Left() + kFiles.x + 2);
        const auto row = static_cast<uint8_t>(Top() + kFiles.y + 1);
        backend.Wheel(1, column, row);
        backend.Wheel(1, column, row);
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles).front(), "Notes.Tex") << "selection 6 in the last row";
        Keys(backend, {Stroke(keys::Enter)});
      },
  };
  std::string after;
  EXPECT_TRUE(Run("OLD.TEX", &after));
  EXPECT_EQ(after, Dos("TEX\\c4.tex"));
}

TEST_F(FileSelectTest, TypedMasksAndDirectoriesKeepTheDialogOpen) {
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        backend.Text("*.STY");
        backend.Key(Stroke(keys::Enter));
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"style.sty"}));
        EXPECT_EQ(Field(kNameRow), "");
        EXPECT_EQ(Field(kPathRow), Dos("TEX\\*.STY").substr(0, 30));
        backend.Text("PICS");
        backend.Key(Stroke(keys::Enter));
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), Items{});
        EXPECT_EQ(Shown(kDirectories), (Items{"..\\", "[C]"}));
        backend.Text("*.tex");
        backend.Key(Stroke(keys::Enter));
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"pic.tex"}));
        backend.Text("FIG");
        backend.Key(Stroke(keys::Enter));
      },
  };
  std::string after;
  EXPECT_TRUE(Run(Dos("TEX\\BOOK.TEX").c_str(), &after));
  EXPECT_EQ(after, Dos("TEX\\Pics\\FIG.tex"));
}

// The directory list: "..\" goes up, a directory goes down, a drive shows
// that drive's working directory: for A:, which the host does not have,
// the one of the current drive (the root of the test's tree).
TEST_F(FileSelectTest, EnterInTheDirectoryListChangesTheDirectory) {
  setenv("DRIVES", "AC", 1);
  SetCurrentMask(Dos("TEX\\Pics\\*.TEX").c_str());
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"pic.tex"}));
        Keys(backend,
             {Stroke(keys::Tab), Stroke(keys::Tab), Stroke(keys::Tab), Stroke(keys::Enter)});
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"BOOK.TEX", "Notes.Tex", "a.tex"}));
        EXPECT_EQ(Field(kPathRow), Dos("TEX\\*.TEX").substr(0, 30));
        Keys(backend, {keys::End, keys::Up, Stroke(keys::Enter)});
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"top.tex"}));
        EXPECT_EQ(Shown(kDirectories), (Items{"..\\", "TEX\\", "[A]", "[C]"}));
        backend.Text("t");
        backend.Key(Stroke(keys::Enter));
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"BOOK.TEX", "Notes.Tex", "a.tex"}));
        backend.Key(Stroke(keys::Esc));
      },
  };
  EXPECT_FALSE(Run(nullptr));
  EXPECT_STREQ(FileSelectModule().currentMask, Dos("TEX\\Pics\\*.TEX").c_str());
}

// Esc, the Cancel button, and Esc after a new mask: the name and the
// current mask stay.
TEST_F(FileSelectTest, CancelLeavesNameAndMask) {
  const Step ways[] = {
      [](host::HeadlessBackend& backend) { backend.Key(Stroke(keys::Esc)); },
      [](host::HeadlessBackend& backend) {
        Keys(backend, {keys::ShiftTab, keys::Right, Stroke(keys::Enter)});
      },
      [](host::HeadlessBackend& backend) {
        backend.Text("*.STY");
        Keys(backend, {Stroke(keys::Enter), Stroke(keys::Esc)});
      },
  };
  SetCurrentMask(Dos("TEX\\*.TEX").c_str());
  for (const Step& way : ways) {
    steps_ = {way};
    std::string after;
    EXPECT_FALSE(Run("C:\\SOME\\OLD.TEX", &after));
    EXPECT_EQ(after, "C:\\SOME\\OLD.TEX");
    EXPECT_STREQ(FileSelectModule().currentMask, Dos("TEX\\*.TEX").c_str());
  }
}

// Two clicks on the same item within 9 ticks choose it; later, or on
// another item, they only select.
TEST_F(FileSelectTest, DoubleClickWithinNineTicksAccepts) {
  struct Case {
    std::string first;
    uint32_t ticks;
    std::string second;
    bool accepted;
  };
  const Case cases[] = {
      {"Notes.Tex", 5, "Notes.Tex", true},
      {"Notes.Tex", 9, "Notes.Tex", true},
      {"Notes.Tex", 10, "Notes.Tex", false},
      {"BOOK.TEX", 2, "Notes.Tex", false},
  };
  SetCurrentMask(Dos("TEX\\*.TEX").c_str());
  for (const Case& c : cases) {
    steps_ = {[&](host::HeadlessBackend& backend) {
      ClickItem(backend, kFiles, c.first);
      backend.Wait(c.ticks);
      ClickItem(backend, kFiles, c.second);
    }};
    if (!c.accepted) {
      steps_.push_back([&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Field(kNameRow), "") << c.ticks;
        backend.Key(Stroke(keys::Esc));
      });
    }
    std::string after;
    EXPECT_EQ(Run(nullptr, &after), c.accepted) << c.first << " " << c.ticks;
    if (c.accepted) {
      EXPECT_EQ(after, Dos("TEX\\" + c.second));
    }
  }
}

TEST_F(FileSelectTest, DoubleClickOnADirectoryChangesIntoIt) {
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        ClickItem(backend, kDirectories, "Pics\\");
        backend.Wait(4);
        ClickItem(backend, kDirectories, "Pics\\");
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"pic.tex"}));
        backend.Key(Stroke(keys::Esc));
      },
  };
  EXPECT_FALSE(Run(Dos("TEX\\BOOK.TEX").c_str()));
}

TEST_F(FileSelectTest, F4ReadsTheDirectoryAgain) {
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        Touch("TEX/Late.tex");
        backend.Key(keys::F4);
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"BOOK.TEX", "Late.tex", "Notes.Tex", "a.tex"}));
        backend.Key(Stroke(keys::Esc));
      },
  };
  EXPECT_FALSE(Run(Dos("TEX\\BOOK.TEX").c_str()));
}

// The field takes 139 characters; a name that would not fit a path field
// with its directory (as typed, or with the mask's extension) is refused
// with the bell and the dialog stays, ready for a shorter name.
TEST_F(FileSelectTest, NamesTooLongForTheFieldAreRefused) {
  const std::string deep(130 - Dos("").size(), 'L');
  fs::create_directories(root_ / deep);
  SetCurrentMask((Dos(deep) + "\\*.TEX").c_str());
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        backend.Text(std::string(150, 'N'));
        backend.Key(Stroke(keys::Enter));
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(backend.Bells(), 12);  // 11 characters, then the name
        EXPECT_EQ(Field(kNameRow), std::string(30, 'N'));
        backend.Text("ABCDEF");
        backend.Key(Stroke(keys::Enter));
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(backend.Bells(), 13);  // the name fits, with ".TEX" it would not
        EXPECT_EQ(Field(kNameRow), "ABCDEF");
        backend.Text("A");
        backend.Key(Stroke(keys::Enter));
      },
  };
  std::string after;
  EXPECT_TRUE(Run(nullptr, &after));
  EXPECT_EQ(after, Dos(deep + "\\A.TEX"));
  EXPECT_EQ(after.size(), 136u);
}

// Passing through the mask row sets the marked mask and empties the name;
// a hot letter there chooses its mask at once.
TEST_F(FileSelectTest, MaskRowSetsTheMask) {
  SetCurrentMask(Dos("TEX\\*.STY").c_str());
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"style.sty"}));
        Keys(backend, {Stroke(keys::Tab), Stroke(keys::Tab), Stroke(keys::Tab), Stroke(keys::Tab),
                       Stroke(keys::Tab)});
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"BOOK.TEX", "NOEXT.", "Notes.Tex", "a.tex", "style.sty"}));
        EXPECT_EQ(Field(kNameRow), "");
        Keys(backend, {keys::ShiftTab, 'T'});
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Shown(kFiles), (Items{"BOOK.TEX", "Notes.Tex", "a.tex"}));
        Keys(backend, {keys::ShiftTab, Stroke(keys::Enter)});
      },
  };
  std::string after;
  EXPECT_TRUE(Run(Dos("TEX\\BOOK.TEX").c_str(), &after));
  EXPECT_EQ(after, Dos("TEX\\a.tex"));
  EXPECT_STREQ(FileSelectModule().currentMask, Dos("TEX\\*.TEX").c_str());
}

// Ok while the name field holds no file (the mask row has just emptied it)
// must not hand the directory to the caller as a file name.
TEST_F(FileSelectTest, OkWithoutAFileNameBeepsAndStays) {
  SetCurrentMask(Dos("TEX\\*.TEX").c_str());
  int bells = 0;
  steps_ = {
      [&](host::HeadlessBackend& backend) {
        bells = backend.Bells();
        Keys(backend, {Stroke(keys::Tab), Stroke(keys::Tab), Stroke(keys::Tab), Stroke(keys::Tab),
                       Stroke(keys::Tab)});
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(Field(kNameRow), "");
        Keys(backend, {Stroke(keys::Enter)});
      },
      [&](host::HeadlessBackend& backend) {
        EXPECT_EQ(backend.Bells(), bells + 1);
        Keys(backend, {Stroke(keys::Esc)});
      },
  };
  std::string after;
  EXPECT_FALSE(Run(Dos("TEX\\BOOK.TEX").c_str(), &after));
  EXPECT_EQ(after, Dos("TEX\\BOOK.TEX"));
}

// The source cannot be pushed (a bell), the dialog cannot be opened, or
// the new name cannot be allocated (both reported).
TEST_F(FileSelectTest, AllocationFailures) {
  const auto reported = [&](host::HeadlessBackend& backend) {
    EXPECT_NE(backend.ScreenText().find("Not enough memory."), std::string::npos);
    backend.Key(Stroke(keys::Enter));
  };
  host::MemFailAt(2);  // the first is the test's copy of the name
  std::string after;
  EXPECT_FALSE(Run("OLD.TEX", &after));
  EXPECT_EQ(after, "OLD.TEX");
  EXPECT_EQ(backend_.Bells(), 1);

  host::MemFailAt(3);
  steps_ = {reported};
  EXPECT_FALSE(Run("OLD.TEX", &after));
  EXPECT_EQ(after, "OLD.TEX");

  // An accepted run, counted, then the same with its last allocation failing.
  const Step accept = [](host::HeadlessBackend& backend) { backend.Key(Stroke(keys::Enter)); };
  steps_ = {accept};
  host::MemResetCounters();
  EXPECT_TRUE(Run("OLD.TEX", &after));
  const long allocations = host::MemAllocCount();
  steps_ = {accept, reported};
  host::MemResetCounters();
  host::MemFailAt(allocations);
  EXPECT_FALSE(Run("OLD.TEX", &after));
  EXPECT_EQ(after, "(null)");
}

}  // namespace
}  // namespace ui
