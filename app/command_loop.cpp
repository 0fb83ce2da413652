#include "app/command_loop.h"


#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace app {
namespace {

struct HotKey {
  uint16_t key;
  CommandCode command;
};

// The keys that end the main screen's run wherever the focus is, with the
// command each stands for.
constexpr HotKey kHotKeys[] = {
    {0x3C00, kCmdSave},          // F2
    {0x3D00, kCmdLoad},          // F3
    {0x3E00, kCmdClose},         // F4
    {0x3F00, kCmdNext},          // F5
    {0x4000, kCmdPrevious},      // F6
    {0x6700, kCmdViewLog},       // Ctrl+F10
    {0x6900, kCmdSaveAs},        // Alt+F2
    {0x6A00, kCmdLoadNewWindow}, // Alt+F3
    {0x6B00, kCmdQuit},          // Alt+F4
    {0x6C00, kCmdOsWindow},      // Alt+F5
    {0x6D00, kCmdOsShell},       // Alt+F6
};

struct CommandHandler {
  CommandCode code;
  void (*run)(CommandLoop& loop);
  const char* description;
};

// The window ring does not exist yet, so there is no text to ask about:
// Quit ends the loop at once.
void Quit(CommandLoop& loop) { loop.command = kCommandEndLoop; }

constexpr CommandHandler kCommands[] = {
    {kCmdQuit, Quit, "end the program"},
};

// Separators and captions of the pull-downs: they cannot be chosen, but a
// stale choice left in the record must not beep.
bool IsLabel(CommandCode code) {
  constexpr CommandCode kLabels[] = {1, 2, 8, 9, 12, 13, 16, 260, 1283, 1536, 1542};
  for (CommandCode label : kLabels) {
    if (label == code) return true;
  }
  return false;
}

void RegisterHotKeys(const CommandLoop& loop, bool add) {
  ui::KeySet& exitKeys = *ui::KeySets().exitKeys;
  const auto apply = [&](uint16_t key) {
    if (add) {
      ui::KeySetAdd(exitKeys, static_cast<uint8_t>(key >> 8));
    } else {
      ui::KeySetRemove(exitKeys, static_cast<uint8_t>(key >> 8));
    }
  };
  for (const HotKey& hot : kHotKeys) apply(hot.key);
  apply(loop.quitKey);
}

void Dispatch(CommandLoop& loop) {
  for (const CommandHandler& handler : kCommands) {
    if (handler.code == loop.command) {
      handler.run(loop);
      return;
    }
  }
  if (!IsLabel(loop.command) && loop.command >> 8 != kTexMenuIndex) ui::Beep();
}

}  // namespace

CommandCode CommandForKey(const CommandLoop& loop, uint16_t resultKey, uint16_t lastKey,
                          CommandCode menuChoice) {
  for (const HotKey& hot : kHotKeys) {
    if (hot.key == resultKey) return hot.command;
  }
  if (lastKey == loop.quitKey) return kCmdQuit;
  return menuChoice;
}

uint8_t MainScreenCallback(void**, uint8_t*, uint8_t*, uint16_t* resultKey, uint8_t) {
  if (*resultKey == ui::kKeyEsc) {
    *resultKey = ui::kKeyTab;
    ui::Input().lastKey = ui::kKeyTab;
  }
  return ui::kRedrawNothing;
}

void RunCommandLoop(CommandLoop& loop) {
  while (loop.text != nullptr && loop.command != kCommandEndLoop) {
    RegisterHotKeys(loop, true);
    loop.text->windowHandle = loop.editorWindow;
    MainScreenRecord record{loop.text, loop.command};
    const uint16_t result =
        ui::DialogRun(loop.mainScreen, reinterpret_cast<uint8_t*>(&record), MainScreenCallback);
    loop.command = CommandForKey(loop, result, ui::Input().lastKey, record.command);
    loop.editorWindow = loop.text->windowHandle;
    RegisterHotKeys(loop, false);
    Dispatch(loop);
  }
}

}  // namespace app
