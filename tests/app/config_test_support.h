#pragma once
// What the tests of the configuration file and the option dialogs share: a
// headless PC with screen, input, key sets and control classes, a fresh
// Settings record, the editor state, and a private directory tree as the
// current directory with PATH pointing nowhere and the user's configuration
// folder in the tree ("config/velkrum", absent until a test makes it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "app/editor_options.h"
#include "app/settings.h"
#include "editor/editor_state.h"
#include "host/dos.h"
#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "tests/support/files.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/scratch_directory.h"
#include "ui/control_class.h"
#include "ui/controls/file_select.h"
#include "ui/insert_mode.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace app::testing {

using testsupport::DosName;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace fs = std::filesystem;

// The DOS name of a host path: C: is the host root.

class ConfigTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    editor::EditorStateInit();
    host::DosInit();

    scratch_.emplace("velkrum-settings", std::initializer_list<const char*>{"PATH", "XDG_CONFIG_HOME", "HOME"});
    root_ = scratch_->Root();
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "lib");
    fs::current_path(root_ / "work");
    setenv("PATH", (root_ / "none").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("HOME", (root_ / "home").c_str(), 1);

    settings_ = NewSettings();
    ASSERT_NE(settings_, nullptr);
  }
  void TearDown() override {
    host::MemFailAt(0);
    FreeSettings(settings_);
    scratch_.reset();
    HeadlessUiTest::TearDown();
  }

  Settings* settings_ = nullptr;
  fs::path root_;

 private:
  std::optional<testsupport::ScratchDirectory> scratch_;
};

}  // namespace app::testing
