// The hot letters of both editions, read from their compiled sets the way
// the dialog engine, the button groups and the menus read them. Every
// resource of every set is walked, so a dialog added later is held to the
// same rules:
// - within one dialog (or message box button row) no two items share a
//   letter: the engine gives Alt plus the letter to the first item whose hit
//   test claims it, and a group acts on the first item with a typed letter,
//   so the second could never be reached;
// - within one menu no two enabled entries share a letter;
// - no hot letter sits on a blank or past its label;
// - no Alt letter of a dialog is in the exit key set the dialog runs with:
//   the engine offers a key to the items first, so the exit key would be
//   dead (and with the hot letter left to the exit set, the letter would).
//   The command loop's hot keys and the quit key are in that set while the
//   main screen runs, and the editor and the macro module open the dialogs
//   of their own sets from inside that run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_loop.h"
#include "host/cp437.h"
#include "host/utf8.h"
#include "lang/edition.h"
#include "rsc/set_image.h"
#include "rsc/source_parser.h"
#include "ui/char_convert.h"
#include "ui/control_class.h"
#include "ui/controls/item_group.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/menus.h"
#include "ui/resource_set.h"

namespace lang {
namespace {

constexpr const char* kEditions[] = {"en", "de"};
constexpr const char* kSetFiles[] = {"main.rsrc", "macro.rsrc", "editor.rsrc"};
constexpr uint32_t kMainScreen = 0;

std::vector<uint8_t> CompiledSet(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  rsc::ResourceSetTree tree;
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_TRUE(rsc::ParseResourceSource(text, path, &tree, &error)) << error;
  EXPECT_TRUE(rsc::BuildSetImage(tree, path, &image, &error)) << error;
  return image;
}

std::string Utf8(const char* cp437) {
  std::string text;
  for (const char* p = cp437; *p != '\0'; ++p) {
    host::AppendUtf8(text, host::Cp437ToUnicode(static_cast<uint8_t>(*p)));
  }
  return text;
}

// The shape of a node of a loaded resource.
ui::NodeShape Shape(const void* node) {
  ui::NodeShape shape;
  EXPECT_TRUE(ui::ResourceNodeShape(node, &shape));
  return shape;
}
bool IsList(const void* node) {
  return node != nullptr && Shape(node).list;
}
bool IsLeafOf(const void* node, std::size_t bytes) {
  return node != nullptr && !Shape(node).list && Shape(node).size == bytes;
}

struct HotLetter {
  uint8_t letter;
  std::string where;
};

// The exit key set as the command loop has it around the main screen's run.
ui::KeySet CommandLoopExitKeys() {
  ui::KeySet keys = *ui::KeySets().exitKeys;
  const auto add = [&](uint16_t key) { ui::KeySetAdd(keys, static_cast<uint8_t>(key >> 8)); };
  for (const app::HotKey& hot : app::HotKeys()) add(hot.key);
  for (const app::HotKey& choice : app::ChoiceKeys()) add(choice.key);
  add(ui::keys::AltX);  // the quit key
  add(ui::keys::ScreenResized);
  return keys;
}

class HotLetterCheck {
 public:
  // Resource `root` of the set on top, at `where`, whose dialog runs with
  // `exitKeys`.
  void Resource(void** root, const std::string& where, const ui::KeySet& exitKeys) {
    exitKeys_ = &exitKeys;
    if (!IsList(root)) return;
    if (IsDialog(root)) {
      Dialog(root, where);
    } else if (IsGroup(root)) {
      std::vector<HotLetter> letters;
      Group(root, where, &letters);
      AltLetters(letters);
    }
  }

  const std::vector<std::string>& Findings() const { return findings_; }

 private:
  static bool IsDialog(void* const* root) {
    const ui::NodeShape header = Shape(root[0]);
    const std::size_t children = Shape(root).size;
    return root[0] != nullptr && !header.list && header.size >= 1 &&
           header.size == 1u + 4u * ui::DialogItemCount(root) &&
           children == ui::DialogItemCount(root) + 4u;
  }
  static bool IsGroup(void* const* node) {
    return IsLeafOf(node[0], sizeof(ui::ItemGroupHeader)) &&
           static_cast<const ui::ItemGroupHeader*>(node[0])->count + 1u == Shape(node).size;
  }

  void Dialog(void** root, const std::string& where) {
    std::vector<HotLetter> letters;
    for (uint8_t i = 0; i < ui::DialogItemCount(root); ++i) {
      const ui::DialogItem item = ui::DialogItemAt(root, i);
      // A node from the data record is built by the code, not read here.
      if ((item.focusFlags & ui::kNodeFromData) != 0) continue;
      void** node = static_cast<void**>(root[i + 1]);
      const std::string at = where + " item " + std::to_string(i);
      if (item.controlClass == ui::kItemGroup && IsList(node)) Group(node, at, &letters);
      if (item.controlClass == ui::kMenuBar && IsList(node)) MenuBar(node, at, &letters);
      if (item.controlClass == ui::kMenuList && IsList(node)) Menu(node, at);
    }
    AltLetters(letters);
  }

  static void Group(void** node, const std::string& where, std::vector<HotLetter>* letters) {
    const auto& header = *static_cast<const ui::ItemGroupHeader*>(node[0]);
    for (uint8_t k = 1; k <= header.count; ++k) {
      const auto& item = *static_cast<const ui::GroupItem*>(node[k]);
      const char* label = static_cast<const char*>(node[k]) + sizeof(ui::GroupItem);
      letters->push_back({static_cast<uint8_t>(label[item.hotIndex]),
                          where + " \"" + Utf8(label) + "\" at " + std::to_string(item.hotIndex)});
    }
  }

  // The titles are Alt letters of the main screen; each pull-down's entries
  // are typed letters of their own menu.
  void MenuBar(void** node, const std::string& where, std::vector<HotLetter>* letters) {
    void** titles = static_cast<void**>(node[0]);
    const auto& header = *static_cast<const ui::MenuListHeader*>(titles[0]);
    for (uint8_t k = 1; k <= header.count; ++k) {
      const auto& entry = *static_cast<const ui::MenuEntry*>(titles[k]);
      const char* label = static_cast<const char*>(titles[k]) + sizeof(ui::MenuEntry);
      letters->push_back(
          {static_cast<uint8_t>(label[entry.hotIndex]), where + " title \"" + Utf8(label) + "\""});
      if (IsList(node[k])) Menu(static_cast<void**>(node[k]), where + " menu " + std::to_string(k));
    }
  }

  void Menu(void** node, const std::string& where) {
    const auto& header = *static_cast<const ui::MenuListHeader*>(node[0]);
    std::vector<HotLetter> letters;
    for (uint8_t k = 1; k <= header.count; ++k) {
      const auto& entry = *static_cast<const ui::MenuEntry*>(node[k]);
      if (entry.enabled == 0) continue;
      const char* label = static_cast<const char*>(node[k]) + sizeof(ui::MenuEntry);
      const auto letter = static_cast<uint8_t>(label[entry.hotIndex]);
      const std::string at =
          where + " \"" + Utf8(label) + "\" at " + std::to_string(entry.hotIndex);
      if (letter == ' ' || letter == '\0') findings_.push_back(at + ": on no letter");
      for (const HotLetter& other : letters) {
        if (ui::UpperChar(other.letter) == ui::UpperChar(letter)) {
          findings_.push_back(at + ": the letter of " + other.where);
        }
      }
      letters.push_back({letter, at});
    }
  }

  void AltLetters(const std::vector<HotLetter>& letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const HotLetter& hot = letters[i];
      const uint16_t alt = ui::AltKeyCode(hot.letter);
      if (hot.letter == ' ' || hot.letter == '\0') {
        findings_.push_back(hot.where + ": on no letter");
        continue;
      }
      if (alt != 0 && ui::KeySetHas(*exitKeys_, static_cast<uint8_t>(alt >> 8))) {
        findings_.push_back(hot.where + ": its Alt key is in the exit key set");
      }
      for (std::size_t k = 0; k < i; ++k) {
        if (ui::UpperChar(letters[k].letter) == ui::UpperChar(hot.letter)) {
          findings_.push_back(hot.where + ": the letter of " + letters[k].where);
        }
      }
    }
  }

  const ui::KeySet* exitKeys_ = nullptr;
  std::vector<std::string> findings_;
};

TEST(HotLetters, NoDialogOrMenuOfEitherEditionHasAnUnreachableHotLetter) {
  ui::ResourceSetInit();
  ASSERT_TRUE(ui::InitKeySets());
  const ui::KeySet ownKeys = *ui::KeySets().exitKeys;
  const ui::KeySet loopKeys = CommandLoopExitKeys();
  HotLetterCheck check;
  for (const char* edition : kEditions) {
    for (const char* file : kSetFiles) {
      const bool mainSet = file == kSetFiles[0];
      const std::string path = std::string(VELKRUM_LANG_DIR) + "/" + edition + "/" + file;
      const std::vector<uint8_t> image = CompiledSet(path);
      ASSERT_TRUE(ui::PushMemorySource({image.data(), image.size()})) << path;
      const uint32_t count =
          (static_cast<uint32_t>(image[0]) << 24 | image[1] << 16 | image[2] << 8 | image[3]) / 4;
      for (uint32_t index = 0; index < count; ++index) {
        void* root = ui::LoadResource(static_cast<uint16_t>(index));
        // Of the main set only the main screen runs inside the main screen's run.
        const bool inLoop = !mainSet || index == kMainScreen;
        check.Resource(static_cast<void**>(root),
                       std::string(edition) + "/" + file + " resource " + std::to_string(index),
                       inLoop ? loopKeys : ownKeys);
        ui::FreeResource(root);
      }
      ui::PopSource();
    }
  }
  ui::FreeKeySets();
  std::string all;
  for (const std::string& finding : check.Findings()) all += finding + "\n";
  EXPECT_TRUE(check.Findings().empty()) << all;
}

}  // namespace
}  // namespace lang
