#pragma once
// Where the settings files (EDIT.CFG, the TeX environment file, the macro
// file) are found and where they are written back. A bare name is looked
// for first as the program has always done (the configuration in the
// working directory and along PATH, the others in the working directory),
// then in the user's configuration folder, then in the installation's data
// folder (its edition's subfolder first), so that an installed program works
// in any folder without copying anything. The installation's copy is never
// written: a file found there is written to the user's configuration folder.

namespace app {

// `alongPath` adds the PATH search after the name itself; the two folders
// are searched for a bare name only. The result lives until the next call;
// null when none opens.
const char* FindSettingsFile(const char* name, bool alongPath);

// FindSettingsFile without PATH, or `name` itself when nothing opens: the
// name the TeX environment file and the macro file are read under.
const char* SettingsFileToRead(const char* name);

// The name under which the settings file read as `name` is written: that
// name, except for a copy in the installation's data folder, whose
// replacement goes to the user's configuration folder, created when missing.
// Null when that folder cannot be had. The result lives until the next call.
const char* SettingsFileForWriting(const char* name);

}  // namespace app
