#pragma once
// What the tests of the window ring and the File commands share: the
// headless PC of ConfigTest with the main set on the source stack, the
// answers given each time the code waits for a key, and the screens it
// waited on.
#include <deque>
#include <string>
#include <vector>

#include "app/file_commands.h"
#include "app/window_ring.h"
#include "host/dos_safe_write.h"
#include "config_test_support.h"
#include "host/keystrokes.h"
#include "lang/edition.h"
#include "tests/support/key_strokes.h"
#include "ui/key_names.h"
#include "ui/resource_set.h"
#include "tests/support/text_lines.h"

namespace app::testing {

using testsupport::Stroke;

class RingTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    ASSERT_TRUE(ui::PushMemorySource(lang::MainSet()));
    backend_.OnScriptExhausted([this](host::HeadlessBackend& backend) {
      screens_.push_back(backend.ScreenText());
      if (!answers_.empty()) {
        for (uint16_t key : answers_.front()) backend.Key(key);
        answers_.pop_front();
      } else if (screens_.size() < 20) {
        backend.Key(Stroke(ui::keys::Esc));  // whatever else waits is cancelled
      }
    });
  }
  void TearDown() override {
    FreeRing(ring_);
    ConfigTest::TearDown();
  }

  // The keys of the next wait for a key.
  void Answer(std::vector<uint16_t> keys) { answers_.push_back(std::move(keys)); }
  // Typed characters, then Enter.
  static std::vector<uint16_t> Typed(const std::string& text) {
    std::vector<uint16_t> keys;
    for (char c : text) keys.push_back(host::BiosKeystrokeForChar(c, 0));
    keys.push_back(Stroke(ui::keys::Enter));
    return keys;
  }

  // A new current window holding `lines` under `name`, modified or not.
  editor::EditWindow& Open(const char* name, const std::vector<std::string>& lines = {},
                           bool modified = false) {
    EXPECT_TRUE(NewWindow(ring_, 100, false));
    editor::EditWindow& text = *CurrentText(ring_);
    if (name != nullptr) {
      EXPECT_TRUE(NameText(text, name));
      // As if loaded from the file of that name: the file as it is now.
      text.fileStamp = host::DosGetFileStamp(name);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        EXPECT_TRUE(editor::InsertLines(&text, static_cast<uint16_t>(i), 1));
      }
      std::u16string chars = testsupport::CharsOf(lines[i]);
      const editor::LineRecord line = testsupport::RecordOf(chars);
      EXPECT_TRUE(editor::ReplaceLine(&text, static_cast<uint16_t>(i), &line));
    }
    if (modified) text.flags |= editor::kModifiedFlag;
    return text;
  }

  // The names of the ring's texts from the current one on.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const RingNode* node = ring_.current;
    if (node == nullptr) return names;
    do {
      names.push_back(node->text->fileName != nullptr ? node->text->fileName : "(none)");
      node = node->next;
    } while (node != ring_.current);
    return names;
  }

  static std::vector<std::string> Lines(const editor::EditWindow& text) {
    std::vector<std::string> lines;
    for (uint16_t i = 0; i < text.lineCount; ++i) {
      lines.push_back(testsupport::StringOf(text.lines[i]));
    }
    return lines;
  }

  // True when some screen the code waited on showed `text`.
  bool Shown(const std::string& text) const {
    for (const std::string& screen : screens_) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string InWork(const std::string& name) const { return DosName(root_ / "work" / name); }

  WindowRing ring_;
  std::vector<std::string> screens_;
  std::deque<std::vector<uint16_t>> answers_;
};

}  // namespace app::testing
