#pragma once
// PC attribute bytes as terminal pens (SGR state), and the shortest SGR
// sequence from one pen to another.
#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace host {

// What a terminal cell's rendition consists of, as far as we ever set it.
struct Pen {
  static constexpr int8_t kDefault = -1;
  int8_t foreground = kDefault;  // ANSI index 0..15 (8..15 bright) or default
  int8_t background = kDefault;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;

  friend bool operator==(const Pen&, const Pen&) = default;
  friend auto operator<=>(const Pen&, const Pen&) = default;  // to sort pens
};

enum class PenScheme : uint8_t {
  Colour,        // bright colours as SGR 90-97 / 100-107
  LinuxConsole,  // bright foreground as bold, bright background as blink
  Monochrome,    // MDA-like: reverse, bold, underline, invisible
};

// How one attribute byte looks under a scheme.
struct AttributeLook {
  Pen pen;
  bool hidesText = false;  // the character shows as a blank
};

using AttributeLooks = std::array<AttributeLook, 256>;
AttributeLooks LooksOf(PenScheme scheme);

// Appends the SGR sequence that changes the terminal's pen from `from` to
// `to`; `from` null means the pen is unknown. Appends nothing when equal.
void AppendPenChange(const Pen* from, const Pen& to, std::string& out);

}  // namespace host
