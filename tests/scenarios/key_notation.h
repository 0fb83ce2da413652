#pragma once
// The readable notation of scenario key scripts: plain characters are typed
// as they are; <...> names a key or an action:
//   <Enter> <Esc> <Tab> <BS> <Del> <Ins> <Home> <End> <PgUp> <PgDn>
//   <Up> <Down> <Left> <Right> <Space> <F1>..<F12> <lt> (a '<')
//   modifiers before a key or a letter: <C-k> <A-x> <S-Tab> <C-Left> <A-F1>
//   <press:COLUMN,ROW> <drag:COLUMN,ROW> <release:COLUMN,ROW> (left button)
//   <wheel-up:COLUMN,ROW> <wheel-down:COLUMN,ROW> (one notch)
//   <wait:TICKS>
//   <size:COLUMNS,ROWS> (the terminal is resized)
//   <paste> ... </paste>: the keys between arrive as a bracketed paste
// Line ends are ignored, so a script may span lines; a line that begins
// with '#' is a comment.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct ScriptStep {
  enum class Kind : uint8_t { Key, Mouse, Wheel, Wait, Resize };
  Kind kind = Kind::Key;
  uint16_t keystroke = 0;  // Key
  bool pasted = false;     // Key
  uint8_t buttons = 0;     // Mouse
  int8_t notches = 0;      // Wheel
  uint8_t column = 0;      // Mouse, Wheel; Resize: the columns
  uint8_t row = 0;         // Mouse, Wheel; Resize: the rows
  uint32_t ticks = 0;      // Wait
};

// The steps of `script`; on a name it does not know, false with `error`
// saying which.
bool ParseKeyScript(std::string_view script, std::vector<ScriptStep>& steps, std::string& error);

// One line of an `expect.attrs` file, "ROW COLUMN ATTRIBUTE" or
// "ROW FIRST-LAST ATTRIBUTE" (a run of cells on one row), the attribute in
// hexadecimal; '#' lines and empty lines are skipped.
struct AttributeCheck {
  uint8_t row = 0;
  uint8_t firstColumn = 0;
  uint8_t lastColumn = 0;
  uint8_t attribute = 0;
};

bool ParseAttributeChecks(std::string_view text, std::vector<AttributeCheck>& checks,
                          std::string& error);

}  // namespace scenario
