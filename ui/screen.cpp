/*
 * Turns drawing calls into 16-bit cells in one shared draw target, which is either the video
 * memory or an off-screen buffer. Text and fill calls resolve their position against the window
 * origin, shorten the run to what may be written, then store it; rectangles and boxes are clipped
 * row by row instead. The save, restore and move calls copy without clipping, so their callers
 * must pass rectangles that lie on the screen. ScrInit has to succeed first, since it sets the
 * size, target, window limits and colours the rest relies on. Cursor and teletype calls go to the
 * BIOS and ignore the target.
 */
#include "ui/screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "host/code_points.h"
#include "host/pc.h"

namespace ui {
namespace {

// Zero rows and columns make OnScreen and PutCells write nothing until ScrInit has run.
ScreenState g_screen;

constexpr uint8_t kMonochromeMode = 7;
constexpr uint8_t kFirstGraphicsMode = 4;
constexpr uint8_t kLastGraphicsMode = 0x12;
constexpr uint16_t kMonochromeSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint8_t kDefaultRows = 25;  // what an adapter without the font service has

constexpr ColourScheme kColourScheme = {0x1A, 0x1E, 0x2E, 0x2F, 0x1B, 0x1F00, 0x0607, 0x0007};
constexpr ColourScheme kMonochromeScheme = {0x07, 0x0F, 0x70, 0x7F, 0x01, 0x1F00, 0x0B0C, 0x000D};

// Indexed by the kBorder set numbers, with the characters of a set in BorderPart order.
constexpr BorderSet kBorderSets[3] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0x20, 0xB3, 0xC0, 0xC4, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0x20, 0xBA, 0xC8, 0xCD, 0xBC},
    {0x1E, 0x11, 0x1F, 0x10, 0xB1, 0xB2, 0x00, 0x00, 0x00},
};

// The black-and-white text modes 0 and 2 get the monochrome scheme as well.
bool IsMonochromeMode(uint8_t mode) {
  return mode == kMonochromeMode || mode == 0 || mode == 2;
}

bool IsRelative(uint8_t mode) {
  return mode <= kScrRelative;
}

// Absolute screen column and row of a position given in `mode`.
int AbsoluteColumn(uint8_t column, uint8_t mode) {
  // The sum is an int so that it cannot wrap: origin 200 plus column 100 gives 300, which the
  // range checks reject, not 44.
  return IsRelative(mode) ? g_screen.originColumn + column : column;
}
int AbsoluteRow(uint8_t row, uint8_t mode) {
  return IsRelative(mode) ? g_screen.originRow + row : row;
}

// Checks nothing, so the position must already be known to be on the screen. With 80 columns, row
// 2, column 5 is cell 165 of the target.
uint16_t* CellAt(int column, int row) {
  return g_screen.target + static_cast<std::size_t>(row) * g_screen.columns + column;
}

// Mode 0 never writes right of the window limit; other modes trust the caller.
uint16_t CutCount(int column, uint16_t count, uint8_t mode) {
  if (mode != kScrCut) return count;
  // Without this test a start beyond the limit would give a negative length, which the cast turns
  // into a huge count. The limit column itself is writable, hence the + 1 below: limit 39 and
  // column 30 leave 10 cells.
  if (column > g_screen.limitColumn) return 0;
  return static_cast<uint16_t>(std::min<int>(count, g_screen.limitColumn - column + 1));
}

// However a caller places a run of cells (a position from a damaged
// resource, say), it never leaves the target's rows × columns cells: a
// start off the screen writes nothing, and a run that would pass the last
// cell stops there.
uint16_t OnScreen(int column, int row, uint16_t count) {
  if (column < 0 || row < 0 || column >= g_screen.columns || row >= g_screen.rows) return 0;
  // Counts to the end of the screen, not of the row, so a run may continue on the next row. On 80
  // × 25, column 70 of row 24 leaves 2000 - 1990 = 10 cells.
  const int left = g_screen.cellCount - (row * g_screen.columns + column);
  return static_cast<uint16_t>(std::min<int>(count, left));
}

uint16_t Cell(uint8_t character, uint8_t attribute) {
  return static_cast<uint16_t>(attribute << 8 | character);
}

// `count` cells from (column, row) on one row, the part off the screen left
// out: the rectangles and boxes stay on the screen whatever their place.
void PutCells(int column, int row, int count, uint16_t cell) {
  if (row < 0 || row >= g_screen.rows) return;
  // Clips at both edges and never wraps to another row: on 80 columns, 5 cells from column 78
  // paint only 78 and 79, and one cell at column -1 paints nothing.
  const int from = std::max(column, 0);
  const int to = std::min(column + count, static_cast<int>(g_screen.columns));
  if (from < to) std::fill_n(CellAt(from, row), to - from, cell);
}

void TakeVideoSize(ScreenState& s) {
  const uint8_t lastRow = host::BiosFontLastRow();
  s.columns = host::BiosVideoColumns();
  // The BIOS value is the index of the last row, so 24 means 25 rows; 0 is taken as no answer.
  s.rows = lastRow == 0 ? kDefaultRows : static_cast<uint8_t>(lastRow + 1);
  s.size = static_cast<uint16_t>(s.rows << 8 | s.columns);
  s.bytesPerRow = static_cast<uint16_t>(s.columns * 2);
  s.cellCount = static_cast<uint16_t>(s.rows * s.columns);
  s.video = host::VideoMemory();
}

}  // namespace

ScreenState& Screen() {
  return g_screen;
}

bool ScrInit() {
  const uint8_t mode = host::BiosVideoMode();
  // Mode 7 lies inside the graphics range but is a text mode, so it is let through. A refusal
  // comes before any state is changed.
  if (mode >= kFirstGraphicsMode && mode <= kLastGraphicsMode && mode != kMonochromeMode) {
    return false;
  }
  ScreenState& s = g_screen;
  TakeVideoSize(s);
  s.videoSegment = mode == kMonochromeMode ? kMonochromeSegment : kColourSegment;
  // Also drops an off-screen target left from earlier use.
  s.target = s.video;
  s.originColumn = 0;
  s.originRow = 0;
  s.limitColumn = static_cast<uint8_t>(s.columns - 1);
  s.limitRow = static_cast<uint8_t>(s.rows - 1);
  s.colour = !IsMonochromeMode(mode);
  s.scheme = s.colour ? kColourScheme : kMonochromeScheme;
  // ScrBox reads this copy, not the constants, so boxes depend on ScrInit having run.
  std::memcpy(s.borders, kBorderSets, sizeof s.borders);
  return true;
}

void ScrFollowVideoSize() {
  // Must be asked before TakeVideoSize replaces the video pointer; afterwards the old target would
  // no longer compare equal and drawing would go on into the old memory. An off-screen target is
  // kept.
  const bool drawingToVideo = g_screen.target == g_screen.video;
  TakeVideoSize(g_screen);
  if (drawingToVideo) g_screen.target = g_screen.video;
}

uint16_t ScrWriteText(const char* text, uint8_t column, uint8_t row, uint16_t count,
                      uint8_t attribute, uint8_t mode) {
  const int x = AbsoluteColumn(column, mode);
  const int y = AbsoluteRow(row, mode);
  count = OnScreen(x, y, CutCount(x, count, mode));
  if (count == 0) return 0;
  uint16_t* cell = CellAt(x, y);
  uint16_t written = 0;
  // The count is only an upper bound: the text's terminator ends the run earlier, and the result
  // is the number of cells really written.
  for (; written < count && text[written] != '\0'; ++written) {
    cell[written] = Cell(static_cast<uint8_t>(text[written]), attribute);
  }
  return written;
}

uint16_t ScrWriteChars(const char16_t* text, uint8_t column, uint8_t row, uint16_t count,
                       uint8_t attribute, uint8_t mode) {
  const int x = AbsoluteColumn(column, mode);
  const int y = AbsoluteRow(row, mode);
  count = OnScreen(x, y, CutCount(x, count, mode));
  if (count == 0) return 0;
  uint16_t* cell = CellAt(x, y);
  const bool onScreen = g_screen.target == g_screen.video;
  const std::size_t first = static_cast<std::size_t>(y) * g_screen.columns + x;
  uint16_t written = 0;
  for (; written < count && text[written] != 0; ++written) {
    const char16_t character = text[written];
    if (character < host::kFirstExtendedChar) {
      cell[written] = Cell(static_cast<uint8_t>(character), attribute);
      continue;
    }
    cell[written] = Cell(host::kExtendedStandIn, attribute);
    // The plane is indexed by screen position and packs the character above its cell: character
    // 0x0416 with cell 0x1A3F is stored as 0x04161A3F. Text and fill calls that write plain cells
    // leave the plane alone, so an entry can outlast the cell it was written with.
    if (onScreen) host::VideoExtendedChars()[first + written] = uint32_t{character} << 16 | cell[written];
  }
  return written;
}

uint16_t ScrFillChar(uint8_t character, uint8_t column, uint8_t row, uint16_t count,
                     uint8_t attribute, uint8_t mode) {
  const int x = AbsoluteColumn(column, mode);
  const int y = AbsoluteRow(row, mode);
  count = OnScreen(x, y, CutCount(x, count, mode));
  if (count > 0) std::fill_n(CellAt(x, y), count, Cell(character, attribute));
  return count;
}

void ScrFillRect(uint8_t column, uint8_t row, uint8_t width, uint8_t height, uint8_t character,
                 uint8_t attribute, uint8_t mode) {
  const int x = AbsoluteColumn(column, mode);
  const int y = AbsoluteRow(row, mode);
  // The mode only chooses the origin here: even kScrCut is clipped at the screen edge, not at the
  // window limit.
  for (int r = 0; r < height; ++r) PutCells(x, y + r, width, Cell(character, attribute));
}

void ScrBox(uint8_t borderSet, uint8_t column, uint8_t row, uint8_t width, uint8_t height,
            uint8_t fill, uint8_t attribute, uint8_t mode) {
  // The set number is used unchecked and must be 0 to 2.
  const BorderSet& set = g_screen.borders[borderSet];
  const auto part = [&](BorderPart p) { return Cell(set[p], attribute); };
  // May become -1 for an interior at column 0; PutCells then leaves that side out. For an interior
  // at column 5, 10 wide, the sides fall on columns 4 and 15.
  const int left = AbsoluteColumn(column, mode) - 1;
  const int top = AbsoluteRow(row, mode) - 1;
  const auto line = [&](int y, BorderPart first, BorderPart middle, BorderPart last) {
    PutCells(left, y, 1, part(first));
    PutCells(left + 1, y, width, part(middle));
    PutCells(left + width + 1, y, 1, part(last));
  };
  line(top, kBorderTopLeft, kBorderTop, kBorderTopRight);
  for (int r = 1; r <= height; ++r) {
    PutCells(left, top + r, 1, part(kBorderLeft));
    // Any other fill value leaves the interior cells as they are, so a frame can be redrawn around
    // existing contents.
    if (fill == 1) PutCells(left + 1, top + r, width, part(kBorderInterior));
    PutCells(left + width + 1, top + r, 1, part(kBorderRight));
  }
  line(top + height + 1, kBorderBottomLeft, kBorderBottom, kBorderBottomRight);
}

std::size_t ScrRectBytes(uint8_t width, uint8_t height) {
  return static_cast<std::size_t>(width) * 2 * height;
}

void ScrSaveRect(uint16_t* buffer, uint8_t column, uint8_t row, uint8_t width, uint8_t height) {
  for (int r = 0; r < height; ++r) {
    // Rows are packed at the rectangle's width, not the screen's: at width 10, row 3 starts at
    // cell 30. Restoring needs the same width.
    std::memcpy(buffer + r * width, CellAt(column, row + r), width * sizeof(uint16_t));
  }
}

void ScrRestoreRect(const uint16_t* buffer, uint8_t column, uint8_t row, uint8_t width,
                    uint8_t height) {
  for (int r = 0; r < height; ++r) {
    std::memcpy(CellAt(column, row + r), buffer + r * width, width * sizeof(uint16_t));
  }
}

void ScrMoveRect(uint8_t toColumn, uint8_t toRow, uint8_t fromColumn, uint8_t fromRow,
                 uint8_t width, uint8_t height) {
  if (toColumn == fromColumn && toRow == fromRow) return;
  // Rows are taken in the order that reads each source row before any
  // destination row overwrites it; memmove settles the overlap within a row.
  const bool sourceAfter = fromRow > toRow || (fromRow == toRow && fromColumn > toColumn);
  for (int i = 0; i < height; ++i) {
    // Moving 3 rows from row 5 to row 6 copies 7 to 8, then 6 to 7, then 5 to 6.
    const int r = sourceAfter ? i : height - 1 - i;
    std::memmove(CellAt(toColumn, toRow + r), CellAt(fromColumn, fromRow + r),
                 width * sizeof(uint16_t));
    // The plane describes the video memory alone, so a move within an off-screen buffer must not
    // disturb it.
    if (g_screen.target == g_screen.video) {
      uint32_t* plane = host::VideoExtendedChars();
      std::memmove(plane + (toRow + r) * g_screen.columns + toColumn,
                   plane + (fromRow + r) * g_screen.columns + fromColumn, width * sizeof(uint32_t));
    }
  }
}

std::size_t ScrScreenBytes() {
  // Follows the current size, so a buffer allocated before ScrFollowVideoSize may no longer match.
  return static_cast<std::size_t>(g_screen.cellCount) * 2;
}

void ScrSaveScreen(uint16_t* buffer) {
  std::memcpy(buffer, g_screen.target, ScrScreenBytes());
}

void ScrRestoreScreen(const uint16_t* buffer) {
  std::memcpy(g_screen.target, buffer, ScrScreenBytes());
}

uint16_t* ScrSetTarget(uint16_t* buffer) {
  // Video memory is reported as null so that the result can be passed straight back to restore the
  // previous target. The buffer stays the caller's to free.
  uint16_t* previous = g_screen.target == g_screen.video ? nullptr : g_screen.target;
  g_screen.target = buffer == nullptr ? g_screen.video : buffer;
  return previous;
}

uint16_t ScrMaxPos() {
  return static_cast<uint16_t>((g_screen.rows - 1) << 8 | (g_screen.columns - 1));
}

uint16_t ScrGetCursor(uint8_t mode) {
  const uint16_t position = host::BiosCursorPosition();
  if (!IsRelative(mode)) return position;
  // Subtracts row and column in one step: 0x0A14 less origin 0x0508 is 0x050C. This holds only
  // while the cursor is not left of or above the origin, as a smaller column would borrow from the
  // row.
  return static_cast<uint16_t>(position - (g_screen.originRow << 8 | g_screen.originColumn));
}

void ScrSetCursor(uint8_t column, uint8_t row, uint8_t mode) {
  host::BiosSetCursorPosition(static_cast<uint8_t>(AbsoluteRow(row, mode)),
                              static_cast<uint8_t>(AbsoluteColumn(column, mode)));
}

uint16_t ScrGetCursorShape() {
  return host::BiosCursorShape();
}

void ScrSetCursorShape(uint16_t shape) {
  host::BiosSetCursorShape(shape);
}

void ScrSwapColours() {
  ColourScheme& s = g_screen.scheme;
  // Cells already drawn keep their colours; only later reads of the scheme see the exchange, and a
  // second call undoes it.
  std::swap(s.normal, s.highlight);
  std::swap(s.accent, s.highlightAccent);
}

void ScrBiosPrint(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) host::BiosTeletype(static_cast<uint8_t>(*p));
}

void Beep() {
  host::BiosBell();
}

}  // namespace ui
