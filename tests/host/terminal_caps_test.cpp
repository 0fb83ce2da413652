/*
 * Checks how a terminal's abilities and the input decoder's settings follow from two inputs, a
 * TerminfoEntry and a set of environment variables. The process environment is not touched: a test
 * puts its variables in a map, wraps the map with EnvironmentOf and hands the lookup to the
 * function under test. Where a rule has many combinations, a table pairs the variables with the
 * expected answer, and a failure prints the first variable of its case. The tests share no state,
 * so their order does not matter.
 */
#include "host/terminal/terminal_caps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace host {
namespace {

using ::testing::Pair;
using ::testing::UnorderedElementsAre;

using Variables = std::map<std::string, std::string>;

// The lookup holds a reference to the map and returns pointers into its strings, so the map must
// outlive the lookup and stay unchanged while a result is in use. A name missing from the map
// gives nullptr, one set to nothing gives an empty string.
EnvironmentLookup EnvironmentOf(const Variables& variables) {
  return [&variables](const char* name) -> const char* {
    auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

// Sets only found and colours; a test that needs more changes its own copy. Passing -1 stands for
// an entry without a colour count.
TerminfoEntry Entry(int colours) {
  TerminfoEntry entry;
  entry.found = true;
  entry.colours = colours;
  return entry;
}

TEST(TerminfoKeysTest, MapsEachCapabilityToItsPcKeystroke) {
  // The lookup type made for variables serves for capabilities here. Function keys come in groups
  // of twelve, the first ten of which run on: kf49 is 0x6800, so kf58, nine further, is 0x6800 +
  // 0x0900 = 0x7100. The last two of a group lie outside that run, hence the separate checks of
  // kf11, kf12, kf24 and kf60.
  const Variables caps = {
      {"kcuu1", "\x1bOA"},    {"kent", "\x1bOM"},    {"kcbt", "\x1b[Z"},     {"kLFT5", "\x1b[1;5D"},
      {"kPRV5", "\x1b[5;5~"}, {"kf1", "\x1bOP"},     {"kf10", "\x1b[21~"},   {"kf11", "\x1b[23~"},
      {"kf12", "\x1b[24~"},   {"kf13", "\x1b[1;2P"}, {"kf24", "\x1b[24;2~"}, {"kf25", "\x1b[1;5P"},
      {"kf37", "\x1b[1;6P"},  {"kf49", "\x1b[1;3P"}, {"kf58", "\x1b[21;3~"}, {"kf60", "\x1b[24;3~"},
      {"kdch1", ""},
  };
  EnvironmentLookup lookup = EnvironmentOf(caps);
  // Ctrl+Shift+F1 (kf37) has no PC keystroke; an empty string is no key.
  EXPECT_THAT(
      TerminfoKeys(lookup),
      UnorderedElementsAre(
          Pair("\x1bOA", 0x4800), Pair("\x1bOM", 0xE00D), Pair("\x1b[Z", 0x0F00),
          Pair("\x1b[1;5D", 0x7300), Pair("\x1b[5;5~", 0x8400), Pair("\x1bOP", 0x3B00),
          Pair("\x1b[21~", 0x4400), Pair("\x1b[23~", 0x8500), Pair("\x1b[24~", 0x8600),
          Pair("\x1b[1;2P", 0x5400), Pair("\x1b[24;2~", 0x8800), Pair("\x1b[1;5P", 0x5E00),
          Pair("\x1b[1;3P", 0x6800), Pair("\x1b[21;3~", 0x7100), Pair("\x1b[24;3~", 0x8C00)));
}

TEST(TerminalLocaleTest, FirstSetVariableDecides) {
  struct Case {
    Variables env;
    bool utf8;
  };
  // LC_ALL goes before LC_CTYPE, and LC_CTYPE before LANG. An empty LC_ALL counts as unset and
  // lets LANG decide, but LC_ALL=C ends the search even though LC_CTYPE names UTF-8. Letter case
  // and the hyphen in the codeset do not matter.
  const Case cases[] = {
      {{}, false},
      {{{"LANG", "C.UTF-8"}}, true},
      {{{"LC_CTYPE", "de_DE.utf8"}, {"LANG", "C"}}, true},
      {{{"LC_ALL", "C"}, {"LC_CTYPE", "en_US.UTF-8"}}, false},
      {{{"LC_ALL", ""}, {"LANG", "en_GB.Utf-8"}}, true},
      {{{"LANG", "en_US.ISO-8859-1"}}, false},
  };
  for (const Case& c : cases) {
    // The check for an empty map is needed because begin() must not be dereferenced there.
    EXPECT_EQ(Utf8Locale(EnvironmentOf(c.env)), c.utf8)
        << (c.env.empty() ? "(empty)" : c.env.begin()->first + "=" + c.env.begin()->second);
  }
}

TEST(TerminalCapsTest, ColourNeedsEightColoursAndNoNoColor) {
  const Variables none;
  const Variables emptyNoColor = {{"NO_COLOR", ""}};
  const Variables noColor = {{"NO_COLOR", "1"}};
  EXPECT_TRUE(ColourWanted(Entry(8), EnvironmentOf(none)));
  // An empty NO_COLOR is no request, so colour stays on.
  EXPECT_TRUE(ColourWanted(Entry(256), EnvironmentOf(emptyNoColor)));
  EXPECT_FALSE(ColourWanted(Entry(256), EnvironmentOf(noColor)));
  EXPECT_FALSE(ColourWanted(Entry(-1), EnvironmentOf(none)));
  EXPECT_FALSE(ColourWanted(Entry(2), EnvironmentOf(none)));
  // A terminal without an entry is given colour, though NO_COLOR still overrules that.
  EXPECT_TRUE(ColourWanted(TerminfoEntry{}, EnvironmentOf(none)));
  EXPECT_FALSE(ColourWanted(TerminfoEntry{}, EnvironmentOf(noColor)));
  EXPECT_FALSE(CapsFor(Entry(8), EnvironmentOf(noColor)).colour);
}

TEST(TerminalCapsTest, LinuxConsoleHasNoCursorStyles) {
  // A suffix after "linux" must still be recognised, so comparing TERM for equality would not be
  // enough.
  const Variables linuxTerm = {{"TERM", "linux-16color"}};
  const Variables xterm = {{"TERM", "xterm-256color"}};
  const Variables unset;
  TerminalCaps console = CapsFor(Entry(8), EnvironmentOf(linuxTerm));
  EXPECT_TRUE(console.linuxConsole);
  EXPECT_FALSE(console.cursorStyles);
  for (const Variables* env : {&xterm, &unset}) {
    TerminalCaps caps = CapsFor(Entry(8), EnvironmentOf(*env));
    EXPECT_FALSE(caps.linuxConsole);
    EXPECT_TRUE(caps.cursorStyles);
    EXPECT_FALSE(caps.synchronizedOutput);
  }
}

TEST(TerminalCapsTest, ErasingAndShiftingFollowTerminfo) {
  const Variables env = {{"TERM", "screen"}};
  TerminfoEntry entry = Entry(8);
  TerminalCaps caps = CapsFor(entry, EnvironmentOf(env));
  EXPECT_FALSE(caps.backColourErase);
  EXPECT_FALSE(caps.eraseCharacters);
  EXPECT_FALSE(caps.insertDeleteCharacters);
  entry.backColourErase = true;
  entry.eraseCharacters = true;
  entry.insertCharacters = true;
  // The result is computed once from the entry and does not follow later changes, so it has to be
  // asked for again.
  caps = CapsFor(entry, EnvironmentOf(env));
  EXPECT_TRUE(caps.backColourErase);
  EXPECT_TRUE(caps.eraseCharacters);
  EXPECT_FALSE(caps.insertDeleteCharacters) << "inserting without deleting";
  entry.deleteCharacters = true;
  EXPECT_TRUE(CapsFor(entry, EnvironmentOf(env)).insertDeleteCharacters);
  // A terminal terminfo does not know gets what modern emulators do.
  const TerminalCaps unknown = CapsFor(TerminfoEntry{}, EnvironmentOf(env));
  EXPECT_TRUE(unknown.backColourErase);
  EXPECT_TRUE(unknown.eraseCharacters);
  EXPECT_TRUE(unknown.insertDeleteCharacters);
}

TEST(TerminalCapsTest, GlyphsFollowLocaleThenLineDrawing) {
  TerminfoEntry drawing = Entry(8);
  drawing.acsc = "qqxxjjkkllmm";
  drawing.acsSwitch = true;
  TerminfoEntry noSwitch = drawing;
  noSwitch.acsSwitch = false;
  const Variables utf8 = {{"LANG", "C.UTF-8"}};
  const Variables latin1 = {{"LANG", "de_DE"}};

  // The locale is consulted first: this entry could draw lines, yet UTF-8 wins.
  EXPECT_EQ(CapsFor(drawing, EnvironmentOf(utf8)).glyphs, TerminalCaps::Glyphs::Utf8);
  TerminalCaps lines = CapsFor(drawing, EnvironmentOf(latin1));
  EXPECT_EQ(lines.glyphs, TerminalCaps::Glyphs::LineDrawing);
  EXPECT_EQ(lines.acsChars, "qqxxjjkkllmm");
  // Line drawing needs both the character map and a way to switch to it; lacking either leaves
  // plain ASCII.
  EXPECT_EQ(CapsFor(noSwitch, EnvironmentOf(latin1)).glyphs, TerminalCaps::Glyphs::Ascii);
  EXPECT_EQ(CapsFor(Entry(8), EnvironmentOf(latin1)).glyphs, TerminalCaps::Glyphs::Ascii);
}

TEST(TerminalCapsTest, MouseIsOffOnRequestAndBehindGnuScreen) {
  // An explicit wish decides first, as a whole word in either letter case. Words such as "offline"
  // or "onward" are no wish and leave the default, which is on unless STY is non-empty. TMUX
  // changes nothing, alone or beside STY.
  const struct {
    Variables env;
    bool mouse;
  } kCases[] = {
      {{}, true},
      {{{"VELKRUM_MOUSE", "off"}}, false},
      {{{"VELKRUM_MOUSE", "OFF"}}, false},
      {{{"VELKRUM_MOUSE", "no"}}, false},
      {{{"VELKRUM_MOUSE", "0"}}, false},
      {{{"VELKRUM_MOUSE", "on"}}, true},
      {{{"VELKRUM_MOUSE", "offline"}}, true},
      {{{"STY", "1234.pts-0.host"}}, false},
      {{{"STY", "1234.pts-0.host"}, {"TMUX", "/tmp/tmux-1000/default,1,0"}}, false},
      {{{"STY", "1234.pts-0.host"}, {"VELKRUM_MOUSE", "on"}}, true},
      {{{"STY", "1234.pts-0.host"}, {"VELKRUM_MOUSE", "YES"}}, true},
      {{{"STY", "1234.pts-0.host"}, {"VELKRUM_MOUSE", "onward"}}, false},
      {{{"STY", ""}}, true},
      {{{"TMUX", "/tmp/tmux-1000/default,1,0"}}, true},
      {{{"TMUX", "/tmp/tmux-1000/default,1,0"}, {"VELKRUM_MOUSE", "off"}}, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MouseReportingWanted(EnvironmentOf(c.env)), c.mouse)
        << (c.env.empty() ? "" : c.env.begin()->first + "=" + c.env.begin()->second);
  }
}

TEST(DecoderConfigTest, EscTimeoutIsLongerOverSshAndEscdelayWins) {
  struct Case {
    Variables env;
    uint32_t escTimeoutMs;
  };
  // The default is 50 ms, or 100 ms when an SSH variable is non-empty. A valid ESCDELAY replaces
  // either, zero included; text or a negative number is ignored.
  const Case cases[] = {
      {{}, 50},
      {{{"SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22"}}, 100},
      {{{"SSH_TTY", "/dev/pts/3"}}, 100},
      {{{"SSH_TTY", ""}}, 50},
      {{{"SSH_TTY", "/dev/pts/3"}, {"ESCDELAY", "25"}}, 25},
      {{{"ESCDELAY", "0"}}, 0},
      {{{"ESCDELAY", "fast"}}, 50},
      {{{"ESCDELAY", "-5"}}, 50},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecoderConfigFor(0x7F, Entry(8), EnvironmentOf(c.env)).escTimeoutMs, c.escTimeoutMs)
        << (c.env.empty() ? "(empty)" : c.env.begin()->first + "=" + c.env.begin()->second);
  }
}

TEST(DecoderConfigTest, CarriesEraseAndTerminfoKeys) {
  TerminfoEntry entry = Entry(8);
  entry.keys = {{"\x1b[[A", 0x3B00}};
  const Variables none;
  DecoderConfig config = DecoderConfigFor(0x08, entry, EnvironmentOf(none));
  EXPECT_EQ(config.erase, 0x08);
  EXPECT_THAT(config.terminfoKeys, UnorderedElementsAre(Pair("\x1b[[A", 0x3B00)));
}

}  // namespace
}  // namespace host
