#include "app/program.h"

#include <cstring>
#include <string>

#include "app/command_loop.h"
#include "editor/editing.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/text_buffer.h"
#include "host/memory.h"
#include "host/pc.h"
#include "lang/edition.h"
#include "ui/char_convert.h"
#include "ui/control_class.h"
#include "ui/dialog.h"
#include "ui/insert_mode.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace app {
namespace {

enum ExitCode : int {
  kExitNormal = 0,
  kExitNoScreen = 1,  // also: no memory at start-up
  kExitNoMouse = 2,
  kExitNoWindows = 3,
  kExitNoKeySets = 4,
};

constexpr uint16_t kMainScreenResource = 0;
constexpr uint16_t kDefaultMaxRows = 2000;

ProgramState g_program;

void SayWhyNoScreen() {
  const std::string line = std::string(lang::ProgramName()) + ": " + host::VideoProblem() + "\r\n";
  ui::ScrBiosPrint(line.c_str());
}

void SayNoMemory() { ui::ScrBiosPrint("Not enough memory.\r\n"); }

// A new empty text under the given name; null when memory is short.
editor::EditWindow* NewText(const char* name) {
  editor::EditWindow* text = editor::CreateText(kDefaultMaxRows);
  if (text == nullptr) return nullptr;
  const size_t size = std::strlen(name) + 1;
  text->fileName = static_cast<char*>(host::MemAlloc(size));
  if (text->fileName == nullptr) {
    editor::ClearText(text, true);
    return nullptr;
  }
  std::memcpy(text->fileName, name, size);
  return text;
}

// Every module starts from its initial state, so a second run (a test)
// sees nothing of the first.
void InitModules() {
  ui::InputInit();
  ui::ResourceSetInit();
  ui::InsertModeInit();
  ui::InitControlClasses();
  editor::RegisterEditorWindowClass();
  editor::EditorStateInit();
  editor::RestoreBufferReset();
}

int StartAndRun() {
  if (!ui::ScrInit()) {
    SayWhyNoScreen();
    return kExitNoScreen;
  }
  if (!ui::MouseInit()) return kExitNoMouse;
  if (!ui::WinInit()) return kExitNoWindows;
  if (!ui::InitKeySets()) return kExitNoKeySets;

  CommandLoop& loop = g_program.loop;
  loop.startupWindow = ui::WinCurrent();
  loop.quitKey = ui::AltKeyCode('X');
  if (!ui::PushMainSet(lang::MainSet())) {
    SayNoMemory();
    return kExitNoScreen;
  }
  loop.mainScreen = ui::DialogOpen(kMainScreenResource);
  loop.text = loop.mainScreen != nullptr ? NewText(lang::Texts().newTextName) : nullptr;
  if (loop.text == nullptr) {
    if (loop.mainScreen != nullptr) ui::DialogClose(loop.mainScreen);
    loop.mainScreen = nullptr;
    ui::PopSource();
    SayNoMemory();
    return kExitNoScreen;
  }

  RunCommandLoop(loop);

  ui::DialogClose(loop.mainScreen);
  loop.mainScreen = nullptr;
  ui::WinCloseAll();
  ui::PopSource();
  editor::ClearText(loop.text, true);
  loop.text = nullptr;
  return kExitNormal;
}

}  // namespace

ProgramState& Program() { return g_program; }

int RunProgram() {
  g_program = ProgramState{};
  InitModules();
  const int code = StartAndRun();
  editor::RestoreBufferReset();
  ui::FreeKeySets();
  ui::MouseShutdown();
  return code;
}

}  // namespace app
