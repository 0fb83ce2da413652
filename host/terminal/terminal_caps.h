#pragma once
// What the terminal can do, from its terminfo entry and the environment:
// colours, line drawing, the key strings it sends, and how long a lone ESC
// waits. Reading terminfo is separate from judging it, so the judgement is
// a pure function of what was read.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/input_decoder.h"

namespace host {

// What the screen renderer may send.
struct TerminalCaps {
  bool colour = true;         // false: monochrome, reverse/bold/underline only
  bool linuxConsole = false;  // bright colours as bold (foreground) and blink (background)
  enum class Glyphs : uint8_t { Utf8, LineDrawing, Ascii };
  Glyphs glyphs = Glyphs::Utf8;
  std::string acsChars;             // terminfo acsc, for Glyphs::LineDrawing
  bool synchronizedOutput = false;  // wrap each frame in CSI ? 2026 h/l
  bool cursorStyles = true;         // DECSCUSR for insert/overwrite cursors
  // Erasing (EL, ECH, scrolling, inserting) fills with the current
  // background colour (terminfo bce); without it erased cells take the
  // default colours.
  bool backColourErase = true;
  bool eraseCharacters = true;         // ECH, CSI n X (terminfo ech)
  bool insertDeleteCharacters = true;  // ICH and DCH, CSI n @ and CSI n P (ich, dch)
  bool insertDeleteLines = true;       // IL and DL, CSI n L and CSI n M (il1, dl1)
  // A character written in the last column leaves the cursor there, the
  // line not yet wrapped (terminfo xenl), so even the bottom-right cell can
  // be written as it is.
  bool deferredWrap = true;
  // Left and right margins (DECLRMM, CSI ? 69 h, and DECSLRM, CSI l;r s):
  // rows can scroll while the columns beside the margins stay. Only the
  // terminal's own answer to a mode query tells.
  bool leftRightMargins = false;

  friend bool operator==(const TerminalCaps&, const TerminalCaps&) = default;
};

// An environment variable's value, or null when it is not set (getenv).
using EnvironmentLookup = std::function<const char*(const char* name)>;
// A terminfo string capability, or null when the entry has none (tigetstr).
using StringCapLookup = std::function<const char*(const char* capname)>;

struct TerminfoEntry {
  bool found = false;      // the terminfo entry named by TERM was read
  int colours = -1;        // "colors"; -1 when absent
  std::string acsc;        // line drawing character pairs
  bool acsSwitch = false;  // both smacs and rmacs exist
  std::string acsOff;      // rmacs
  std::string keypadOn;    // smkx
  std::string keypadOff;   // rmkx
  bool backColourErase = false;   // bce
  bool eraseCharacters = false;   // ech
  bool insertCharacters = false;  // ich or ich1
  bool deleteCharacters = false;  // dch or dch1
  bool insertDeleteLines = false;  // il1 and dl1
  bool deferredWrap = false;       // xenl: a character in the last column leaves the cursor there
  bool cursorAddressing = false;  // cup: the cursor can be put on any cell
  std::vector<std::pair<std::string, uint16_t>> keys;
};

// Reads the terminfo entry named by TERM.
TerminfoEntry ReadTerminfo();

// The key strings of a terminfo entry with the BIOS keystroke each stands
// for; capabilities the entry lacks are left out.
std::vector<std::pair<std::string, uint16_t>> TerminfoKeys(const StringCapLookup& stringCap);

bool Utf8Locale(const EnvironmentLookup& env);
// False for a terminal without colours, and when NO_COLOR is set and not empty.
bool ColourWanted(const TerminfoEntry& terminfo, const EnvironmentLookup& env);
TerminalCaps CapsFor(const TerminfoEntry& terminfo, const EnvironmentLookup& env);
// Whether to ask the terminal for mouse reports. VELKRUM_MOUSE decides when
// it is "off" (or "no", "0") or "on" (or "yes", "1"); otherwise not when GNU
// screen is on the way to the terminal (STY set, whatever runs inside it),
// since it holds a lone ESC back while mouse reporting is on.
bool MouseReportingWanted(const EnvironmentLookup& env);
DecoderConfig DecoderConfigFor(uint8_t erase, const TerminfoEntry& terminfo,
                               const EnvironmentLookup& env);

}  // namespace host
