#pragma once
// A PC on the headless backend with the screen, input, key sets and control
// classes set up as a dialog has them while it runs: the fields and lists
// are run alone, one control at a time, in the full-screen window 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "ui/control_class.h"
#include "ui/insert_mode.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui::testing {

using testsupport::Stroke;

// What the screen showed each time the control read a key: one row of
// video memory (characters and attributes), the cursor column and shape.
struct KeySnapshot {
  std::string row;
  std::string attributes;
  int cursorColumn;
  uint16_t cursorShape;
};
struct SnapshotLog {
  int row = 0;
  std::vector<KeySnapshot> reads;
};
inline SnapshotLog g_snapshots;

inline uint16_t SnapshotKeySource(uint8_t mode) {
  if (mode == kKeySourceRead) {
    std::string text;
    std::string attributes;
    for (int column = 0; column < Screen().columns; ++column) {
      const uint16_t cell = Screen().video[g_snapshots.row * Screen().columns + column];
      text += static_cast<char>(cell & 0xFF);
      attributes += static_cast<char>(cell >> 8);
    }
    g_snapshots.reads.push_back(
        {text, attributes, ScrGetCursor(kScrAbsolute) & 0xFF, ScrGetCursorShape()});
  }
  return DefaultKeySource(mode);
}

class ControlTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    g_snapshots = SnapshotLog{};
    // What the dialog engine adds for the time of a dialog run.
    for (uint16_t key : {keys::Down, keys::Up, keys::Right, keys::Left, keys::Tab, keys::ShiftTab,
                         keys::MouseLeftPress, keys::Enter}) {
      KeySetAdd(*KeySets().exitKeys, static_cast<uint8_t>(key >> 8));
    }
  }

  // Runs control class `number` once, the script ending it; the last key
  // before the run is `entry` (how the focus came).
  uint16_t Run(uint8_t number, void* node, void* data, uint16_t entry = keys::Tab) {
    Input().lastKey = entry;
    changed_ = 0;
    return ControlClassOf(number).run(node, static_cast<uint8_t*>(data), &changed_);
  }
  void Draw(uint8_t number, void* node, void* data) {
    ControlClassOf(number).draw(node, static_cast<uint8_t*>(data));
  }

  // Records the screen row `row` at every key the control reads.
  static void WatchRow(int row) {
    g_snapshots.row = row;
    Input().keySource = SnapshotKeySource;
  }
  // The snapshot taken when the last key of the run was read.
  static const KeySnapshot& AtLastRead() { return g_snapshots.reads.back(); }

  // A press and release of the left button at (column, row).
  void Click(uint8_t column, uint8_t row) {
    backend_.Mouse(kMouseLeftButton, column, row);
    backend_.Mouse(0, column, row);
  }

  // What video memory holds now, whether presented or not.
  static std::string Cells(int row, int column, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += static_cast<char>(Screen().video[row * Screen().columns + column + i] & 0xFF);
    }
    return text;
  }
  static uint8_t AttributeAt(int row, int column) {
    return static_cast<uint8_t>(Screen().video[row * Screen().columns + column] >> 8);
  }
  static int CursorColumn() { return ScrGetCursor(kScrAbsolute) & 0xFF; }

  uint8_t changed_ = 0;
};

}  // namespace ui::testing
