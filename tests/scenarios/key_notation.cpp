/*
 * Turns scenario text into records: key scripts into ScriptStep values and attribute files into
 * AttributeCheck values. ParseKeyScript walks the script byte by byte; a plain character becomes a
 * keystroke, and a name in <...> is tried first as an action, then as a key. ParseAttributeChecks
 * works line by line. Both append to the caller's vector without clearing it, so after a failure
 * the entries parsed before the error are still in it.
 */
#include "key_notation.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "host/cp437.h"
#include "host/keystrokes.h"
#include "host/utf8.h"

namespace scenario {
namespace {

using host::PcKey;

// Names match case-sensitively. The array size must follow the entries: a size too large would
// leave blank names at the end, which an empty <> would match.
constexpr std::array<std::pair<std::string_view, PcKey>, 29> kKeyNames = {{
    {"Enter", PcKey::Enter}, {"Esc", PcKey::Esc},     {"Tab", PcKey::Tab},
    {"BS", PcKey::Backspace}, {"Del", PcKey::Del},    {"Ins", PcKey::Ins},
    {"Home", PcKey::Home},   {"End", PcKey::End},     {"PgUp", PcKey::PgUp},
    {"PgDn", PcKey::PgDn},   {"Up", PcKey::Up},       {"Down", PcKey::Down},
    {"Left", PcKey::Left},   {"Right", PcKey::Right}, {"Space", PcKey::Space},
    {"F1", PcKey::F1},       {"F2", PcKey::F2},       {"F3", PcKey::F3},
    {"F4", PcKey::F4},       {"F5", PcKey::F5},       {"F6", PcKey::F6},
    {"F7", PcKey::F7},       {"F8", PcKey::F8},       {"F9", PcKey::F9},
    {"F10", PcKey::F10},     {"F11", PcKey::F11},     {"F12", PcKey::F12},
    {"KpEnter", PcKey::KeypadEnter}, {"Backspace", PcKey::Backspace},
}};

// Succeeds only if the whole text is a number: "12x" fails because parsing stops at the x, and
// overflow and empty text fail too. `value` may have been changed even on false.
bool ParseNumber(std::string_view text, uint32_t& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The blank-separated words of `line`.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    const size_t end = line.find_first_of(" \t\r", i);
    // Without a further blank `end` is npos, and substr cuts the oversized length down to the rest
    // of the line.
    words.push_back(line.substr(i, end - i));
    i = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

bool ParseAttributeCheck(std::string_view line, AttributeCheck& check) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() != 3) return false;
  const std::string_view columns = words[1];
  const size_t dash = columns.find('-');
  uint32_t row = 0, first = 0, last = 0, attribute = 0;
  // Without a dash the substr takes the whole word. "3 10-14 1F" gives row 3, columns 10 to 14 and
  // attribute 0x1F.
  if (!ParseNumber(words[0], row) || !ParseNumber(columns.substr(0, dash), first) ||
      !ParseNumber(words[2], attribute, 16)) {
    return false;
  }
  last = first;
  if (dash != std::string_view::npos && !ParseNumber(columns.substr(dash + 1), last)) return false;
  // Checked before narrowing, since 256 would become 0 in a uint8_t.
  if (row > 255 || last > 255 || first > last || attribute > 255) return false;
  check.row = static_cast<uint8_t>(row);
  check.firstColumn = static_cast<uint8_t>(first);
  check.lastColumn = static_cast<uint8_t>(last);
  check.attribute = static_cast<uint8_t>(attribute);
  return true;
}

bool ParsePosition(std::string_view text, uint8_t& column, uint8_t& row) {
  const size_t comma = text.find(',');
  uint32_t c = 0, r = 0;
  if (comma == std::string_view::npos || !ParseNumber(text.substr(0, comma), c) ||
      !ParseNumber(text.substr(comma + 1), r) || c > 255 || r > 255) {
    return false;
  }
  column = static_cast<uint8_t>(c);
  row = static_cast<uint8_t>(r);
  return true;
}

// False means an unknown verb or a bad argument. `step.kind` may already be set by then, which
// does no harm because no name with one of these verbs is also a key, so ParseKey fails as well
// and the step is dropped.
bool ParseAction(std::string_view name, ScriptStep& step) {
  const size_t colon = name.find(':');
  const std::string_view verb = name.substr(0, colon);
  const std::string_view argument = colon == std::string_view::npos ? "" : name.substr(colon + 1);
  if (verb == "wait") {
    step.kind = ScriptStep::Kind::Wait;
    return ParseNumber(argument, step.ticks);
  }
  if (verb == "size") {
    step.kind = ScriptStep::Kind::Resize;
    return ParsePosition(argument, step.column, step.row) && step.row > 0 && step.column > 0;
  }
  constexpr std::array<std::pair<std::string_view, int8_t>, 2> kWheelVerbs = {
      {{"wheel-up", -1}, {"wheel-down", 1}}};
  for (const auto& [wheelVerb, notches] : kWheelVerbs) {
    if (verb == wheelVerb) {
      step.kind = ScriptStep::Kind::Wheel;
      step.notches = notches;
      return ParsePosition(argument, step.column, step.row);
    }
  }
  // Press and drag give equal steps for the same cell; only the button state before them tells
  // them apart.
  constexpr std::array<std::pair<std::string_view, uint8_t>, 3> kMouseVerbs = {
      {{"press", 1}, {"drag", 1}, {"release", 0}}};
  for (const auto& [mouseVerb, buttons] : kMouseVerbs) {
    if (verb == mouseVerb) {
      step.kind = ScriptStep::Kind::Mouse;
      step.buttons = buttons;
      return ParsePosition(argument, step.column, step.row);
    }
  }
  return false;
}

bool ParseKey(std::string_view name, ScriptStep& step) {
  if (name == "lt") {
    step.keystroke = host::BiosKeystrokeForChar('<', 0);
    return true;
  }
  unsigned modifiers = 0;
  // Strips one modifier per round, so "C-A-x" collects Ctrl and Alt and leaves "x". The size test
  // keeps a character after the dash: "C--" is Ctrl with '-', while "C-" fails.
  while (name.size() > 2 && name[1] == '-') {
    constexpr std::array<std::pair<char, unsigned>, 3> kModifiers = {
        {{'C', host::kModCtrl}, {'A', host::kModAlt}, {'S', host::kModShift}}};
    bool known = false;
    for (const auto& [letter, bit] : kModifiers) {
      if (name[0] == letter) {
        modifiers |= bit;
        known = true;
      }
    }
    if (!known) return false;
    name.remove_prefix(2);
  }
  for (const auto& [keyName, key] : kKeyNames) {
    if (name == keyName) {
      step.keystroke = host::BiosKeystroke(key, modifiers);
      // A keystroke of 0 stands for a combination that types nothing, so the name is refused.
      return step.keystroke != 0;
    }
  }
  if (name.size() == 1) {
    step.keystroke = host::BiosKeystrokeForChar(name[0], modifiers);
    return step.keystroke != 0;
  }
  return false;
}

// The code page 437 byte of the UTF-8 character at `i` (left on its last
// byte), or -1.
int DecodeCp437(std::string_view text, size_t& i) {
  const host::Utf8Scan scan = host::ScanUtf8(text.substr(i));
  if (scan.status != host::Utf8Scan::Status::Complete) return -1;
  // Stops on the last byte because the caller's loop steps over it with its own ++i.
  i += scan.length - 1;
  return host::UnicodeToCp437(scan.character);
}

}  // namespace

bool ParseKeyScript(std::string_view script, std::vector<ScriptStep>& steps, std::string& error) {
  bool lineStart = true;
  bool pasting = false;
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    // The loop's ++i then skips the line end, and `lineStart` stays true, so comment lines may
    // follow one another. A '#' further along a line is typed.
    if (lineStart && c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    lineStart = c == '\n';
    if (c == '\n' || c == '\r') continue;
    ScriptStep step;
    step.pasted = pasting;
    if (static_cast<unsigned char>(c) >= 0x80) {
      const int byte = DecodeCp437(script, i);
      if (byte < 0) {
        error = "a character without a code page 437 form";
        return false;
      }
      step.keystroke = static_cast<uint16_t>(byte);
      steps.push_back(step);
      continue;
    }
    if (c != '<') {
      step.keystroke = host::BiosKeystrokeForChar(c, 0);
      if (step.keystroke == 0) {
        error = std::string("no key types '") + c + "'";
        return false;
      }
      steps.push_back(step);
      continue;
    }
    const size_t close = script.find('>', i + 1);
    if (close == std::string_view::npos) {
      error = "unclosed <";
      return false;
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    if (name == "paste" || name == "/paste") {
      // True for <paste> inside a paste and for </paste> outside one, so pastes cannot nest.
      if (pasting == (name == "paste")) {
        error = "<" + std::string(name) + "> out of turn";
        return false;
      }
      pasting = !pasting;
      i = close;
      continue;
    }
    // A known verb with a bad argument ends here too: <wait:x> is reported as an unknown key.
    if (!ParseAction(name, step) && !ParseKey(name, step)) {
      error = "unknown key <" + std::string(name) + ">";
      return false;
    }
    steps.push_back(step);
    i = close;
  }
  if (pasting) {
    error = "<paste> without </paste>";
    return false;
  }
  return true;
}

bool ParseAttributeChecks(std::string_view text, std::vector<AttributeCheck>& checks,
                          std::string& error) {
  // `number` also counts skipped lines, so the error names the line as it stands in the file.
  for (size_t start = 0, number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // The empty test must come first, as front() needs a character. A '#' after leading blanks
    // does not make a comment.
    if (Words(line).empty() || line.front() == '#') continue;
    AttributeCheck check;
    if (!ParseAttributeCheck(line, check)) {
      error = "line " + std::to_string(number) + " is not ROW COLUMN[-COLUMN] HEX-ATTRIBUTE";
      return false;
    }
    checks.push_back(check);
  }
  return true;
}

}  // namespace scenario
