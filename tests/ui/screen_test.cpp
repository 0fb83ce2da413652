/*
 * Runs the text screen routines on a headless backend and compares cells, attributes and cursor
 * values with expected ones. PcInit must come first and ScrInit second, because drawing relies on
 * the state that ScrInit sets up in Screen(). Origin and limits in that state place and cut the
 * output, and its target decides whether cells go to video memory or to a caller's buffer. Many
 * checks compare a snapshot of the whole screen, so a stray cell is noticed as well as a missing
 * one. Where a position is packed into one number, the row is the high byte.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "host/video_state.h"

namespace ui {
namespace {

// Starts each test on a fresh screen of the backend's default size; FillPattern and the index
// arithmetic in the tests rely on 80 columns and 25 rows. Tests that need another mode use plain
// TEST with a backend of their own.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::PcInit(backend_);
    ASSERT_TRUE(ScrInit());
  }
  void TearDown() override { host::PcShutdown(); }

  // The window interior the relative modes draw into: columns 10..19, rows 2..5.
  static void SetWindowArea() {
    // Origin and limits are screen coordinates and the limits are inclusive, so this window is 10
    // columns wide and 4 rows high.
    Screen().originColumn = 10;
    Screen().originRow = 2;
    Screen().limitColumn = 19;
    Screen().limitRow = 5;
  }
  // Takes the column first, like the Scr functions, and swaps the order for At, which wants the
  // row first.
  static uint16_t CellAt(int column, int row) { return host::Video().At(row, column); }
  static std::string Chars(int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += static_cast<char>(host::CellChar(CellAt(column + i, row)));
    return text;
  }
  // Returns a copy, so later drawing does not change a snapshot already taken.
  static std::vector<uint16_t> Snapshot() { return host::Video().cells; }
  // Every cell gets a different value, so a misplaced copy shows.
  static void FillPattern() {
    uint16_t* video = host::VideoMemory();
    // The values run from 1 to 2000, so they fit a cell and none of them is 0.
    for (int i = 0; i < 80 * 25; ++i) video[i] = static_cast<uint16_t>(i + 1);
  }

  host::HeadlessBackend backend_;
};

TEST(ScrInitTest, ScreenSizeSegmentAndSchemeFollowTheVideoMode) {
  struct Case {
    int rows;
    int columns;
    bool colour;
    uint16_t segment;
    uint8_t normal;
    uint16_t insertCursor;
  };
  const Case cases[] = {
      {25, 80, true, 0xB800, 0x1A, 0x0607},
      {25, 80, false, 0xB000, 0x07, 0x0B0C},
      {43, 80, true, 0xB800, 0x1A, 0x0607},
      {50, 132, false, 0xB000, 0x07, 0x0B0C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " colour " << c.colour);
    host::HeadlessBackend backend({.rows = c.rows, .columns = c.columns, .colour = c.colour});
    host::PcInit(backend);
    ASSERT_TRUE(ScrInit());
    const ScreenState& s = Screen();
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_EQ(s.columns, c.columns);
    // Rows go into the high byte: 25 x 80 gives 25 * 256 + 80 = 0x1950. The largest position uses
    // the last row and column instead, 24 * 256 + 79 = 0x184F.
    EXPECT_EQ(s.size, c.rows * 256 + c.columns);
    EXPECT_EQ(s.bytesPerRow, c.columns * 2);
    EXPECT_EQ(s.cellCount, c.rows * c.columns);
    EXPECT_EQ(ScrMaxPos(), (c.rows - 1) * 256 + c.columns - 1);
    // Two bytes per cell, one for the character and one for the attribute: 25 x 80 needs 4000
    // bytes.
    EXPECT_EQ(ScrScreenBytes(), static_cast<size_t>(c.rows * c.columns * 2));
    EXPECT_EQ(s.videoSegment, c.segment);
    EXPECT_EQ(s.video, host::VideoMemory());
    EXPECT_EQ(s.target, host::VideoMemory());
    // After ScrInit the window is the whole screen, so relative and absolute coordinates agree
    // until a test moves the origin.
    EXPECT_EQ(s.originColumn, 0);
    EXPECT_EQ(s.originRow, 0);
    EXPECT_EQ(s.limitColumn, c.columns - 1);
    EXPECT_EQ(s.limitRow, c.rows - 1);
    EXPECT_EQ(s.scheme.normal, c.normal);
    EXPECT_EQ(s.scheme.insertCursor, c.insertCursor);
    EXPECT_EQ(s.scheme.hiddenCursor, 0x1F00);
    // The backend lives only for this pass of the loop, so the host is shut down while it still
    // exists.
    host::PcShutdown();
  }
}

TEST(ScrInitTest, SchemesAndBorderSets) {
  host::HeadlessBackend mono({.colour = false});
  host::PcInit(mono);
  ASSERT_TRUE(ScrInit());
  // Copied, because the second ScrInit below fills the same shared state with the colour values.
  const ColourScheme m = Screen().scheme;
  EXPECT_EQ(m.accent, 0x0F);
  EXPECT_EQ(m.highlight, 0x70);
  EXPECT_EQ(m.highlightAccent, 0x7F);
  EXPECT_EQ(m.disabled, 0x01);
  EXPECT_EQ(m.overwriteCursor, 0x000D);

  host::HeadlessBackend colour;
  host::PcInit(colour);
  ASSERT_TRUE(ScrInit());
  const ScreenState& s = Screen();
  EXPECT_EQ(s.scheme.accent, 0x1E);
  EXPECT_EQ(s.scheme.highlight, 0x2E);
  EXPECT_EQ(s.scheme.highlightAccent, 0x2F);
  EXPECT_EQ(s.scheme.disabled, 0x1B);
  EXPECT_EQ(s.scheme.overwriteCursor, 0x0007);
  // Nine characters, row by row: top left, top, top right, left, interior, right, bottom left,
  // bottom, bottom right.
  EXPECT_EQ(0, std::memcmp(s.borders[kBorderSingle], "\xDA\xC4\xBF\xB3\x20\xB3\xC0\xC4\xD9", 9));
  EXPECT_EQ(0, std::memcmp(s.borders[kBorderDouble], "\xC9\xCD\xBB\xBA\x20\xBA\xC8\xCD\xBC", 9));
  // This set holds the parts of a scroll bar instead of a frame: arrows up, left, down and right,
  // then track and thumb. The rest is zero, which is why the comparison has an explicit length.
  EXPECT_EQ(0, std::memcmp(s.borders[kBorderScrollBar], "\x1E\x11\x1F\x10\xB1\xB2\0\0\0", 9));
  host::PcShutdown();
}

TEST(ScrInitTest, FailsWithoutATextMode) {
  host::HeadlessBackend none({.usable = false});
  host::PcInit(none);
  EXPECT_FALSE(ScrInit());
  host::PcShutdown();
}

TEST(ScrInitTest, FontServiceAnsweringZeroMeans25Rows) {
  // A last row of 0 is taken as no answer and not as a screen of one row, so the usual 25 applies.
  host::HeadlessBackend oneRow({.rows = 1});  // the font service reports last row 0
  host::PcInit(oneRow);
  ASSERT_TRUE(ScrInit());
  EXPECT_EQ(Screen().rows, 25);
  host::PcShutdown();
}

TEST_F(ScreenTest, WriteTextAndFillCharCutOnlyInMode0) {
  struct Case {
    const char* what;
    bool fill;  // ScrFillChar 'x' instead of the text
    uint8_t column;
    uint16_t count;
    uint8_t mode;
    uint16_t written;
    int firstScreenColumn;  // where the first cell lands (row 2 + 1)
  };
  // The window starts at column 10 and ends at 19. Starting at column 5 means screen column 15,
  // which leaves 19 - 15 + 1 = 5 cells in mode 0. A count of 100 is only an upper bound for text,
  // since writing also stops at its end after 14 characters, whereas a fill in mode 1 writes its
  // full count.
  const Case cases[] = {
      {"mode 0 stops at the limit", false, 5, 100, kScrCut, 5, 15},
      {"mode 1 writes the whole text", false, 5, 100, kScrRelative, 14, 15},
      {"mode 0 exact fit", false, 0, 10, kScrCut, 10, 10},
      {"mode 0 start on the limit", false, 9, 100, kScrCut, 1, 19},
      {"mode 0 start right of the limit", false, 10, 100, kScrCut, 0, 20},
      {"count 0", false, 0, 0, kScrRelative, 0, 10},
      {"count below the length", false, 0, 3, kScrCut, 3, 10},
      {"absolute ignores the window", false, 5, 100, kScrAbsolute, 14, 5},
      {"fill mode 0 stops at the limit", true, 5, 100, kScrCut, 5, 15},
      {"fill mode 1 writes all", true, 5, 30, kScrRelative, 30, 15},
      {"fill mode 0 right of the limit", true, 12, 3, kScrCut, 0, 22},
      {"fill count 0", true, 0, 0, kScrCut, 0, 10},
  };
  const char* text = "ABCDEFGHIJKLMN";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts on a new screen. ScrInit sets the window back to the full screen, so the
    // window area has to be set after it.
    host::PcInit(backend_);
    ASSERT_TRUE(ScrInit());
    SetWindowArea();
    const std::vector<uint16_t> before = Snapshot();
    const uint16_t written = c.fill ? ScrFillChar('x', c.column, 1, c.count, 0x4E, c.mode)
                                    : ScrWriteText(text, c.column, 1, c.count, 0x4E, c.mode);
    EXPECT_EQ(written, c.written);
    // Absolute mode takes row 1 as it is; the other modes add the origin, 2 + 1 = 3.
    const int row = c.mode == kScrAbsolute ? 1 : 3;
    std::vector<uint16_t> expected = before;
    for (int i = 0; i < c.written; ++i) {
      expected[row * 80 + c.firstScreenColumn + i] =
          host::MakeCell(c.fill ? 'x' : static_cast<uint8_t>(text[i]), 0x4E);
    }
    EXPECT_EQ(Snapshot(), expected);
  }
}

// Positions from a damaged resource can lie anywhere: nothing lands
// outside the target's cells (the guard behind them stays as it was).
TEST_F(ScreenTest, NothingIsWrittenOutsideTheScreen) {
  const size_t cells = ScrScreenBytes() / 2;
  // The target has room for 500 cells more than the screen. They serve as a guard whose content
  // must survive.
  std::vector<uint16_t> buffer(cells + 500, host::MakeCell('.', 0x07));
  ASSERT_EQ(ScrSetTarget(buffer.data()), nullptr);
  struct Case {
    const char* what;
    uint8_t column, row;
    uint16_t count;
    uint8_t mode;
    uint16_t written;
  };
  // Column 90 in row 3 would be cell 330, well inside the buffer, but it must be refused and not
  // wrap into row 4. The last case starts at cell 24 * 80 + 75 = 1995, so 5 of the 2000 cells are
  // left.
  const Case cases[] = {
      {"a row below the screen", 0, 41, 10, kScrAbsolute, 0},
      {"a row below the screen, cut", 0, 200, 10, kScrCut, 0},
      {"a column right of the screen", 90, 3, 10, kScrAbsolute, 0},
      {"a run past the last cell", 75, 24, 300, kScrAbsolute, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScrFillChar('x', c.column, c.row, c.count, 0x4E, c.mode), c.written);
    const std::string text(c.count, 'y');
    EXPECT_EQ(ScrWriteText(text.c_str(), c.column, c.row, c.count, 0x4E, c.mode), c.written);
    // Box and rectangle take 8-bit sizes, so the count of 300 becomes 44 here. That still reaches
    // past the right edge, and the height of 3 past the last row.
    ScrBox(kBorderSingle, c.column, c.row, static_cast<uint8_t>(c.count), 3, 1, 0x4E, c.mode);
    ScrFillRect(c.column, c.row, static_cast<uint8_t>(c.count), 3, 'z', 0x4E, c.mode);
  }
  EXPECT_EQ(ScrSetTarget(nullptr), buffer.data());
  for (size_t i = cells; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], host::MakeCell('.', 0x07)) << i;
  // The last case draws its rectangle last, so the final cell must be 'z': output that partly fits
  // is clipped and not dropped altogether.
  EXPECT_EQ(buffer[cells - 1], host::MakeCell('z', 0x4E));
}

TEST_F(ScreenTest, FillRectIsRelativeUncutAndEmptyForZeroSizes) {
  SetWindowArea();
  std::vector<uint16_t> expected = Snapshot();
  // A width or height of 0 must draw nothing, not even a single cell.
  ScrFillRect(8, 1, 0, 3, '#', 0x1F, kScrCut);
  ScrFillRect(8, 1, 3, 0, '#', 0x1F, kScrCut);
  EXPECT_EQ(Snapshot(), expected);

  ScrFillRect(8, 1, 4, 2, '#', 0x1F, kScrCut);  // reaches two cells past the limit
  // Column 8 and row 1 land on screen column 18 and row 3. The window ends at column 19, so
  // columns 20 and 21 show that mode 0 does not cut rectangles as it cuts text.
  for (int r = 3; r < 5; ++r) {
    for (int c = 18; c < 22; ++c) expected[r * 80 + c] = host::MakeCell('#', 0x1F);
  }
  EXPECT_EQ(Snapshot(), expected);
}

TEST_F(ScreenTest, BoxOfHeightZeroIsTwoLines) {
  // Position and size describe the interior, and the frame lies one cell outside. Interior columns
  // 5 to 8 give a frame from 4 to 9. The top line is at row 3 - 1 = 2 and the bottom line at 3 + 0
  // = 3, so they touch when the height is 0.
  ScrBox(kBorderSingle, 5, 3, 4, 0, 1, 0x1A, kScrAbsolute);
  EXPECT_EQ(Chars(4, 2, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(Chars(4, 3, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(Chars(4, 4, 6), "      ");
  EXPECT_EQ(host::CellAttr(CellAt(4, 3)), 0x1A);
}

TEST_F(ScreenTest, BoxFillsTheInteriorOnlyWithFillOne) {
  SetWindowArea();
  // Dots with their own attribute make it visible whether the box touched its interior.
  ScrFillRect(0, 0, 10, 4, '.', 0x07, kScrRelative);
  ScrBox(kBorderDouble, 2, 1, 3, 2, 0, 0x1E, kScrRelative);  // around columns 12..14, rows 3..4
  EXPECT_EQ(Chars(11, 2, 5), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(Chars(11, 3, 5), "\xBA...\xBA");
  EXPECT_EQ(Chars(11, 4, 5), "\xBA...\xBA");
  EXPECT_EQ(Chars(11, 5, 5), "\xC8\xCD\xCD\xCD\xBC");
  EXPECT_EQ(host::CellAttr(CellAt(12, 3)), 0x07);

  // Fill is not a plain yes or no: 2 leaves the interior alone just as 0 does. The scroll bar set
  // is used because its interior character is 0xB1, which cannot be mistaken for a blank or a dot.
  for (const uint8_t fill : {1, 2}) {
    // The dots are painted again for each pass, since the pass with fill 1 replaces them.
    ScrFillRect(0, 0, 10, 4, '.', 0x07, kScrRelative);
    ScrBox(kBorderScrollBar, 2, 1, 3, 2, fill, 0x1E, kScrRelative);
    EXPECT_EQ(Chars(11, 3, 5), fill == 1 ? "\x10\xB1\xB1\xB1\xB2" : "\x10...\xB2");
    EXPECT_EQ(host::CellAttr(CellAt(12, 3)), fill == 1 ? 0x1E : 0x07);
  }
}

TEST_F(ScreenTest, MoveRectCopiesOverlappingAreasCorrectly) {
  struct Case {
    const char* what;
    uint8_t toColumn, toRow, fromColumn, fromRow, width, height;
  };
  // The order of copying matters where the areas overlap. Moving rows 3 to 12 down by one, from
  // the top, would overwrite row 4 before it was read, and moving up needs the opposite order.
  // Sideways moves raise the same question within a row.
  const Case cases[] = {
      {"one row down onto itself", 5, 4, 5, 3, 30, 10},
      {"one row up onto itself", 5, 3, 5, 4, 30, 10},
      {"sideways right", 7, 3, 5, 3, 30, 10},
      {"sideways left", 5, 3, 7, 3, 30, 10},
      {"down and left", 3, 6, 5, 3, 30, 10},
      {"up and right", 8, 2, 5, 5, 30, 10},
      {"full rows down", 0, 1, 0, 0, 80, 24},
      {"onto itself", 5, 3, 5, 3, 30, 10},
      {"apart", 50, 20, 0, 0, 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillPattern();
    const std::vector<uint16_t> before = Snapshot();
    std::vector<uint16_t> expected = before;
    for (int r = 0; r < c.height; ++r) {
      for (int col = 0; col < c.width; ++col) {
        // Reads from the untouched snapshot, so the expected result is as if the whole source had
        // been lifted first.
        expected[(c.toRow + r) * 80 + c.toColumn + col] =
            before[(c.fromRow + r) * 80 + c.fromColumn + col];
      }
    }
    ScrMoveRect(c.toColumn, c.toRow, c.fromColumn, c.fromRow, c.width, c.height);
    EXPECT_EQ(Snapshot(), expected);
  }
}

TEST_F(ScreenTest, SavedRectanglesAndScreensComeBack) {
  FillPattern();
  const std::vector<uint16_t> before = Snapshot();
  EXPECT_EQ(ScrRectBytes(3, 2), 12u);
  // Two columns by three rows are stored row after row without gaps, so index 2 is the first cell
  // of the second row and index 5 the last cell of all.
  std::vector<uint16_t> rect(6);
  ScrSaveRect(rect.data(), 78, 1, 2, 3);  // ends on the last column
  EXPECT_EQ(rect[0], CellAt(78, 1));
  EXPECT_EQ(rect[1], CellAt(79, 1));
  EXPECT_EQ(rect[2], CellAt(78, 2));
  EXPECT_EQ(rect[5], CellAt(79, 3));

  std::vector<uint16_t> screen(ScrScreenBytes() / 2);
  ScrSaveScreen(screen.data());
  EXPECT_EQ(screen, before);
  // Blanks the screen, so that the restored cells stand out: (79, 3) must come back while its
  // neighbour (77, 3), just left of the rectangle, stays blank.
  ScrFillRect(0, 0, 80, 25, ' ', 0x07, kScrAbsolute);
  ScrRestoreRect(rect.data(), 78, 1, 2, 3);
  EXPECT_EQ(CellAt(79, 3), before[3 * 80 + 79]);
  EXPECT_EQ(CellAt(77, 3), host::MakeCell(' ', 0x07));
  ScrRestoreScreen(screen.data());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenTest, OffScreenTargetLeavesTheVisibleScreenUnchanged) {
  ScrWriteText("visible", 0, 0, 7, 0x1A, kScrAbsolute);
  host::IdleWait();
  const std::string shown = backend_.ScreenText();
  const std::vector<uint16_t> before = Snapshot();

  std::vector<uint16_t> buffer(ScrScreenBytes() / 2, host::MakeCell('.', 0x07));
  // ScrSetTarget returns the previous target, with null standing for the visible screen. A caller
  // can therefore hand the result back later to restore what was there.
  EXPECT_EQ(ScrSetTarget(buffer.data()), nullptr);
  ScrWriteText("hidden", 2, 1, 6, 0x2E, kScrAbsolute);
  ScrBox(kBorderSingle, 1, 5, 3, 1, 1, 0x1A, kScrAbsolute);
  // Source and destination both lie in the current target, so the copy of "hidden" ends up in the
  // buffer at row 10.
  ScrMoveRect(0, 10, 2, 1, 6, 1);
  EXPECT_EQ(ScrSetTarget(nullptr), buffer.data());
  EXPECT_EQ(ScrSetTarget(nullptr), nullptr);

  EXPECT_EQ(Snapshot(), before);
  host::IdleWait();
  EXPECT_EQ(backend_.ScreenText(), shown);
  EXPECT_EQ(buffer[1 * 80 + 2], host::MakeCell('h', 0x2E));
  // Column 1 of row 10 holds 'i', the second letter of the moved word, and the box's corner lies
  // one cell up and left of its interior at (1, 5).
  EXPECT_EQ(buffer[10 * 80 + 1], host::MakeCell('i', 0x2E));
  EXPECT_EQ(buffer[4 * 80 + 0], host::MakeCell(0xDA, 0x1A));
}

TEST_F(ScreenTest, CursorIsRelativeToTheWindowUnlessMode2) {
  SetWindowArea();
  // The origin is added on setting, giving 10 + 3 = 13 and 2 + 1 = 3, and taken off again when
  // reading in a relative mode. Read in absolute mode the same cursor is 0x030D: row 3, column 13.
  ScrSetCursor(3, 1, kScrCut);
  EXPECT_EQ(host::Video().cursorColumn, 13);
  EXPECT_EQ(host::Video().cursorRow, 3);
  EXPECT_EQ(ScrGetCursor(kScrRelative), 0x0103);
  EXPECT_EQ(ScrGetCursor(kScrAbsolute), 0x030D);
  ScrSetCursor(3, 1, kScrAbsolute);
  EXPECT_EQ(ScrGetCursor(kScrAbsolute), 0x0103);

  ScrSetCursorShape(Screen().scheme.overwriteCursor);
  EXPECT_EQ(ScrGetCursorShape(), 0x0007);
  EXPECT_EQ(host::Video().cursorShape, 0x0007);
}

TEST_F(ScreenTest, SwapColoursExchangesTheTwoPairs) {
  ScrSwapColours();
  // A reference to the live scheme, so the checks after the second swap see the restored values.
  // Normal trades places with highlight and accent with highlightAccent, while disabled has no
  // partner and stays.
  const ColourScheme& s = Screen().scheme;
  EXPECT_EQ(s.normal, 0x2E);
  EXPECT_EQ(s.accent, 0x2F);
  EXPECT_EQ(s.highlight, 0x1A);
  EXPECT_EQ(s.highlightAccent, 0x1E);
  EXPECT_EQ(s.disabled, 0x1B);
  ScrSwapColours();
  EXPECT_EQ(s.normal, 0x1A);
  EXPECT_EQ(s.accent, 0x1E);
}

TEST_F(ScreenTest, BiosPrintAndBeep) {
  // This output is expected in the backend's diagnostics, byte for byte with its line end.
  ScrBiosPrint("needs 80x25\r\n");
  EXPECT_EQ(backend_.Diagnostics(), "needs 80x25\r\n");
  Beep();
  EXPECT_EQ(backend_.Bells(), 1);
}

}  // namespace
}  // namespace ui
