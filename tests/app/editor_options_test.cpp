/*
 * Checks the editor options dialog from three sides: the layout of its resource against the
 * record, scripted keys through the running dialog, and the hand-over of accepted values to the
 * editor state and the file dialog's mask. Keys are queued in the headless backend before the
 * dialog is called, so a script has to end with a key that closes it. The tests start from a
 * record that differs from the defaults in its environment file, tab size and flags, which lets
 * them tell an untouched value from a default one.
 */
#include "app/editor_options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "editor/editor_state.h"
#include "lang/edition.h"
#include "tests/support/key_strokes.h"
#include "ui/controls/file_select.h"
#include "ui/dialog.h"
#include "ui/key_names.h"

namespace app {
namespace {

using testsupport::Stroke;

using testing::ConfigTest;

// The values of the options; what lies behind a string's terminator is no
// value (the text fields pad their slots with the fill character).
std::string Values(const EditorOptions& o) {
  // The std::string around the first field turns the whole chain into concatenation instead of
  // pointer arithmetic. The numbers go through to_string, so a tab size of 2 reads "2" and not a
  // control character.
  return std::string(o.environmentFile) + "|" + o.macroFile + "|" + o.defaultMask + "|" +
         std::to_string(o.maxRows) + "," + std::to_string(o.wrapColumn) + "," +
         std::to_string(o.tabSize) + "," + std::to_string(o.optionFlags);
}

// Adds the dialog's resources and the altered record to the private directories and fresh settings
// of ConfigTest.
class EditorOptionsTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    ASSERT_TRUE(ui::PushMemorySource(lang::MainSet()));
    SetEditorOptionsDefaults(options_);
    // OLD.DAT stands against the default TEXENV.DAT and tab size 2 against 8. The tests below look
    // for exactly these values, on the screen and in the editor state.
    CopyField(options_.environmentFile, kOptionsPathSize, "OLD.DAT");
    options_.tabSize = 2;
    options_.optionFlags = kAutoSaveMacros | kMakeBackupCopies;
  }
  EditorOptions options_;
};

// The dialog reads and writes each item at an address worked out from the resource. An item of the
// wrong class, order or size would land on a neighbouring field.
TEST_F(EditorOptionsTest, ResourceItemsMatchTheRecord) {
  ui::Dialog* dialog = ui::DialogOpen(kEditorOptionsResource);
  ASSERT_NE(dialog, nullptr);
  EXPECT_STREQ(ui::Windows().current->title, "Editor Options");
  EXPECT_EQ(ui::Windows().current->width, 49);
  EXPECT_EQ(ui::Windows().current->height, 17);
  struct Item {
    uint8_t controlClass;
    size_t offset;
  };
  // The first seven offsets are taken in EditorOptions but applied from the start of
  // EditorOptionsRecord, so the options have to lie at the very beginning of that record, with the
  // button behind them.
  const Item items[] = {
      {ui::kTextField, offsetof(EditorOptions, environmentFile)},
      {ui::kTextField, offsetof(EditorOptions, macroFile)},
      {ui::kTextField, offsetof(EditorOptions, defaultMask)},
      {ui::kUInt16Field, offsetof(EditorOptions, maxRows)},
      {ui::kUInt16Field, offsetof(EditorOptions, wrapColumn)},
      {ui::kUInt8Field, offsetof(EditorOptions, tabSize)},
      {ui::kItemGroup, offsetof(EditorOptions, optionFlags)},
      {ui::kItemGroup, offsetof(EditorOptionsRecord, button)},
  };
  // Asserted rather than expected, because the loop and the look at item 7 index by this count.
  ASSERT_EQ(ui::DialogItemCount(dialog->root), std::size(items));
  // The record's contents do not matter here; it only supplies the base address for the
  // comparison.
  EditorOptionsRecord record{};
  auto* data = reinterpret_cast<uint8_t*>(&record);
  for (uint8_t i = 0; i < std::size(items); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ui::DialogItemAt(dialog->root, i).controlClass, items[i].controlClass);
    EXPECT_EQ(ui::LocateItem(dialog->root, data, i).data, data + items[i].offset);
  }
  // The button group is the last item: its offset plus its data size must give the whole record,
  // with no bytes left over behind it.
  const ui::DialogItem last = ui::DialogItemAt(dialog->root, 7);
  EXPECT_EQ(ui::ItemDataBytes(last.dataSize) + items[7].offset, sizeof record);
  ui::DialogClose(dialog);
}

TEST_F(EditorOptionsTest, EditedValuesAreTakenAndApplied) {
  backend_.Text("NEW.DAT");
  backend_.Key(Stroke(ui::keys::Tab));
  // The second Tab passes over the macro file, which must therefore keep its default name
  // MAKROS.DAT.
  backend_.Key(Stroke(ui::keys::Tab));
  backend_.Text("*.LTX");
  backend_.Key(Stroke(ui::keys::Tab));
  backend_.Text("500");
  backend_.Key(Stroke(ui::keys::Tab));
  backend_.Text("72");
  backend_.Key(Stroke(ui::keys::Tab));
  backend_.Text("4");
  backend_.Key(Stroke(ui::keys::Tab));
  backend_.Key(Stroke(ui::keys::Space));  // "Automatically save options" on
  backend_.Text("b");                     // "Make backup copies" off
  backend_.Key(Stroke(ui::keys::Enter));
  EXPECT_TRUE(EditorOptionsDialog(options_));
  EXPECT_TRUE(backend_.ScriptDone());
  EXPECT_STREQ(options_.environmentFile, "NEW.DAT");
  EXPECT_STREQ(options_.macroFile, "MAKROS.DAT");
  EXPECT_STREQ(options_.defaultMask, "*.LTX");
  // EXPECT_EQ takes its arguments by reference; the braces hand it a copy instead of the record's
  // own field.
  EXPECT_EQ(uint16_t{options_.maxRows}, 500);
  EXPECT_EQ(uint16_t{options_.wrapColumn}, 72);
  EXPECT_EQ(options_.tabSize, 4);
  // The flags began as macros plus backups: Space added the options bit, b took the backup bit
  // away, and the macros bit was never touched.
  EXPECT_EQ(options_.optionFlags, kAutoSaveOptions | kAutoSaveMacros);
  EXPECT_EQ(editor::Editor().tabSize, 4);
  EXPECT_EQ(editor::Editor().wrapColumn, 72);
  EXPECT_EQ(editor::Editor().optionFlags & editor::kOptionBackupCopies, 0);
  EXPECT_STREQ(ui::FileSelectModule().currentMask, "*.LTX");
}

TEST_F(EditorOptionsTest, OnlyOkTakesTheDialogsCopy) {
  EditorOptions defaults;
  SetEditorOptionsDefaults(defaults);
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;  // the last one comes after the screen was shown
    bool accepted;
    bool toDefaults;
    bool showsDefaults;  // when the last key was read
  };
  // In the first two cases the Tab sends the x into the second field, so OLD.DAT stays visible in
  // the first. In "Defaults, then Enter" the x spoils the first field, and the button has to
  // overwrite it.
  const Case cases[] = {
      {"Esc",
       {Stroke(ui::keys::Tab), 0x2D78, Stroke(ui::keys::Esc)},
       false,
       false,
       false},  // after typing an x
      {"Cancel", {Stroke(ui::keys::Tab), 0x2D78, ui::keys::AltC}, false, false, false},
      {"Defaults, then Esc", {ui::keys::AltD, Stroke(ui::keys::Esc)}, false, false, true},
      {"Defaults, then Cancel", {ui::keys::AltD, ui::keys::AltC}, false, false, true},
      {"Defaults, then Ok", {ui::keys::AltD, ui::keys::AltO}, true, true, true},
      {"Defaults, then Enter", {0x2D78, ui::keys::AltD, Stroke(ui::keys::Enter)}, true, true, true},
      {"Ok", {ui::keys::AltO}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the editor's tab size back to 8, so that a value applied by the previous case cannot
    // pass for a result of this one.
    editor::EditorStateInit();
    const EditorOptions before = options_;
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) backend_.Key(c.keys[i]);
    backend_.Wait(1);
    backend_.Key(c.keys.back());
    EXPECT_EQ(EditorOptionsDialog(options_), c.accepted);
    EXPECT_TRUE(backend_.ScriptDone());
    if (c.toDefaults) {
      EXPECT_EQ(Values(options_), Values(defaults));
      EXPECT_EQ(editor::Editor().tabSize, 8);
    } else {
      EXPECT_EQ(Values(options_), Values(before));
      // A plain Ok brings the record's 2 into the editor; a dialog that was left otherwise must
      // not apply anything, and the initial 8 remains.
      EXPECT_EQ(editor::Editor().tabSize, c.accepted ? 2 : 8);
    }
    const std::string screen = backend_.ScreenText();
    EXPECT_EQ(screen.find("TEXENV.DAT") != std::string::npos, c.showsDefaults);
    EXPECT_EQ(screen.find("OLD.DAT") != std::string::npos, !c.showsDefaults);
    options_ = before;
  }
}

// The failure outlasts the dialog's own request for memory and hits the error message too, which
// leaves a single bell as the report. The record and the screen's colours must come out unchanged.
TEST_F(EditorOptionsTest, DialogThatCannotOpenReportsNoMemory) {
  const EditorOptions before = options_;
  const ui::ColourScheme scheme = ui::Screen().scheme;
  host::MemFailAt(1, true);
  EXPECT_FALSE(EditorOptionsDialog(options_));
  host::MemFailAt(0);
  EXPECT_EQ(Values(options_), Values(before));
  EXPECT_EQ(backend_.Bells(), 1);  // not even the message could be shown
  EXPECT_EQ(ui::Screen().scheme.normal, scheme.normal);
  EXPECT_EQ(ui::Screen().scheme.highlight, scheme.highlight);
}

TEST_F(EditorOptionsTest, ApplyingSetsTheEditorsWorkingCopies) {
  struct Case {
    uint8_t options;
    uint8_t editorBefore;
    uint8_t editorAfter;
  };
  const uint8_t backup = editor::kOptionBackupCopies;
  const uint8_t control = editor::kOptionControlChars;
  const uint8_t noQuestion = editor::kOptionNoConfirmation;
  // The backup and control bits follow the record in both directions, set or cleared. The
  // no-confirmation bit has no counterpart there and keeps its value; the last row shows that the
  // other options and the high bits 0xE0 do not reach the editor.
  const Case cases[] = {
      {kMakeBackupCopies, 0, backup},
      {kAllowControlChars, backup, control},
      {kMakeBackupCopies | kAllowControlChars, noQuestion, noQuestion | backup | control},
      {kAutoSaveOptions | kAutoSaveMacros | kPatternsInNewWindow | 0xE0,
       noQuestion | backup | control, noQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.options));
    editor::Editor().optionFlags = c.editorBefore;
    options_.optionFlags = c.options;
    options_.tabSize = 3;
    options_.wrapColumn = 60;
    // A mask this long has to arrive in the file dialog uncut.
    CopyField(options_.defaultMask, kOptionsPathSize, std::string(139, 'm').c_str());
    ApplyEditorOptions(options_);
    EXPECT_EQ(editor::Editor().optionFlags, c.editorAfter);
    EXPECT_EQ(editor::Editor().tabSize, 3);
    EXPECT_EQ(editor::Editor().wrapColumn, 60);
    EXPECT_EQ(std::string(ui::FileSelectModule().currentMask), std::string(139, 'm'));
  }
}

}  // namespace
}  // namespace app
