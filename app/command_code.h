#pragma once
// Command codes: menu index × 256 + entry index within its pull-down
// (separators and captions counted), as the menu bar leaves them in the
// main screen's record; TeX menu entries are 1024 + entry index.
#include <cstdint>

namespace app {

using CommandCode = uint16_t;

inline constexpr CommandCode kCommandEndLoop = 0xFFFF;  // not a command: ends the loop

enum Command : CommandCode {
  kCmdMainFile = 0,
  kCmdLoad = 3,
  kCmdSave = 4,
  kCmdSaveAs = 5,
  kCmdClose = 6,
  kCmdClear = 7,
  kCmdLoadNewWindow = 10,
  kCmdNewFile = 11,
  kCmdNext = 14,
  kCmdPrevious = 15,
  kCmdQuit = 17,
  kCmdCut = 256,
  kCmdCopy = 257,
  kCmdPaste = 258,
  kCmdDelete = 259,
  kCmdSearch = 261,
  kCmdSpellCheck = 262,
  kCmdUndo = 263,
  kCmdRedo = 264,
  kCmdPatternSelect = 512,
  kCmdPatternDefine = 513,
  kCmdPatternChange = 514,
  kCmdPatternDelete = 515,
  kCmdKeyWordSearch = 768,
  kCmdSelectText = 769,
  kCmdFirstTool = 1024,
  kCmdOsWindow = 1280,
  kCmdOsShell = 1281,
  kCmdViewLog = 1282,
  kCmdTexEnvironment = 1284,
  kCmdTexOptions = 1285,
  kCmdArchivesOptions = 1286,
  kCmdEditorOptions = 1287,
  kCmdSaveOptions = 1288,
  kCmdSaveMacros = 1289,
  // A key's alone (Ctrl+F7), in no pull-down; its code lies past the
  // Options entries, so that the menu bar opens Options next.
  kCmdNextTexError = 1290,
  kCmdTexErrorList = 1291,  // a key's alone too (Shift+F7)
  kCmdTexOutline = 1292,    // Shift+F8, a key's alone
  kCmdTexReference = 1293,  // Shift+F9, a key's alone
  kCmdHelpCursor = 1537,
  kCmdHelpDelete = 1538,
  kCmdHelpBlocks = 1539,
  kCmdHelpOther = 1540,
  kCmdHelpCommandLine = 1541,
  kCmdAbout = 1543,
};

inline constexpr uint8_t kTexMenuIndex = 4;

}  // namespace app
