#include "app/program.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/command_loop.h"
#include "app/config_file.h"
#include "app/emergency_copies.h"
#include "app/key_listing.h"
#include "app/macro_commands.h"
#include "app/patterns.h"
#include "app/remote_call.h"
#include "app/select_text.h"
#include "app/settings.h"
#include "app/shell_lines.h"
#include "app/spell_check.h"
#include "app/tex_commands.h"
#include "app/window_ring.h"
#include "editor/editor_startup.h"
#include "editor/undo.h"
#include "host/dos.h"
#include "host/memory.h"
#include "host/pc.h"
#include "host/remote_requests.h"
#include "lang/edition.h"
#include "macros/macro_key_source.h"
#include "tools/tex_menu.h"
#include "tools/tools_startup.h"
#include "ui/char_convert.h"
#include "ui/dialog.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/ui_startup.h"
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

constexpr const char* kConfigurationFile = "EDIT.CFG";

ProgramState g_program;
// The socket requests from outside come through, when the run listens.
std::unique_ptr<host::RemoteServer> g_listening;

// Asked to end from outside: the texts are kept, and no socket stays
// behind to take requests for a program that is gone.
void EndAtRequest() {
  WriteEmergencyCopies(g_program.loop.ring);
  StopListening(g_listening);
}

void SayWhyNoScreen() {
  const std::string line = ScreenProblemLine(host::VideoProblem()) + "\r\n";
  ui::ScrBiosPrint(line.c_str());
}

// The quit key, as the spelling of the File menu's Quit entry has it.
uint16_t QuitKey() {
  return ui::AltKeyCode('X');
}

// `--keys` alone lists the keys and commands instead of starting.
bool AsksForKeyListing(int count, const char* const* arguments) {
  return count == 2 && std::strcmp(arguments[1], "--keys") == 0;
}

void SayNoMemory() {
  ui::ScrBiosPrint("Not enough memory.\r\n");
}

// Every module starts from its initial state, so a second run (a test)
// sees nothing of the first.
void InitModules() {
  host::DosInit();
  ui::ResetUiModules();
  editor::ResetEditorModules();
  PatternsInit();
  SelectTextInit();
  SpellCheckInit();
  tools::ResetToolModules();
  host::RemoteRequestsInit();
}

// The exit code of each start-up failure.
struct StartFailure {
  ui::UiStart failure;
  ExitCode code;
};
constexpr StartFailure kStartFailures[] = {
    {ui::UiStart::kNoScreen, kExitNoScreen},
    {ui::UiStart::kNoMouse, kExitNoMouse},
    {ui::UiStart::kNoWindows, kExitNoWindows},
    {ui::UiStart::kNoKeySets, kExitNoKeySets},
};

// Settings, the resource source and the main screen, in this order; false
// (with nothing of them left) when one cannot be had.
bool AcquireProgramResources(CommandLoop& loop) {
  loop.settings = NewSettings();
  if (loop.settings == nullptr) return false;
  if (ui::PushMainSet(lang::MainSet())) {
    if (OpenMainScreen(loop)) return true;
    ui::PopSource();
  }
  FreeSettings(loop.settings);
  loop.settings = nullptr;
  return false;
}

// After the loop: the DOS screen comes back, options are saved when the
// user asked for it, and everything is given back.
void ExitSequence(CommandLoop& loop) {
  if (loop.mainScreen != nullptr) ui::DialogClose(loop.mainScreen);
  loop.mainScreen = nullptr;
  tools::FreeTexPullDown();
  ui::WinCloseAll();
  if ((loop.settings->editor.optionFlags & kAutoSaveOptions) != 0) SaveOptions(*loop.settings);
  if ((loop.settings->editor.optionFlags & kAutoSaveMacros) != 0) SaveMacrosAtExit(*loop.settings);
  ui::PopSource();
  loop.text = nullptr;
  // The ring stays for ReleaseProgramTexts (see RunProgram).
  host::MemFree(loop.mainFile);
  loop.mainFile = nullptr;
  FreeSettings(loop.settings);
  loop.settings = nullptr;
}

int StartAndRun(int count, const char* const* arguments) {
  const ui::UiStart start = ui::StartUi();
  if (start == ui::UiStart::kNoScreen) SayWhyNoScreen();
  for (const StartFailure& f : kStartFailures) {
    if (f.failure == start) return f.code;
  }
  host::PcSetSizeRequest(SizeRequestLine());
  macros::MacroInit();
  // Whatever the keys of one macro playback change is one undo step.
  editor::SetStepGroupSource(macros::PlaybackOfLastKey);

  CommandLoop& loop = g_program.loop;
  loop.startupWindow = ui::WinCurrent();
  loop.editorWindow = 0;
  loop.quitKey = QuitKey();
  if (!AcquireProgramResources(loop)) {
    SayNoMemory();
    return kExitNoScreen;
  }
  ReadConfiguration(*loop.settings, kConfigurationFile);
  ProcessCommandLine(loop.ring, *loop.settings, count, arguments);
  LoadMacrosAtStartUp(*loop.settings);
  InstallTexMenu(loop);
  if (loop.ring.current == nullptr) NewWindow(loop.ring, loop.settings->editor.maxRows, true);

  RunCommandLoop(loop);
  ExitSequence(loop);
  return kExitNormal;
}

}  // namespace

ProgramState& Program() {
  return g_program;
}

void ReleaseProgramTexts() {
  FreeRing(g_program.loop.ring);
}

int RunProgram(int count, const char* const* arguments, bool listen) {
  if (AsksForKeyListing(count, arguments)) {
    const std::string listing = KeyListing(QuitKey());
    return std::fputs(listing.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? kExitNormal
                                                                                : kExitNoScreen;
  }
  ReleaseProgramTexts();
  g_program = ProgramState{};
  InitModules();
  host::PcSetEndHook(EndAtRequest);
  if (listen) g_listening = ListenForRequests();
  const int code = StartAndRun(count, arguments);
  StopListening(g_listening);
  macros::MacroShutdown();
  editor::SetStepGroupSource(nullptr);
  host::PcSetEndHook(nullptr);
  editor::StopEditorModules();
  ui::StopUi();
  return code;
}

}  // namespace app
