#pragma once
// Finding the compiled terminfo entry of a terminal by its name, in the
// directories and the order ncurses searches them.
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminfo_file.h"

namespace host {

// $TERMINFO, ~/.terminfo, each directory of $TERMINFO_DIRS (an empty one
// standing for /etc/terminfo), then /etc/terminfo, /lib/terminfo and
// /usr/share/terminfo.
std::vector<std::string> TerminfoDirectories(const EnvironmentLookup& env);

// False for a name that would lead out of the directories: empty, with a
// '/', or starting with '.'.
bool SafeTerminalName(std::string_view name);

// The first entry for `name` that reads whole: in each directory as
// <first letter>/<name>, then as <first letter in two hex digits>/<name>.
TerminfoFile FindTerminfo(std::string_view name, const EnvironmentLookup& env);

}  // namespace host
