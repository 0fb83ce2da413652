#pragma once
// Finding executables on the host: along the host PATH, matched without
// regard to case as DOS names are.
#include <string>
#include <string_view>

namespace host {

// A regular file the user may execute.
bool IsHostExecutable(const std::string& hostPath);

// `name` (no directory) along the host PATH: in each directory in order the
// entry of that name, else one that matches it apart from case. Only
// elements from the root count: an empty or relative one would mean the
// working folder, where anyone's files may lie. False when there is none.
bool FindOnHostPath(std::string_view name, std::string* hostPath);

// A program given by its DOS name, as the host knows it: a name with a
// directory or drive is that file (its components matched apart from
// case); a bare name is looked for along the host PATH. Either way a
// ".COM", ".EXE" or ".BAT" extension (any case) is dropped first, so that
// "TEX.EXE" runs `tex`.
bool FindHostProgram(std::string_view dosName, std::string* hostPath);

}  // namespace host
