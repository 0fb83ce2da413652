#pragma once
// The command loop: each pass runs the main screen (editor window and menu
// bar) through the dialog engine with the program's hot keys registered,
// turns the key or menu choice that ended the run into a command, and
// dispatches it.
#include <cstdint>
#include <span>

#include "app/command_code.h"
#include "app/settings.h"
#include "app/tex_errors.h"
#include "app/window_ring.h"
#include "editor/text_buffer.h"
#include "ui/dialog.h"

namespace app {

// The data record of the main screen: item 0 (the editor window) gets the
// current text, item 1 (the menu bar) the command code it leaves.
#pragma pack(push, 1)
struct MainScreenRecord {
  editor::EditWindow* text;
  CommandCode command;
};
#pragma pack(pop)
static_assert(sizeof(MainScreenRecord) == sizeof(void*) + 2);

struct CommandLoop {
  ui::Dialog* mainScreen = nullptr;
  WindowRing ring;                     // the open texts
  editor::EditWindow* text = nullptr;  // the ring's current text, as the main screen shows it
  Settings* settings = nullptr;
  char* mainFile = nullptr;  // the file the tools act on, or none
  CommandCode command = 0;   // kept between passes
  uint16_t quitKey = 0;
  uint8_t startupWindow = 0;  // the screen as the program found it
  uint8_t editorWindow = 0;   // the screen window all texts share
  // The errors of the last TeX run.
  TexErrorList texErrors = {};
};

inline constexpr uint16_t kMainScreenResource = 0;

// Opens the main screen resource into loop.mainScreen; false (and null)
// when it cannot be had.
bool OpenMainScreen(CommandLoop& loop);

// A command of the main screen: its code (the menu entry it is chosen
// with), a name, flags, the function that runs it and what it does.
inline constexpr uint8_t kChangesText = 0x01;  // may change the current text
struct CommandRecord {
  CommandCode code;
  const char* name;
  uint8_t flags;
  void (*run)(CommandLoop& loop);
  const char* description;
};
// One record per command; a new command is one more record.
std::span<const CommandRecord> MainCommands();

// A key that ends the main screen's run wherever the focus is, and the
// command it stands for. The quit key (CommandLoop::quitKey) comes on top.
struct HotKey {
  uint16_t key;
  CommandCode command;
};
std::span<const HotKey> HotKeys();
// Keys that also end the run everywhere but stand for their command as a
// menu choice would: the quit key and a tool entry's hot key win over them.
std::span<const HotKey> ChoiceKeys();

// The main screen with the ring's current text, drawn without a run (the
// text a question or box that follows is about).
void ShowCurrentText(CommandLoop& loop);

// Runs passes until a command ends the loop. A new terminal size while the
// main screen waits lays it out anew; requests from outside to go to a
// place are acted on at the start of a pass (app/go_to_place.h), and one
// that comes while the main screen waits ends its run.
void RunCommandLoop(CommandLoop& loop);

// The command a run of the main screen ended with: a hot key's command, a
// tool entry's for its hot key, Quit for the quit key, a choice key's
// command, else what the menu bar left in the record.
CommandCode CommandForKey(const CommandLoop& loop, uint16_t resultKey, uint16_t lastKey,
                          CommandCode menuChoice);

// Runs the loop's current command on its ring and settings; a code without
// a handler beeps, except the captions and the separators. A TeX menu
// code without an entry does nothing.
void DispatchCommand(CommandLoop& loop);

// The main screen's run callback: Esc moves the focus as Tab does.
uint8_t MainScreenCallback(void** root, uint8_t* data, uint8_t* current, uint16_t* resultKey,
                           uint8_t changed);

}  // namespace app
