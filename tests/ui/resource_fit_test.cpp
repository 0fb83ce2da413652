// Damaged sets whose trees the loader accepts are refused by the code that
// would read past what they hold; every built-in resource fits.
#include "ui/resource_fit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

#include "lang/edition.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "tests/support/scratch_directory.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kMainScreen = 0;
constexpr uint16_t kEditorOptions = 17;
constexpr uint16_t kOkRow = 20;
constexpr uint16_t kAMessage = 21;
constexpr uint16_t kMainSetDialogs[] = {0, 1, 6, 7, 8, 9, 10, 11, 17};

class ResourceFitTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    scratch_.emplace("velkrum-resource-fit", std::initializer_list<const char*>{});
  }
  void TearDown() override {
    scratch_.reset();
    HeadlessUiTest::TearDown();
  }
  // Whether dialog `index` of the set file opens.
  static bool Opens(uint16_t index) {
    Dialog* dialog = DialogOpen(index);
    if (dialog != nullptr) DialogClose(dialog);
    return dialog != nullptr;
  }

 private:
  std::optional<testsupport::ScratchDirectory> scratch_;
};

TEST_F(ResourceFitTest, EveryBuiltInDialogFitsAlsoAsAFile) {
  const lang::SetImage main = lang::MainSet();
  ASSERT_TRUE(PushMemorySource(main));
  for (uint16_t index : kMainSetDialogs) EXPECT_TRUE(Opens(index)) << index;
  PopSource();
  std::ofstream("EDIT.RSC", std::ios::binary)
      .write(reinterpret_cast<const char*>(main.bytes), static_cast<std::streamsize>(main.size));
  ASSERT_TRUE(PushFileSource("EDIT.RSC"));
  for (uint16_t index : kMainSetDialogs) EXPECT_TRUE(Opens(index)) << index;
  backend_.Key(testsupport::Stroke(keys::Esc));
  EXPECT_EQ(MessageBoxRes(kAMessage, kOkRow), 0);
  // A message is no dialog, a dialog no message, and neither a button row.
  EXPECT_FALSE(Opens(kAMessage));
  EXPECT_EQ(MessageBoxRes(kEditorOptions, kOkRow), kNoMessageBox);
  EXPECT_EQ(MessageBoxRes(kAMessage, kAMessage), kNoMessageBox);
  PopSource();
}

// The corpus of the resource fuzz target holds the built-in main set with
// one damage each, compiled from a changed source.
TEST_F(ResourceFitTest, DamagedSetsAreRefusedWhereTheyDoNotFit) {
  const fs::path corpus = fs::path(VELKRUM_FUZZ_CORPUS_DIR) / "resource_screens";
  const struct {
    const char* file;
    uint16_t dialog;  // refused
    bool okRowFits;
  } cases[] = {
      {"text_field_larger_than_its_slot.rsc", kEditorOptions, true},
      {"items_past_the_list.rsc", kEditorOptions, true},
      {"short_field_node.rsc", kEditorOptions, true},
      {"menu_bar_without_data.rsc", kMainScreen, true},
      {"button_row_counts_more_buttons.rsc", 0xFFFF, false},
      {"hot_letter_past_its_label.rsc", 0xFFFF, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::copy_file(corpus / c.file, "EDIT.RSC", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(PushFileSource("EDIT.RSC")) << "the loader takes the tree";
    for (uint16_t index : kMainSetDialogs) EXPECT_EQ(Opens(index), index != c.dialog) << index;
    if (c.okRowFits) backend_.Key(testsupport::Stroke(keys::Esc));
    EXPECT_EQ(MessageBoxRes(kAMessage, kOkRow), c.okRowFits ? 0 : kNoMessageBox);
    PopSource();
  }
}

}  // namespace
}  // namespace ui
