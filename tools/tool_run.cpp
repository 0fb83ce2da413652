/*
 * Runs one menu entry from start to finish. RunToolEntry asks for extra options, splits the file
 * name, builds the command line and the environment, and only then changes drive and directory, so
 * that the earlier returns have neither to restore. After the run it notes which program was
 * looked for, goes back to the old drive and directory and frees what it built.
 */
#include "tools/tool_run.h"

#include <string>
#include <string_view>

#include "host/cp437_utf8.h"
#include "host/dos.h"
#include "host/dos_names.h"
#include "host/memory.h"
#include "tools/environment_list.h"
#include "tools/option_dialogs.h"
#include "tools/runner/dos_command_line.h"
#include "tools/runner/run_program.h"
#include "tools/tool_command_line.h"
#include "ui/controls/path_ops.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace tools {
namespace {

// Which kinds hand the file name on; the others that run get an empty one,
// and so run in the current directory.
bool PassesFileName(uint16_t kind) {
  return kind == kToolTeX || kind == kToolPreviewer || kind == kToolDviDriver ||
         kind == kToolEditor;
}

bool Runs(uint16_t kind) {
  return kind >= kToolTeX && kind <= kToolOther;
}

// Makes the directory of the file current for the run.
void EnterFileDirectory(const char* directory) {
  if (directory[0] == '\0') return;
  // In DOS, changing the directory of another drive does not make that drive current, so the drive
  // is selected as well.
  if (directory[1] == ':') ui::SelectDrive(directory[0]);
  host::DosChangeDirectory(directory);
}

// The program a run looked for: the entry's, or the first word of the
// command interpreter's "/c" line.
void ProgramLookedFor(const char* program, const char* commandLine,
                      char (&out)[host::kDosPathSize]) {
  // The entry's own program stands unless a command word is found: "/c make.bat all" gives
  // "make.bat", while a line without "/c", or one that does not parse, leaves the interpreter's
  // name.
  ui::CopyPath(out, program);
  if (!IsCommandInterpreterName(program)) return;
  std::string_view line(commandLine);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.size() < 2 || line[0] != '/' || (line[1] != 'c' && line[1] != 'C')) return;
  DosCommandLine command;
  if (ParseDosCommandLine(line.substr(2), &command) && !command.words.empty()) {
    ui::CopyPath(out, command.words.front().text.c_str());
  }
}

// The host's absolute name of a DOS name, in the code page as the command
// line is: the runner gives it back to the child as that host name.
std::string HostNameForCommandLine(const char* dosName) {
  char full[host::kDosPathSize];
  ui::CopyPath(full, dosName);
  ui::ResolvePath(full, dosName);
  std::string hostName;
  if (!host::HostPathOf(full, &hostName)) return {};
  return host::DosNameOfHostName(hostName);
}

}  // namespace

// With 0x0680 the window closes on exit, the start mode is 2 and the window size 1, which gives
// kRunWindow and kRunMaximize. A field of 0 or 3 adds no flag.
uint16_t ToolRunFlags(uint16_t entryFlags) {
  uint16_t flags = (entryFlags & kToolCloseOnExit) != 0 ? 0 : kRunKeepWindow;
  const int startMode = (entryFlags & kToolStartModeMask) >> kToolStartModeShift;
  const int windowSize = (entryFlags & kToolWindowSizeMask) >> kToolWindowSizeShift;
  if (startMode == 1) flags |= kRunFullscreen;
  if (startMode == 2) flags |= kRunWindow;
  if (windowSize == 1) flags |= kRunMaximize;
  if (windowSize == 2) flags |= kRunMinimize;
  return flags;
}

ToolRunResult RunToolEntry(const ToolEntry& entry, const char* fileName,
                           const char* environmentFile, uint8_t startupWindow,
                           const ToolCursor& cursor) {
  ToolRunResult run;
  const uint16_t kind = ToolKindOf(entry.flags);
  if (!Runs(kind)) return run;
  char extra[kExtraOptionsSize];
  if (!AskExtraOptions(kind, extra)) return run;

  char directory[host::kDosPathSize];
  char namePart[host::kDosPathSize];
  // SplitPath leaves the directory here and puts the name into namePart. For kinds without a file
  // name the directory is empty, and EnterFileDirectory then changes nothing.
  ui::CopyPath(directory, PassesFileName(kind) ? fileName : "");
  namePart[0] = '\0';
  ui::SplitPath(directory, namePart);
  if ((entry.flags & kToolWithExtension) == 0) ui::SplitExtension(namePart, nullptr);

  const std::string placeFile =
      HostNameForCommandLine(cursor.text != nullptr ? cursor.text : fileName);
  char* commandLine = BuildToolCommandLine(entry.options, extra, namePart,
                                           ToolPlace{placeFile.c_str(), cursor.line});
  if (commandLine == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return run;
  }
  char** environment = nullptr;
  if ((entry.flags & kToolNoTexEnvironment) == 0) {
    environment = ReadEnvironmentList(environmentFile);
    // Null here means a lack of memory; after this block it means that the entry wants no TeX
    // environment.
    if (environment == nullptr) {
      host::MemFree(commandLine);
      ui::ReportError(ui::kErrorNoMemory);
      return run;
    }
  }

  const char remembered = ui::CurrentDriveLetter();
  host::DosDirectoryMark mark = host::DosMarkCurrentDirectory();
  EnterFileDirectory(directory);

  const uint16_t flags = ToolRunFlags(entry.flags);
  run.result = RunProgram(entry.program, commandLine, environment, flags);
  // The run is tried once more, with startupWindow current and kRunScreenPrepared set, and that
  // second result stands. The window that was current before is selected again afterwards.
  if (run.result == kRunScreenNotPrepared) {
    const uint8_t current = ui::WinCurrent();
    ui::WinSelect(startupWindow);
    run.result = RunProgram(entry.program, commandLine, environment, flags | kRunScreenPrepared);
    ui::WinSelect(current);
  }
  // Reads commandLine, so it has to come before the MemFree below.
  ProgramLookedFor(entry.program, commandLine, run.program);

  ui::SelectDrive(remembered);
  host::DosReturnToMark(mark);
  FreeEnvironmentList(environment);
  host::MemFree(commandLine);
  return run;
}

}  // namespace tools
