#include "app/key_listing.h"

#include "app/command_loop.h"
#include "editor/editor_commands.h"
#include "editor/key_table.h"
#include "macros/macro_key_source.h"
#include "ui/key_label.h"

namespace app {
namespace {

constexpr std::size_t kKeyColumn = 22;
constexpr std::size_t kNameColumn = 22;

void AddLine(std::string& out, const std::string& keys, const char* name, const char* what) {
  out += "  " + keys;
  out.append(keys.size() < kKeyColumn ? kKeyColumn - keys.size() : 1, ' ');
  out += name;
  const std::size_t nameLength = std::char_traits<char>::length(name);
  out.append(nameLength < kNameColumn ? kNameColumn - nameLength : 1, ' ');
  out += what;
  out += '\n';
}

std::string MainCommandKeys(const CommandRecord& command, uint16_t quitKey) {
  std::string keys;
  const auto add = [&keys](uint16_t key) {
    keys += (keys.empty() ? "" : ", ") + ui::KeyLabel(key);
  };
  if (command.code == kCmdQuit) add(quitKey);
  for (const HotKey& hot : HotKeys()) {
    if (hot.command == command.code) add(hot.key);
  }
  for (const HotKey& choice : ChoiceKeys()) {
    if (choice.command == command.code) add(choice.key);
  }
  return keys.empty() ? "menu" : keys;
}

}  // namespace

std::string KeyListing(uint16_t quitKey) {
  std::string out = "Editor:\n";
  for (const editor::EditorKeyBinding& binding : editor::EditorKeyBindings()) {
    const editor::EditorCommandRecord& command = editor::EditorCommandOf(binding.command);
    AddLine(out, editor::EditorKeyLabel(binding.key), command.name, command.description);
  }
  out += "Main screen:\n";
  for (const CommandRecord& command : MainCommands()) {
    AddLine(out, MainCommandKeys(command, quitKey), command.name, command.description);
  }
  // The macro key is no command: the macro key source takes it before any
  // table sees it, in the editor, the menus and every dialog.
  out += "Everywhere:\n";
  AddLine(out, ui::KeyLabel(macros::kMacroMenuKey), "Macros",
          "the macro list; while recording, end the recording");
  return out;
}

}  // namespace app
