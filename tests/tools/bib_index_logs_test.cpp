/*
 * Feeds a BibTeX and a MakeIndex transcript, written out as string literals, to the two readers
 * and compares all they report with a list. Read gathers the reports through the readers' callback
 * into one vector, in the order they come, so that order and number are checked along with file,
 * line, message and kind.
 */
#include "tools/bib_index_logs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tools {
namespace {

struct Entry {
  std::string file;
  uint32_t line;
  std::string message;
  bool warning;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << (entry.warning ? "warning " : "error ") << entry.file << ":" << entry.line << ": "
             << entry.message;
}

std::vector<Entry> Read(void (*read)(std::string_view, const char*, ToolLogSink, void*),
                        const std::string& text, const char* transcript) {
  // The callback captures nothing: it finds this vector through its context pointer, so the vector
  // has to outlive the call.
  std::vector<Entry> found;
  read(
      text, transcript,
      [](void* context, const TexLogError& entry, bool warning) {
        static_cast<std::vector<Entry>*>(context)->push_back(
            Entry{entry.file, entry.line, entry.message, warning});
      },
      &found);
  return found;
}

TEST(BibIndexLogsTest, BibTexErrorsAndWarningsWithTheirPlaces) {
  const std::string blg =
      "This is BibTeX, Version 0.99d (TeX Live 2022/Debian)\n"
      "Database file #1: refs.bib\n"
      "I was expecting a `,' or a `}'---line 3 of file refs.bib\r\n"
      " :   \n"
      "I'm skipping whatever remains of this entry\n"
      "I couldn't open database file nofile.bib\n"
      "---line 4 of file m.aux\n"
      "I found no database files---while reading file m.aux\n"
      "Warning--I didn't find a database entry for \"a\"\n"
      "Warning--I'm ignoring knuth's extra \"title\" field\n"
      "--line 5 of file refs.bib\n"
      "(There were 3 error messages)\n";
  // A place may end the message's own line (refs.bib 3) or follow on the next (m.aux 4, refs.bib
  // 5). "while reading file" gives a file but no line, hence 0. A warning without any place gets
  // the transcript's name and its own line there: the ninth, so m.blg 9.
  const std::vector<Entry> expected = {
      {"refs.bib", 3, "I was expecting a `,' or a `}'", false},
      {"m.aux", 4, "I couldn't open database file nofile.bib", false},
      {"m.aux", 0, "I found no database files", false},
      {"m.blg", 9, "I didn't find a database entry for \"a\"", true},
      {"refs.bib", 5, "I'm ignoring knuth's extra \"title\" field", true},
  };
  EXPECT_EQ(Read(ReadBibTexLog, blg, "m.blg"), expected);
}

TEST(BibIndexLogsTest, MakeIndexErrorsAndWarningsWithTheirPlaces) {
  const std::string ilg =
      "This is makeindex, version 2.16 [TeX Live 2022] (kpathsea + Thai support).\n"
      "Scanning input file main.idx...\n"
      "!! Input index error (file = main.idx, line = 1):\n"
      "   -- Extra `@' at position 3 of first argument.\n"
      ".done (1 entries accepted, 1 rejected).\n"
      "## Warning (input = i.idx, line = 7; output = i.ind, line = 3):\n"
      "   -- Unmatched range opening operator (.\n"
      "!! Something without a place\n";
  // The warning takes the input's place, i.idx 7, not the output's, i.ind 3. The last message has
  // none and gets its own line in the transcript, the eighth.
  const std::vector<Entry> expected = {
      {"main.idx", 1, "Extra `@' at position 3 of first argument.", false},
      {"i.idx", 7, "Unmatched range opening operator (.", true},
      {"main.ilg", 8, "Something without a place", false},
  };
  EXPECT_EQ(Read(ReadMakeIndexLog, ilg, "main.ilg"), expected);
}

}  // namespace
}  // namespace tools
