#pragma once
// The folders where Linux keeps a program's settings, in DOS form: the
// user's configuration folder and the installation's own data folder. The
// settings files are looked for there after the working directory and PATH.
#include <cstdint>
#include <string>

#include "host/dos.h"

namespace host {

// "$XDG_CONFIG_HOME/velkrum" when that variable holds an absolute path, else
// "$HOME/.config/velkrum". False when neither gives a path that fits a path
// field. The folder need not exist.
bool DosUserConfigDirectory(char (&path)[kDosPathSize]);

// "$XDG_DATA_HOME/velkrum" when that variable holds an absolute path, else
// "$HOME/.local/share/velkrum": what the user adds to the program's data
// (the personal word list). False as above; the folder need not exist.
bool DosUserDataDirectory(char (&path)[kDosPathSize]);
// "$XDG_STATE_HOME/velkrum" (an absolute one), else "~/.local/state/velkrum".
bool DosUserStateDirectory(char (&path)[kDosPathSize]);

// The same folders as host paths, for the host's own files: "" when
// neither the variable nor a home folder gives one.
enum class UserFolder : uint8_t { kConfig, kData, kState };
std::string UserFolderHostPath(UserFolder folder);
// Creates the host folder and every missing one above it, new ones
// readable by the user alone; true when it is a folder afterwards.
bool MakeHostDirectories(const std::string& hostPath);

// "share/velkrum" beside the folder that holds the running program (for
// /usr/bin/velkrum-en, /usr/share/velkrum), so that an unpacked or moved
// installation finds its own files. False when the program's own path is
// unknown or too long.
bool DosInstallationDataDirectory(char (&path)[kDosPathSize]);

// Makes DosInstallationDataDirectory take `hostPath` as the running
// program's path (null: the kernel's answer again), so that tests can give
// each run an installation of its own.
void SetProgramPathForTesting(const char* hostPath);

// Creates the folder and every missing folder above it, new ones readable by
// the user alone. True when it exists as a folder afterwards.
bool DosMakeDirectories(const char* dosPath);

}  // namespace host
