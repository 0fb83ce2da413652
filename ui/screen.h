#pragma once
// The screen layer: the only code that touches the text screen. Primitives
// write character/attribute cells straight into the draw target (video
// memory or an off-screen buffer of the same layout), relative to the
// current screen window's origin unless told otherwise.
#include <cstddef>
#include <cstdint>

namespace ui {

// Coordinate modes of the primitives.
inline constexpr uint8_t kScrCut = 0;       // relative; runs cut at the window limit
inline constexpr uint8_t kScrRelative = 1;  // relative, nothing cut
inline constexpr uint8_t kScrAbsolute = 2;  // screen coordinates (any value above 1)

struct ColourScheme {
  uint8_t normal;
  uint8_t accent;
  uint8_t highlight;
  uint8_t highlightAccent;
  uint8_t disabled;
  uint16_t hiddenCursor;
  uint16_t insertCursor;
  uint16_t overwriteCursor;
};

// Border sets and the position of each character within a set.
inline constexpr uint8_t kBorderSingle = 0;
inline constexpr uint8_t kBorderDouble = 1;
inline constexpr uint8_t kBorderScrollBar = 2;
enum BorderPart : uint8_t {
  kBorderTopLeft,
  kBorderTop,
  kBorderTopRight,
  kBorderLeft,
  kBorderInterior,
  kBorderRight,
  kBorderBottomLeft,
  kBorderBottom,
  kBorderBottomRight,
};
using BorderSet = uint8_t[9];

struct ScreenState {
  uint8_t rows;
  uint8_t columns;
  uint16_t size;          // rows × 256 + columns
  uint16_t bytesPerRow;   // columns × 2
  uint16_t cellCount;     // rows × columns
  uint16_t videoSegment;  // 0xB000 in mode 7, 0xB800 otherwise
  uint16_t* video;        // the real video memory
  uint16_t* target;       // where every primitive draws
  // The current screen window's interior, screen-absolute.
  uint8_t originColumn;
  uint8_t originRow;
  uint8_t limitColumn;
  uint8_t limitRow;
  ColourScheme scheme;
  bool colour;  // the colour scheme was chosen: colours beyond the scheme may be shown
  BorderSet borders[3];
};

// The one screen of the program; all zero until ScrInit.
ScreenState& Screen();

// False for the graphics modes 4..0x12 other than 7.
[[nodiscard]] bool ScrInit();
// The video memory has taken a new size (host::BiosTakeScreenSize) while
// windows are open: the size and the video memory follow, the colours in
// force (swapped or not) and the drawing area stay for the window layer.
void ScrFollowVideoSize();

uint16_t ScrWriteText(const char* text, uint8_t column, uint8_t row, uint16_t count,
                      uint8_t attribute, uint8_t mode);
// ScrWriteText for the 16-bit characters of a text (editor::TextChar): a
// code page character as itself, an extended one (host/code_points.h) as
// its stand-in cell, with the character itself beside it in the video
// memory's plane of extended characters when the target is the screen.
uint16_t ScrWriteChars(const char16_t* text, uint8_t column, uint8_t row, uint16_t count,
                       uint8_t attribute, uint8_t mode);
uint16_t ScrFillChar(uint8_t character, uint8_t column, uint8_t row, uint16_t count,
                     uint8_t attribute, uint8_t mode);
void ScrFillRect(uint8_t column, uint8_t row, uint8_t width, uint8_t height, uint8_t character,
                 uint8_t attribute, uint8_t mode);
// The rectangle is the box's interior: the border lies one cell outside it.
// fill == 1 fills the interior with the set's interior character.
void ScrBox(uint8_t borderSet, uint8_t column, uint8_t row, uint8_t width, uint8_t height,
            uint8_t fill, uint8_t attribute, uint8_t mode);

// Rectangles and whole screens in absolute coordinates; a buffer holds one
// 16-bit cell per position, row after row.
std::size_t ScrRectBytes(uint8_t width, uint8_t height);
void ScrSaveRect(uint16_t* buffer, uint8_t column, uint8_t row, uint8_t width, uint8_t height);
void ScrRestoreRect(const uint16_t* buffer, uint8_t column, uint8_t row, uint8_t width,
                    uint8_t height);
// Correct when source and destination overlap.
void ScrMoveRect(uint8_t toColumn, uint8_t toRow, uint8_t fromColumn, uint8_t fromRow,
                 uint8_t width, uint8_t height);
std::size_t ScrScreenBytes();
void ScrSaveScreen(uint16_t* buffer);
void ScrRestoreScreen(const uint16_t* buffer);

// Null means the real video memory, both as argument and as result.
uint16_t* ScrSetTarget(uint16_t* buffer);

// Positions as one value: row × 256 + column.
uint16_t ScrMaxPos();
uint16_t ScrGetCursor(uint8_t mode);
void ScrSetCursor(uint8_t column, uint8_t row, uint8_t mode);
uint16_t ScrGetCursorShape();
void ScrSetCursorShape(uint16_t shape);

// Exchanges the blue pair (normal, accent) with the green pair (highlight,
// highlight accent); dialogs are drawn between two calls.
void ScrSwapColours();

// Teletype output; works before ScrInit.
void ScrBiosPrint(const char* text);
void Beep();

}  // namespace ui
