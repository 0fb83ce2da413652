/*
 * Works out what the terminal can do, which bytes its keys send and how long a lone ESC is waited
 * on. ReadTerminfo comes first and boils the terminfo file down to a TerminfoEntry; CapsFor and
 * DecoderConfigFor then combine that entry with environment variables. ReadTerminfo calls getenv
 * itself, while the others take the lookup as an argument. An entry whose found is still false
 * means an unknown terminal, which is treated as a modern emulator and not as one without
 * abilities.
 */
#include "host/terminal/terminal_caps.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "host/terminal/terminfo_search.h"

namespace host {
namespace {

// The keystroke holds the scan code in its high byte and the character in its low byte: 0x4800 is
// scan code 0x48 without a character, 0xE00D carries the carriage return 0x0D.
struct KeyCap {
  const char* capname;
  uint16_t keystroke;
};
constexpr KeyCap kEditingKeys[] = {
    {"kcuu1", 0x4800},
    {"kcud1", 0x5000},
    {"kcub1", 0x4B00},
    {"kcuf1", 0x4D00},
    {"khome", 0x4700},
    {"kend", 0x4F00},
    {"kpp", 0x4900},
    {"knp", 0x5100},
    {"kich1", 0x5200},
    {"kdch1", 0x5300},
    {"kcbt", 0x0F00},
    {"kent", 0xE00D},
    // xterm's extended names for the keys with Ctrl.
    {"kLFT5", 0x7300},
    {"kRIT5", 0x7400},
    {"kHOM5", 0x7700},
    {"kEND5", 0x7500},
    {"kPRV5", 0x8400},
    {"kNXT5", 0x7600},
};

// terminfo numbers function keys in blocks of twelve: kf1-kf12 plain,
// kf13-kf24 with Shift, kf25-kf36 with Ctrl, kf37-kf48 with Ctrl+Shift
// (no PC keystroke), kf49-kf60 with Alt. The PC gives F1-F10 consecutive
// scan codes and F11/F12 a pair of their own.
struct FunctionKeyBlock {
  int block;
  uint8_t f1Scan;
  uint8_t f11Scan;
};
constexpr FunctionKeyBlock kFunctionKeyBlocks[] = {
    {0, 0x3B, 0x85}, {1, 0x54, 0x87}, {2, 0x5E, 0x89}, {4, 0x68, 0x8B}};

constexpr uint32_t kEscTimeoutMs = 50;
constexpr uint32_t kEscTimeoutOverSshMs = 100;

// A variable set to the empty string counts as unset, so an empty NO_COLOR leaves colour on.
bool IsSet(const EnvironmentLookup& env, const char* name) {
  const char* value = env(name);
  return value != nullptr && *value != '\0';
}

std::string_view Value(const EnvironmentLookup& env, const char* name) {
  const char* value = env(name);
  return value ? std::string_view(value) : std::string_view();
}

// Only `text` is folded to lower case, so `part` must be given in lower case or it never matches.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t start = 0; start + part.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < part.size() &&
           std::tolower(static_cast<unsigned char>(text[start + i])) == part[i]) {
      ++i;
    }
    if (i == part.size()) return true;
  }
  return false;
}

// Nine digits at most: 999999999 still fits in 32 bits, so a caller can convert the text without
// overflow or an exception.
bool IsDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A missing capability becomes an empty string, because a std::string must not be built from a
// null pointer.
std::string StringCap(const TerminfoFile& file, const char* capname) {
  const char* value = file.String(capname);
  return value ? std::string(value) : std::string();
}

}  // namespace

// Capabilities that are absent or empty are left out, since an empty sequence could not be told
// from no input. Sequences are copied, so the result does not depend on the lookup's storage.
std::vector<std::pair<std::string, uint16_t>> TerminfoKeys(const StringCapLookup& stringCap) {
  std::vector<std::pair<std::string, uint16_t>> keys;
  auto add = [&](const std::string& capname, uint16_t keystroke) {
    const char* sequence = stringCap(capname.c_str());
    if (sequence != nullptr && *sequence != '\0') keys.emplace_back(sequence, keystroke);
  };
  for (const KeyCap& key : kEditingKeys) add(key.capname, key.keystroke);
  for (const FunctionKeyBlock& block : kFunctionKeyBlocks) {
    for (int f = 0; f < 12; ++f) {
      // For kf12, block 0 and f = 11 give 0x85 + 1 = 0x86, stored as 0x8600; for kf25, block 2 and
      // f = 0 give 0x5E00.
      int scan = f < 10 ? block.f1Scan + f : block.f11Scan + (f - 10);
      add("kf" + std::to_string(block.block * 12 + f + 1), static_cast<uint16_t>(scan << 8));
    }
  }
  return keys;
}

bool Utf8Locale(const EnvironmentLookup& env) {
  // The first of these that is set decides, as for setlocale(LC_CTYPE, "").
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (!IsSet(env, name)) continue;
    std::string_view locale = Value(env, name);
    // Returns even when the answer is no: LC_ALL=C with LANG=en_US.UTF-8 is not UTF-8.
    return ContainsIgnoringCase(locale, "utf-8") || ContainsIgnoringCase(locale, "utf8");
  }
  return false;
}

bool ColourWanted(const TerminfoEntry& terminfo, const EnvironmentLookup& env) {
  if (IsSet(env, "NO_COLOR")) return false;
  // A terminal terminfo does not know is most likely a modern emulator
  // with a TERM of its own, and those all take the eight ANSI colours.
  if (!terminfo.found) return true;
  return terminfo.colours >= 8;
}

TerminalCaps CapsFor(const TerminfoEntry& terminfo, const EnvironmentLookup& env) {
  TerminalCaps caps;
  caps.colour = ColourWanted(terminfo, env);
  // Taken from TERM itself, so it holds even without a terminfo entry, and the prefix also covers
  // names such as linux-16color.
  caps.linuxConsole = Value(env, "TERM").starts_with("linux");
  if (Utf8Locale(env)) {
    caps.glyphs = TerminalCaps::Glyphs::Utf8;
  } else if (!terminfo.acsc.empty() && terminfo.acsSwitch) {
    caps.glyphs = TerminalCaps::Glyphs::LineDrawing;
    caps.acsChars = terminfo.acsc;
  } else {
    caps.glyphs = TerminalCaps::Glyphs::Ascii;
  }
  caps.cursorStyles = !caps.linuxConsole;
  // An unknown terminal keeps the defaults, those of a modern emulator.
  if (terminfo.found) {
    caps.backColourErase = terminfo.backColourErase;
    caps.eraseCharacters = terminfo.eraseCharacters;
    // One flag covers both directions, so a terminal that has just one of them gets neither.
    caps.insertDeleteCharacters = terminfo.insertCharacters && terminfo.deleteCharacters;
    caps.insertDeleteLines = terminfo.insertDeleteLines;
    caps.deferredWrap = terminfo.deferredWrap;
  }
  return caps;
}

bool MouseReportingWanted(const EnvironmentLookup& env) {
  const std::string_view setting = Value(env, "VELKRUM_MOUSE");
  const auto is = [&](std::initializer_list<std::string_view> words) {
    for (std::string_view word : words) {
      // Equal lengths turn the substring search into a whole-word comparison: "OFF" matches "off",
      // but "online" does not match "on".
      if (setting.size() == word.size() && ContainsIgnoringCase(setting, word)) return true;
    }
    return false;
  };
  if (is({"off", "no", "0"})) return false;
  if (is({"on", "yes", "1"})) return true;
  // With no recognised setting, the mouse is reported except inside GNU screen, which sets STY.
  return !IsSet(env, "STY");
}

DecoderConfig DecoderConfigFor(uint8_t erase, const TerminfoEntry& terminfo,
                               const EnvironmentLookup& env) {
  DecoderConfig config;
  config.erase = erase;
  bool overSsh = IsSet(env, "SSH_CONNECTION") || IsSet(env, "SSH_TTY");
  config.escTimeoutMs = overSsh ? kEscTimeoutOverSshMs : kEscTimeoutMs;
  std::string_view delay = Value(env, "ESCDELAY");
  // A numeric ESCDELAY replaces either default, 0 included; something like "50ms" or "-1" is
  // ignored.
  if (IsDigits(delay)) config.escTimeoutMs = static_cast<uint32_t>(std::stoul(std::string(delay)));
  config.terminfoKeys = terminfo.keys;
  return config;
}

TerminfoEntry ReadTerminfo() {
  TerminfoEntry entry;
  const char* term = std::getenv("TERM");
  const TerminfoFile file =
      FindTerminfo(term ? term : "", [](const char* name) { return std::getenv(name); });
  if (!file.found()) return entry;
  auto has = [&](const char* capname) {
    const char* value = file.String(capname);
    return value != nullptr && *value != '\0';
  };
  // A generic entry (a modem line, a network) names no terminal; only one
  // that can still place the cursor and clear the screen is of use.
  if (file.Flag("gn") && !((has("cup") || (has("cud1") && has("home"))) && has("clear"))) {
    // found is still false here, so the caller sees an unknown terminal.
    return entry;
  }
  entry.found = true;
  entry.colours = file.Number("colors");
  entry.acsc = StringCap(file, "acsc");
  entry.acsOff = StringCap(file, "rmacs");
  // Both sequences are required: without rmacs the terminal could not be brought back from the
  // line drawing set.
  entry.acsSwitch = has("smacs") && !entry.acsOff.empty();
  entry.keypadOn = StringCap(file, "smkx");
  entry.keypadOff = StringCap(file, "rmkx");
  entry.keys = TerminfoKeys([&](const char* capname) { return file.String(capname); });
  entry.backColourErase = file.Flag("bce");
  entry.eraseCharacters = has("ech");
  entry.insertCharacters = has("ich") || has("ich1");
  entry.deleteCharacters = has("dch") || has("dch1");
  entry.insertDeleteLines = has("il1") && has("dl1");
  entry.deferredWrap = file.Flag("xenl");
  // Stricter than the test for generic entries above: cud1 with home may pass there, but only cup
  // counts as cursor addressing.
  entry.cursorAddressing = has("cup");
  return entry;
}

}  // namespace host
