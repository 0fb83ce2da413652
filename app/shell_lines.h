#pragma once
// The lines the program writes to the shell rather than the screen, in the
// edition's words: why it cannot start, the emergency copy it found, the
// request for a larger terminal.
#include <initializer_list>
#include <string>

#include "host/backend.h"

namespace app {

// `pattern` with each "{}" replaced by the next of `values`.
std::string FillIn(const char* pattern, std::initializer_list<std::string> values);

// "velkrum-en: needs a terminal ..." for a screen that cannot be had.
std::string ScreenProblemLine(const host::ScreenGeometry& geometry);

// "Please enlarge the terminal to at least 80 x 24."
std::string SizeRequestLine();

// "velkrum-en: an emergency copy of ch1.tex is kept as ch1.tex.save"
std::string EmergencyCopyLine(const std::string& file, const std::string& copy);

}  // namespace app
