#include "host/terminal/sgr_attributes.h"

#include <utility>

namespace host {
namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int8_t, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

AttributeLook ColourLook(uint8_t attribute, bool linuxConsole) {
  const bool brightForeground = (attribute & 0x08) != 0;
  const bool brightBackground = (attribute & 0x80) != 0;
  AttributeLook look;
  look.pen.foreground = kAnsiOfPc[attribute & 7];
  look.pen.background = kAnsiOfPc[(attribute >> 4) & 7];
  if (linuxConsole) {
    look.pen.bold = brightForeground;
    look.pen.blink = brightBackground;
  } else {
    look.pen.foreground += brightForeground ? 8 : 0;
    look.pen.background += brightBackground ? 8 : 0;
  }
  return look;
}

// The monochrome adapter's reading of an attribute byte: background 7 is
// reverse video (0x70, and 0x7F reverse bold); foreground 1 on black is
// underlined (0x01); black on black is invisible (0x00); everything else is
// normal text (0x07). Bit 3 is intensity (bold) throughout. Bit 7, blink or
// bright background, has no counterpart worth showing and is ignored.
AttributeLook MonochromeLook(uint8_t attribute) {
  const int foreground = attribute & 7;
  const int background = (attribute >> 4) & 7;
  AttributeLook look;
  look.pen.bold = (attribute & 0x08) != 0;
  if (background == 7) {
    look.pen.reverse = true;
  } else if (background == 0 && foreground == 0) {
    look.hidesText = true;
  } else if (background == 0 && foreground == 1) {
    look.pen.underline = true;
  }
  return look;
}

int ForegroundCode(int8_t colour) {
  if (colour == Pen::kDefault) return 39;
  return colour < 8 ? 30 + colour : 90 + colour - 8;
}

int BackgroundCode(int8_t colour) {
  if (colour == Pen::kDefault) return 49;
  return colour < 8 ? 40 + colour : 100 + colour - 8;
}

void AddParameter(std::string& parameters, int code) {
  if (!parameters.empty()) parameters += ';';
  parameters += std::to_string(code);
}

// The parameters that set `to` on a terminal whose pen was reset.
std::string FromReset(const Pen& to) {
  std::string parameters = "0";
  if (to.bold) AddParameter(parameters, 1);
  if (to.underline) AddParameter(parameters, 4);
  if (to.blink) AddParameter(parameters, 5);
  if (to.reverse) AddParameter(parameters, 7);
  if (to.foreground != Pen::kDefault) AddParameter(parameters, ForegroundCode(to.foreground));
  if (to.background != Pen::kDefault) AddParameter(parameters, BackgroundCode(to.background));
  return parameters;
}

struct Flag {
  bool Pen::*member;
  int on;
  int off;
};
// SGR 22 also ends faint, which we never set, so it is a plain "bold off".
constexpr std::array<Flag, 4> kFlags = {
    {{&Pen::bold, 1, 22}, {&Pen::underline, 4, 24}, {&Pen::blink, 5, 25}, {&Pen::reverse, 7, 27}}};

std::string FromPen(const Pen& from, const Pen& to) {
  std::string parameters;
  for (const Flag& flag : kFlags) {
    if (from.*flag.member != to.*flag.member) {
      AddParameter(parameters, to.*flag.member ? flag.on : flag.off);
    }
  }
  if (from.foreground != to.foreground) AddParameter(parameters, ForegroundCode(to.foreground));
  if (from.background != to.background) AddParameter(parameters, BackgroundCode(to.background));
  return parameters;
}

}  // namespace

AttributeLooks LooksOf(PenScheme scheme) {
  AttributeLooks looks;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto byte = static_cast<uint8_t>(attribute);
    looks[attribute] = scheme == PenScheme::Monochrome
                           ? MonochromeLook(byte)
                           : ColourLook(byte, scheme == PenScheme::LinuxConsole);
  }
  return looks;
}

void AppendPenChange(const Pen* from, const Pen& to, std::string& out) {
  if (from != nullptr && *from == to) return;
  std::string parameters = FromReset(to);
  if (from != nullptr) {
    std::string changes = FromPen(*from, to);
    if (changes.size() < parameters.size()) parameters = std::move(changes);
  }
  // A lone reset needs no parameter at all.
  if (parameters == "0") parameters.clear();
  out += "\x1b[";
  out += parameters;
  out += 'm';
}

}  // namespace host
