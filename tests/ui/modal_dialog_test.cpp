#include "ui/modal_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "host/headless/headless_backend.h"
#include "host/keystrokes.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "tests/support/headless_ui_test.h"
#include "ui/controls/help_pages.h"
#include "ui/key_names.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

constexpr uint16_t kEscStroke = host::BiosKeystroke(host::PcKey::Esc, 0);
constexpr uint16_t kEnterStroke = host::BiosKeystroke(host::PcKey::Enter, 0);

class ModalDialogTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(PushMemorySource(lang::MainSet()));
    // The dialog's wait is answered with Esc, a report's with Enter.
    backend_.OnScriptExhausted([this](host::HeadlessBackend& backend) {
      const bool report = backend.ScreenText().find("Not enough memory.") != std::string::npos;
      if (report) ++reports_;
      if (WinCurrent() != 0) normalWhileOpen_ = Screen().scheme.normal;
      backend.Key(report ? kEnterStroke : kEscStroke);
    });
  }

  int reports_ = 0;
  uint8_t normalWhileOpen_ = 0;
};

TEST_F(ModalDialogTest, ColoursAreSwappedWhileTheDialogIsOpenOnly) {
  const uint8_t normal = Screen().scheme.normal;
  ScrSwapColours();
  const uint8_t swapped = Screen().scheme.normal;
  ScrSwapColours();
  ASSERT_NE(normal, swapped);

  uint8_t button = 0;
  EXPECT_EQ(RunModalDialog(kAboutResource, lang::MainSet(), &button), keys::Esc);
  EXPECT_EQ(normalWhileOpen_, swapped);
  EXPECT_EQ(Screen().scheme.normal, normal);
  EXPECT_EQ(reports_, 0);
}

// Whichever allocation fails, on the way in or during the run, the dialog
// leaves the colours, the source stack and the window stack as it found
// them, and a dialog that did not open was either reported or beeped at.
TEST_F(ModalDialogTest, EveryAllocationFailureIsUndoneAndTold) {
  uint8_t button = 0;
  host::MemResetCounters();
  ASSERT_EQ(RunModalDialog(kAboutResource, lang::MainSet(), &button), keys::Esc);
  const long allocations = host::MemAllocCount();
  ASSERT_GT(allocations, 0);

  const uint8_t normal = Screen().scheme.normal;
  const ResourceSource* top = TopSource();
  const uint8_t window = WinCurrent();
  for (long n = 1; n <= allocations; ++n) {
    reports_ = 0;
    const int bells = backend_.Bells();
    host::MemResetCounters();
    host::MemFailAt(n);
    {
      ModalDialog dialog(kAboutResource, lang::MainSet());
      if (dialog) {
        dialog.Run(&button);
      } else {
        EXPECT_EQ(reports_ + backend_.Bells() - bells, 1) << "allocation " << n;
      }
    }
    host::MemFailAt(0);
    EXPECT_EQ(Screen().scheme.normal, normal) << "allocation " << n;
    EXPECT_EQ(TopSource(), top) << "allocation " << n;
    EXPECT_EQ(WinCurrent(), window) << "allocation " << n;
  }
}

}  // namespace
}  // namespace ui
