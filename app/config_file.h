#pragma once
// The configuration file, "EDIT.CFG" unless /C names another: Settings as
// text, one value per line, in four sections.
//
//   patterns   name and path line per pattern, then a line "%"
//   tools      name, program, options and "hotkey,flags" per entry, then "%"
//   key words  scan program, parameters, files to scan, result file, show mode
//   editor     environment file, macro file, default mask and
//              "rows,wrap,tabsize,flags"
//
// Lines end with CR LF on disk; reading also takes a lone LF, and a ^Z ends
// the data. Numbers are unsigned decimal. A name line starting with '%' ends
// its list, so pattern and tool names cannot start with '%'.
#include <cstdio>

#include "app/settings.h"

namespace app {

// A configuration file open for reading, as the text mode of a DOS C library
// delivers it: CR LF arrives as LF, and nothing comes after a ^Z.
struct ConfigReader {
  std::FILE* file;
  bool ended;
};

// Reads up to the next line feed into `buffer` and terminates it. True only
// when the line feed came with at most room − 1 characters before it; a
// longer line or the end of the data fails, leaving what was read in the
// buffer, terminated.
bool ReadConfigLine(ConfigReader& reader, char* buffer, int room);

// Sets the defaults and applies the editor options; then looks for `name`
// as FindSettingsFile does (as given, along PATH, then in the user's and the
// installation's folders), and reads the first file that opens. Each section
// is read only when the one before it was read completely: a short pattern
// or tool list keeps what was read, a broken key word or editor section
// falls back to its defaults. The editor options are applied again at the
// end. The configuration file name becomes the file found, or `name` when
// there is none. Reports nothing.
void ReadConfiguration(Settings& settings, const char* name);
// The sections of an open file, as ReadConfiguration reads them.
void ReadConfigSections(Settings& settings, ConfigReader& reader);

// Writes the four sections; false when a write fails.
[[nodiscard]] bool WriteConfigSections(const Settings& settings, std::FILE* file);

// Writes the file named by the configuration file name, or, when that is
// the installation's copy, a file of that name in the user's configuration
// folder, which becomes the configuration file name. The old file is
// replaced only when the new one was written completely. A failure shows
// "Configuration file cannot be saved." (a beep when even that cannot be
// shown) and returns false.
bool SaveOptions(Settings& settings);

}  // namespace app
