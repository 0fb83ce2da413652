#pragma once
// The command line of the key word search's scan program, built from the
// parameters template: the first "%1" becomes the key word, the first "%2"
// the files to scan, the first "%3" the result file; a placeholder the
// template lacks makes its value appended after a blank. Placeholders are
// looked for in the template only, never in a value put in.
//
// The key word is always one literal argument of the scan program, as the
// program runner splits a DOS command line: inside the template's quotes
// its quote characters are escaped; outside quotes it is put in quotes of
// its own. Blanks, quotes, '<', '>' and anything else in it are searched
// for as text. The files to scan and the result file go in as written: they
// may hold several masks or a redirection the user meant.
namespace app {

// A new host::MemAlloc string; null when memory is short.
[[nodiscard]] char* BuildScanCommandLine(const char* parameters, const char* keyWord, const char* files,
                           const char* resultFile);

}  // namespace app
