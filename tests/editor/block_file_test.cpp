/*
 * Runs the commands that read a file into the text, write the marked block to a file and print it,
 * using real files in a scratch directory. The file chooser is replaced by a scripted one: a test
 * sets g_chooser, runs the command, then looks at what the chooser was shown, at the text and its
 * flags, at the files and at the last message box. The chosen name lives in BlockFile() and is
 * shared by reading and writing, so SetUp starts with a new script and TearDown resets the module.
 */
#include "editor/block_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/editor/editing_fixture.h"
#include "tests/host/file_size_limit.h"
#include "tests/support/files.h"
#include "tests/support/key_strokes.h"
#include "tests/support/scratch_directory.h"

namespace editor {
namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

using testsupport::Stroke;

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What the file chooser is to answer, and what it was shown.
struct ChooserScript {
  bool accept = true;
  std::string answer;  // the DOS name the user confirms
  int calls = 0;
  std::optional<std::string> shown;  // the name it started from; none for none
  bool titled = false;
};
ChooserScript g_chooser;

// Follows the chooser's ownership rule: on acceptance the old name is freed and replaced by a new
// block from host::MemAlloc, with room for the closing zero; on cancel the name is left untouched
// and false is returned.
bool ScriptedChooser(char** name, const char* title) {
  ++g_chooser.calls;
  g_chooser.shown = *name == nullptr ? std::nullopt : std::optional<std::string>(*name);
  g_chooser.titled = title != nullptr;
  if (!g_chooser.accept) return false;
  auto* chosen = static_cast<char*>(host::MemAlloc(g_chooser.answer.size() + 1));
  std::memcpy(chosen, g_chooser.answer.c_str(), g_chooser.answer.size() + 1);
  host::MemFree(*name);
  *name = chosen;
  return true;
}

class BlockFileTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // The script is global and outlives a test, so its answer, call count and shown name are
    // cleared here.
    g_chooser = ChooserScript{};
    BlockFileInit(ScriptedChooser);
    scratch_.emplace("velkrum-block-file", std::initializer_list<const char*>{"PATH"});
    root_ = scratch_->Root();
  }
  void TearDown() override {
    scratch_.reset();
    BlockFileReset();
    EditingTest::TearDown();
  }

  // The chooser confirms this file of the test's directory.
  void Choose(const std::string& name) { g_chooser.answer = testsupport::DosName(root_ / name); }

  // Runs a command, confirming every message box it shows with Enter; the
  // screen of the last box, or "" when none was shown.
  template <typename Command>
  std::string MessageOf(Command command) {
    return AnswerEachWait(Stroke(ui::keys::Enter), command);
  }

  std::optional<testsupport::ScratchDirectory> scratch_;
  fs::path root_;
};

struct ReadCase {
  const char* name;
  bool accept;
  const char* file;  // null: there is no such file
  // Number of lines the table may hold. With 1, the single loaded line fills it, and a file of two
  // lines finds no room.
  uint32_t capacity;
  Lines expected;
  const char* message;  // "" for none
  // Expected value of both the modified and the redraw flag. It is true for the full table too,
  // where the text itself stays as it was, so set flags do not prove that something was inserted.
  bool flagsSet;
  TextPosition blockBegin;
  TextPosition blockEnd;
};

// Positions are column first, then line. Reading "one" and "two" at {3, 0} of "abcdef" splits it
// into "abc" and "def"; the line end after "two" puts "def" on a line of its own, so the block
// runs from {3, 0} to {0, 2}.
TEST_F(BlockFileTest, ReadBlockFileInsertsTheChosenFile) {
  const ReadCase cases[] = {
      {"cancelled", false, "one\r\n", 50, {"abcdef"}, "", false, {}, {}},
      {"missing file", true, nullptr, 50, {"abcdef"}, "File not found.", false, {}, {}},
      {"read and marked",
       true,
       "one\r\ntwo\r\n",
       50,
       {"abcone", "two", "def"},
       "",
       true,
       {3, 0},
       {0, 2}},
      {"no room in the table",
       true,
       "one\r\ntwo",
       1,
       {"abcdef"},
       "Not enough memory.",
       true,
       {},
       {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the missing-file case would find the IN.TEX written for the case before it.
    fs::remove(root_ / "IN.TEX");
    if (c.file != nullptr) WriteFile(root_ / "IN.TEX", c.file);
    Load({"abcdef"}, {3, 0}, c.capacity);
    g_chooser.accept = c.accept;
    Choose("IN.TEX");
    const std::string shown = MessageOf([&] { ReadBlockFile(Window()); });
    // An empty substring matches any screen, so the cases without a message need their own check
    // that no box appeared.
    if (*c.message == '\0') {
      EXPECT_THAT(shown, IsEmpty());
    } else {
      EXPECT_THAT(shown, HasSubstr(c.message));
    }
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Modified(), c.flagsSet);
    EXPECT_EQ(RedrawAsked(), c.flagsSet);
    EXPECT_EQ(Window().blockBegin(), c.blockBegin);
    EXPECT_EQ(Window().blockEnd(), c.blockEnd);
    EXPECT_FALSE(g_chooser.titled);
  }
}

TEST_F(BlockFileTest, ReadAndWriteShareTheBlockFileName) {
  WriteFile(root_ / "PART.TEX", "one\r\ntwo");
  Load({"abcdef"}, {3, 0});
  ASSERT_EQ(g_chooser.calls, 0);
  Choose("PART.TEX");
  ReadBlockFile(Window());
  // No name had been chosen yet, so the chooser was handed a null pointer; afterwards the module
  // holds the confirmed name.
  EXPECT_EQ(g_chooser.shown, std::nullopt);
  EXPECT_STREQ(BlockFile().name, g_chooser.answer.c_str());

  // ^K^W starts from the name ^K^R chose, and a cancel keeps it.
  const std::string chosen = g_chooser.answer;
  g_chooser.accept = false;
  WriteBlockFile(Window());
  EXPECT_EQ(g_chooser.shown, chosen);
  EXPECT_STREQ(BlockFile().name, chosen.c_str());
  EXPECT_EQ(ReadFile(root_ / "PART.TEX"), "one\r\ntwo");
}

struct WriteCase {
  const char* name;
  bool accept;
  const char* file;  // chosen name in the test's directory
  long sizeLimit;    // 0: none
  // Content of OUT.TEX afterwards, also in the case that chooses another file.
  std::string written;
  const char* message;
};

TEST_F(BlockFileTest, WriteBlockFileWritesTheBlock) {
  const WriteCase cases[] = {
      {"replaces a longer file", true, "OUT.TEX", 0, "cdef\nxy", ""},
      {"cancelled", false, "OUT.TEX", 0, "older and longer content", ""},
      {"cannot be created", true, "missing\\OUT.TEX", 0, "older and longer content",
       "File cannot be created."},
      {"disk full: the old file stays", true, "OUT.TEX", 3, "older and longer content",
       "Disk full."},
      {"a FIFO is not replaced", true, "PIPE.TEX", 0, "older and longer content",
       "File cannot be created."},
  };
  // Opening a FIFO for writing normally waits for a reader, so the command has to refuse it before
  // it gets that far.
  ASSERT_EQ(mkfifo((root_ / "PIPE.TEX").c_str(), 0600), 0);
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(root_ / "OUT.TEX", "older and longer content");
    Load({"abcdef", "xyz"});
    Window().blockBegin() = {2, 0};
    Window().blockEnd() = {2, 1};
    g_chooser.accept = c.accept;
    Choose(c.file);
    std::string shown;
    {
      // The limit is confined to this scope; it must be gone before the next case writes the 24
      // bytes of old content to OUT.TEX.
      std::optional<host::FileSizeLimit> full;
      if (c.sizeLimit != 0) full.emplace(c.sizeLimit);
      shown = MessageOf([&] { WriteBlockFile(Window()); });
    }
    if (*c.message == '\0') {
      EXPECT_THAT(shown, IsEmpty());
    } else {
      EXPECT_THAT(shown, HasSubstr(c.message));
    }
    EXPECT_EQ(ReadFile(root_ / "OUT.TEX"), c.written);
    EXPECT_FALSE(Modified());
  }
  EXPECT_TRUE(fs::is_fifo(root_ / "PIPE.TEX"));
  // Only the texts and the FIFO: no replacement is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

TEST_F(BlockFileTest, BlockCommandsWithoutABlockOnlyBeep) {
  for (void (*command)(EditWindow&) : {&WriteBlockFile, &PrintBlock}) {
    Load({"abcdef"});
    // Begin and end at the same position count as no block.
    Window().blockBegin() = {2, 0};
    Window().blockEnd() = {2, 0};
    const int bells = backend_.Bells();
    EXPECT_THAT(MessageOf([&] { command(Window()); }), IsEmpty());
    EXPECT_EQ(backend_.Bells() - bells, 1);
    EXPECT_EQ(g_chooser.calls, 0);
  }
}

TEST_F(BlockFileTest, PrintBlockSendsCrCrLfBetweenLines) {
  fs::create_directory(root_ / "bin");
  // Plays the printer: it copies its input to a file named after itself with ".out" added. PATH
  // will hold just this directory, hence the full path of cat.
  WriteFile(root_ / "bin" / "lpr", "#!/bin/sh\nexec /bin/cat > \"$0.out\"\n");
  fs::permissions(root_ / "bin" / "lpr", fs::perms::owner_all);
  setenv("PATH", (root_ / "bin").c_str(), 1);
  Load({"abc", "de", "fgh"});
  Window().format.lfLineEnds = false;  // as loaded from a file with CR LF line ends
  Window().blockBegin() = {1, 0};
  Window().blockEnd() = {2, 2};
  EXPECT_THAT(MessageOf([&] { PrintBlock(Window()); }), IsEmpty());
  // The block covers "bc", "de" and "fg". Its CR LF line ends go out with one more CR in front,
  // and nothing follows the last line because the block ends within it.
  EXPECT_EQ(ReadFile(root_ / "bin" / "lpr.out"), "bc\r\r\nde\r\r\nfg");

  // A printer that refuses the block fails the print as well.
  WriteFile(root_ / "bin" / "lpr", "#!/bin/sh\nexit 1\n");
  EXPECT_THAT(MessageOf([&] { PrintBlock(Window()); }), HasSubstr("File cannot be created."));

  // Without a printer the device cannot be opened.
  setenv("PATH", (root_ / "nowhere").c_str(), 1);
  EXPECT_THAT(MessageOf([&] { PrintBlock(Window()); }), HasSubstr("File cannot be created."));
}

}  // namespace
}  // namespace editor
