#include "app/key_listing.h"

#include "app/command_loop.h"
#include "editor/editor_commands.h"
#include "editor/key_table.h"
#include "lang/edition.h"
#include "macros/macro_key_source.h"
#include "ui/key_label.h"

namespace app {
namespace {

constexpr std::size_t kKeyColumn = 22;
constexpr std::size_t kNameColumn = 22;

// Columns a UTF-8 string takes: its characters, not its bytes.
std::size_t ColumnsOf(const std::string& text) {
  std::size_t columns = 0;
  for (const char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

void AddLine(std::string& out, const std::string& keys, const char* name, const char* what) {
  out += "  " + keys;
  const std::size_t columns = ColumnsOf(keys);
  out.append(columns < kKeyColumn ? kKeyColumn - columns : 1, ' ');
  out += name;
  const std::size_t nameLength = std::char_traits<char>::length(name);
  out.append(nameLength < kNameColumn ? kNameColumn - nameLength : 1, ' ');
  out += what;
  out += '\n';
}

// The edition's words for a command, else the ones beside its handler.
const char* InEditionLanguage(const char* edition, const char* own) {
  return edition != nullptr ? edition : own;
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
  return keys.empty() ? lang::KeyListing().menuOnly : keys;
}

}  // namespace

std::string KeyListing(uint16_t quitKey) {
  const lang::KeyListingWords& words = lang::KeyListing();
  std::string out = std::string(words.editorHeading) + "\n";
  for (const editor::EditorKeyBinding& binding : editor::EditorKeyBindings()) {
    const editor::EditorCommandRecord& command = editor::EditorCommandOf(binding.command);
    AddLine(out, editor::EditorKeyLabel(binding.key), command.name,
            InEditionLanguage(lang::EditorCommandDescription(command.name), command.description));
  }
  out += std::string(words.mainHeading) + "\n";
  for (const CommandRecord& command : MainCommands()) {
    AddLine(out, MainCommandKeys(command, quitKey), command.name,
            InEditionLanguage(lang::MainCommandDescription(command.name), command.description));
  }
  // The macro key is no command: the macro key source takes it before any
  // table sees it, in the editor, the menus and every dialog.
  out += std::string(words.everywhereHeading) + "\n";
  AddLine(out, ui::KeyLabel(macros::kMacroMenuKey), "Macros", words.macroKey);
  return out;
}

}  // namespace app
