#include "app/command_loop.h"

#include "app/config_file.h"
#include "app/editor_options.h"
#include "app/file_commands.h"
#include "app/go_to_place.h"
#include "app/key_word_commands.h"
#include "app/key_word_search.h"
#include "app/macro_commands.h"
#include "app/main_file.h"
#include "app/patterns.h"
#include "app/spell_check.h"
#include "app/tex_commands.h"
#include "app/tex_document_lists.h"
#include "app/tex_error_list.h"
#include "editor/blocks.h"
#include "editor/clipboard.h"
#include "editor/search.h"
#include "editor/undo.h"
#include "host/pc.h"
#include "host/remote_requests.h"
#include "ui/controls/help_pages.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/menus.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace app {
namespace {

// The keys that end the main screen's run wherever the focus is, with the
// command each stands for; one a line, so that a new one is one line.
// clang-format off
constexpr HotKey kHotKeys[] = {
    {ui::keys::F2, kCmdSave},
    {ui::keys::F3, kCmdLoad},
    {ui::keys::F4, kCmdClose},
    {ui::keys::F5, kCmdNext},
    {ui::keys::F6, kCmdPrevious},
    {ui::keys::CtrlF10, kCmdViewLog},
    {ui::keys::AltF2, kCmdSaveAs},
    {ui::keys::AltF3, kCmdLoadNewWindow},
    {ui::keys::AltF4, kCmdQuit},
    {ui::keys::AltF5, kCmdOsWindow},
    {ui::keys::AltF6, kCmdOsShell},
};
// clang-format on

// Keys that stand for their command as a menu choice would, so that the
// quit key and a tool entry's hot key win over them.
constexpr HotKey kChoiceKeys[] = {
    {ui::keys::CtrlF7, kCmdNextTexError},
    {ui::keys::ShiftF7, kCmdTexErrorList},
    {ui::keys::CtrlF9, kCmdSpellCheck},
    {ui::keys::ShiftF8, kCmdTexOutline},
    {ui::keys::ShiftF9, kCmdTexReference},
};

editor::EditWindow& Current(CommandLoop& loop) {
  return *CurrentText(loop.ring);
}
uint16_t MaxRows(const CommandLoop& loop) {
  return loop.settings->editor.maxRows;
}

// Closes window after window, each question showing its own text. The
// loop ends unless a question was cancelled. The last window gets its
// question but is not cleared: the program ends with it, and giving back a
// long text line by line would only delay that.
void Quit(CommandLoop& loop) {
  while (!SingleWindow(loop.ring)) {
    if (CloseCurrent(loop.ring) == 0) return;
    ShowCurrentText(loop);
  }
  if (AskToSave(Current(loop)) != 0) loop.command = kCommandEndLoop;
}

// The Help pull-down's pages follow its entries: page = entry index + 5.
void HelpPage(CommandLoop& loop) {
  ui::ShowHelpPage(static_cast<uint16_t>((loop.command & 0xFF) + 5));
}

constexpr CommandRecord kCommands[] = {
    {kCmdMainFile, "MainFile", 0, ChooseMainFileCommand,
     "choose or clear the main file, remembered for its folder"},
    {kCmdLoad, "Load", kChangesText, [](CommandLoop& loop) { LoadIntoText(Current(loop)); },
     "load a file into the current window"},
    {kCmdSave, "Save", 0, [](CommandLoop& loop) { SaveFile(Current(loop), false); },
     "save the current text, asking for a name when it has none"},
    {kCmdSaveAs, "SaveAs", 0, [](CommandLoop& loop) { SaveFile(Current(loop), true); },
     "save the current text under a new name"},
    {kCmdClose, "Close", 0, [](CommandLoop& loop) { CloseCurrent(loop.ring); },
     "close the current window"},
    {kCmdClear, "Clear", kChangesText, [](CommandLoop& loop) { ClearWindow(Current(loop)); },
     "empty the current window and call it Noname.TEX"},
    {kCmdLoadNewWindow, "LoadNewWindow", 0,
     [](CommandLoop& loop) { LoadIntoNewWindow(loop.ring, MaxRows(loop)); },
     "load a file into a new window"},
    {kCmdNewFile, "NewFile", 0, [](CommandLoop& loop) { NewFile(loop.ring, MaxRows(loop)); },
     "open a new window Noname.TEX"},
    {kCmdNext, "NextWindow", 0, [](CommandLoop& loop) { NextWindow(loop.ring); },
     "make the next window current"},
    {kCmdPrevious, "PreviousWindow", 0, [](CommandLoop& loop) { PreviousWindow(loop.ring); },
     "make the previous window current"},
    {kCmdQuit, "Quit", 0, Quit, "close every window and end the program"},
    {kCmdPatternSelect, "PatternSelect", kChangesText,
     [](CommandLoop& loop) {
       PatternSelectCommand(loop.ring, loop.settings->patterns, MaxRows(loop),
                            (loop.settings->editor.optionFlags & kPatternsInNewWindow) != 0);
     },
     "insert a pattern"},
    {kCmdPatternDefine, "PatternDefine", 0,
     [](CommandLoop& loop) { DefineNewPattern(loop.settings->patterns); }, "define a pattern"},
    {kCmdPatternChange, "PatternChange", 0,
     [](CommandLoop& loop) { ChangePattern(loop.settings->patterns); }, "change a pattern"},
    {kCmdPatternDelete, "PatternDelete", 0,
     [](CommandLoop& loop) { DeletePattern(loop.settings->patterns); }, "delete a pattern"},
    {kCmdKeyWordSearch, "KeyWordSearch", 0, KeyWordSearchCommand,
     "search the files for a key word, then choose one of the texts found"},
    {kCmdSelectText, "SelectText", 0, SelectTextCommand,
     "choose one of the texts the key word search found"},
    {kCmdArchivesOptions, "ArchivesOptions", 0,
     [](CommandLoop& loop) { ArchivesOptions(loop.settings->keyWords); },
     "the Archives Options dialog"},
    {kCmdCut, "Cut", kChangesText, [](CommandLoop& loop) { editor::EditCut(Current(loop)); },
     "move the block to the clipboard"},
    {kCmdCopy, "Copy", 0, [](CommandLoop& loop) { editor::CopyToClipboard(Current(loop)); },
     "copy the block to the clipboard"},
    {kCmdPaste, "Paste", kChangesText,
     [](CommandLoop& loop) { editor::PasteClipboard(Current(loop)); },
     "insert the clipboard at the cursor"},
    {kCmdDelete, "DeleteBlock", kChangesText,
     [](CommandLoop& loop) { editor::DeleteBlock(Current(loop)); }, "delete the block"},
    {kCmdSearch, "SearchReplace", kChangesText,
     [](CommandLoop& loop) { editor::EditMenuSearch(Current(loop)); }, "search and replace"},
    {kCmdSpellCheck, "SpellCheck", kChangesText, [](CommandLoop& loop) { SpellCheck(Current(loop)); },
     "check the spelling from the cursor on"},
    {kCmdUndo, "UndoMenu", kChangesText, [](CommandLoop& loop) { editor::UndoStep(Current(loop)); },
     "undo the last change of the current text"},
    {kCmdRedo, "RedoMenu", kChangesText, [](CommandLoop& loop) { editor::RedoStep(Current(loop)); },
     "redo the last change undone"},
    {kCmdOsWindow, "OsWindow", 0, OsWindow, "show the screen the last program left"},
    {kCmdOsShell, "OsShell", 0, OsShell, "run the user's shell"},
    {kCmdViewLog, "ViewLog", 0, ViewLog, "open the log file of the main file or the current text"},
    {kCmdTexEnvironment, "TexEnvironment", 0, TexEnvironment, "edit the TeX environment file"},
    {kCmdTexOptions, "TexOptions", 0, TexOptions, "define the TeX menu"},
    {kCmdEditorOptions, "EditorOptions", 0,
     [](CommandLoop& loop) { EditorOptionsCommand(*loop.settings); }, "the Editor Options dialog"},
    {kCmdSaveOptions, "SaveOptions", 0, [](CommandLoop& loop) { SaveOptions(*loop.settings); },
     "write the configuration file"},
    {kCmdSaveMacros, "SaveMacros", 0, [](CommandLoop& loop) { SaveMacros(*loop.settings); },
     "write the macro file"},
    {kCmdNextTexError, "NextTexError", 0, NextTexErrorCommand,
     "go to the next error of the last TeX run"},
    {kCmdTexErrorList, "TexErrorList", 0, TexErrorListCommand,
     "list the errors and warnings of the last TeX run; go to one"},
    {kCmdTexOutline, "TexOutline", 0, TexOutlineCommand,
     "the document's sections and labels, of every source; go to one"},
    {kCmdTexReference, "TexReference", 0, TexReferenceCommand,
     "after \\ref{ or \\cite{: the document's labels or .bib keys; insert one"},
    {kCmdHelpCursor, "HelpCursor", 0, HelpPage, "help: cursor movement"},
    {kCmdHelpDelete, "HelpDelete", 0, HelpPage, "help: delete"},
    {kCmdHelpBlocks, "HelpBlocks", 0, HelpPage, "help: block commands"},
    {kCmdHelpOther, "HelpOther", 0, HelpPage, "help: other commands"},
    {kCmdHelpCommandLine, "HelpCommandLine", 0, HelpPage, "help: command line"},
    {kCmdAbout, "About", 0, [](CommandLoop&) { ui::ShowAbout(); }, "the About box"},
};

// Separators and captions of the pull-downs cannot be chosen, but a stale
// choice left in the record must not beep.
bool IsLabel(const CommandLoop& loop, CommandCode code) {
  constexpr uint8_t kMenuBarItem = 1;
  if (loop.mainScreen == nullptr) return false;
  return ui::MenuBarIsLabel(ui::LocateItem(loop.mainScreen->root, nullptr, kMenuBarItem).node,
                            code);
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
  for (const HotKey& choice : kChoiceKeys) apply(choice.key);
  for (const HotKey& hot : kHotKeys) apply(hot.key);
  apply(loop.quitKey);
  apply(ui::keys::ScreenResized);
  apply(ui::keys::RemoteRequest);
  RegisterToolHotKeys(loop, add);
}

// The terminal has a new size and only the main screen is open: its windows
// close, the screen takes the new size, and the main screen opens anew on
// it; the next pass draws it with the current text.
void FollowScreenSize(CommandLoop& loop) {
  if (loop.editorWindow != 0) ui::WinClose(loop.editorWindow);
  loop.editorWindow = 0;
  ui::DialogClose(loop.mainScreen);
  loop.mainScreen = nullptr;
  host::BiosTakeScreenSize();
  // The mode was accepted at start and the backend reports only sizes it
  // can show, so ScrInit holds; WinInit fails only when its one window
  // cannot be allocated, and the dialogs that follow then report the
  // shortage themselves.
  if (!ui::ScrInit() || !ui::WinInit()) ui::Beep();
  ui::MouseInit();
  OpenMainScreen(loop);
}

}  // namespace

void ShowCurrentText(CommandLoop& loop) {
  loop.text = CurrentText(loop.ring);
  loop.text->windowHandle = loop.editorWindow;
  MainScreenRecord record{loop.text, loop.command};
  ui::DialogDraw(loop.mainScreen, reinterpret_cast<uint8_t*>(&record));
}

std::span<const CommandRecord> MainCommands() {
  return kCommands;
}

std::span<const HotKey> HotKeys() {
  return kHotKeys;
}

std::span<const HotKey> ChoiceKeys() {
  return kChoiceKeys;
}

void DispatchCommand(CommandLoop& loop) {
  editor::BeginStep(Current(loop), editor::StepKind::kCommand);
  if (loop.command >> 8 == kTexMenuIndex) {
    RunToolCommand(loop);
    loop.text = CurrentText(loop.ring);
    editor::EndCommandSteps();
    return;
  }
  for (const CommandRecord& command : kCommands) {
    if (command.code == loop.command) {
      command.run(loop);
      loop.text = CurrentText(loop.ring);
      editor::EndCommandSteps();
      return;
    }
  }
  if (!IsLabel(loop, loop.command)) ui::Beep();
}

CommandCode CommandForKey(const CommandLoop& loop, uint16_t resultKey, uint16_t lastKey,
                          CommandCode menuChoice) {
  for (const HotKey& choice : kChoiceKeys) {
    if (choice.key == resultKey) menuChoice = choice.command;
  }
  for (const HotKey& hot : kHotKeys) {
    if (hot.key == resultKey) return hot.command;
  }
  CommandCode command = lastKey == loop.quitKey ? CommandCode{kCmdQuit} : menuChoice;
  ToolCommandForKey(loop, lastKey, &command);
  return command;
}

uint8_t MainScreenCallback(void**, uint8_t*, uint8_t*, uint16_t* resultKey, uint8_t) {
  if (*resultKey == ui::keys::Esc) {
    *resultKey = ui::keys::Tab;
    ui::Input().lastKey = ui::keys::Tab;
  }
  return ui::kRedrawNothing;
}

bool OpenMainScreen(CommandLoop& loop) {
  loop.mainScreen = ui::DialogOpen(kMainScreenResource);
  if (loop.mainScreen == nullptr) return false;
  AttachTexMenu(loop);
  return true;
}

void RunCommandLoop(CommandLoop& loop) {
  loop.text = CurrentText(loop.ring);
  while (loop.text != nullptr && loop.command != kCommandEndLoop) {
    // Only a screen that had to be opened anew can be missing; until memory
    // allows it, each try says so (and waits for a key).
    if (loop.mainScreen == nullptr && !OpenMainScreen(loop)) {
      ui::ReportError(ui::kErrorNoMemory);
      continue;
    }
    // Requests from outside are acted on here, between commands, however
    // deep in a dialog they were taken.
    if (host::RemoteRequestWaiting()) {
      GoToRequestedPlaces(loop.ring, loop.text->height, MaxRows(loop));
      loop.text = CurrentText(loop.ring);
    }
    RegisterHotKeys(loop, true);
    loop.text->windowHandle = loop.editorWindow;
    MainScreenRecord record{loop.text, loop.command};
    const uint16_t result =
        ui::DialogRun(loop.mainScreen, reinterpret_cast<uint8_t*>(&record), MainScreenCallback);
    loop.editorWindow = loop.text->windowHandle;
    RegisterHotKeys(loop, false);
    if (result == ui::keys::ScreenResized) {
      FollowScreenSize(loop);
      continue;
    }
    if (result == ui::keys::RemoteRequest) continue;
    loop.command = CommandForKey(loop, result, ui::Input().lastKey, record.command);
    DispatchCommand(loop);
  }
}

}  // namespace app
