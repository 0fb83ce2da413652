/*
 * Checks overlapping text windows by comparing screen cells, handles, error codes and the active
 * drawing area after windows are opened, framed, selected, closed or squeezed by a smaller screen.
 * Window 0 stands for the screen found at the start and stays at the bottom of the initial stack.
 * The current window has a double frame and receives relative output, while covered ones have
 * single frames and get their contents back when uncovered. Calls that open, select or close
 * return the handle of the window that is current afterwards, so a refusal shows in
 * Windows().error. Allocation failures are forced through host::MemFailAt.
 */
#include "ui/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "host/video_state.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

// Code page 437 frame corners. The tests tell from them which window is current (double) and which
// are covered (single).
constexpr uint8_t kTopLeftSingle = 0xDA;
constexpr uint8_t kTopLeftDouble = 0xC9;
constexpr uint8_t kBottomRightSingle = 0xD9;
constexpr uint8_t kBottomRightDouble = 0xBC;

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  // The forced failure is switched off first so that it can't strike while the windows are being
  // closed, and the windows go before the PC they are drawn on.
  void TearDown() override {
    host::MemFailAt(0);
    WinCloseAll();
    host::PcShutdown();
  }

  // A fresh PC whose screen shows what the program finds at its start.
  void Restart() {
    // The screen layer must be up before the rows are filled, and the fill must precede WinInit so
    // that window 0 stands over known contents. A failed ASSERT leaves this function but not the
    // test that called it.
    host::PcInit(backend_);
    ASSERT_TRUE(ScrInit());
    for (uint8_t row = 0; row < 25; ++row) {
      // Gives each row its own letter, so a cell showing through tells its row: row 4 is 'E', row
      // 24 is 'Y'.
      ScrFillChar(static_cast<uint8_t>('A' + row), 0, row, 80, 0x07, kScrAbsolute);
    }
    ASSERT_TRUE(WinInit());
  }
  // Returns a copy of the cells in row order, at index row * 80 + column on the usual 80-column
  // screen. The cursor is not part of it and has to be checked separately.
  static std::vector<uint16_t> Snapshot() { return host::Video().cells; }
  static uint8_t CharAt(int column, int row) {
    // These helpers take the column first, whereas At takes the row first.
    return host::CellChar(host::Video().At(row, column));
  }
  static uint8_t AttrAt(int column, int row) {
    return host::CellAttr(host::Video().At(row, column));
  }
  static std::string Chars(int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(CharAt(column + i, row));
    return text;
  }
  // Opens a framed window and writes a recognisable line into its interior.
  static uint8_t OpenFramed(uint8_t column, uint8_t row, uint8_t width, uint8_t height,
                            const char* line) {
    // Position and size describe the interior; the frame lies one cell outside. A window at 10,5
    // therefore has its corner at 9,4.
    const uint8_t handle = WinOpen(column, row, width, height, 0x1A);
    EXPECT_EQ(Windows().error, kWinOk);
    WinSetFrame(handle, 0x1A, 0x1E, nullptr, nullptr);
    // Goes to the window just opened, since 0,0 is relative to the current drawing area.
    ScrWriteText(line, 0, 0, 80, 0x1E, kScrCut);
    return handle;
  }
  // Limits are inclusive: column 10 with width 20 ends at 29.
  static void ExpectDrawingArea(uint8_t column, uint8_t row, uint8_t width, uint8_t height) {
    EXPECT_EQ(Screen().originColumn, column);
    EXPECT_EQ(Screen().originRow, row);
    EXPECT_EQ(Screen().limitColumn, column + width - 1);
    EXPECT_EQ(Screen().limitRow, row + height - 1);
  }

  host::HeadlessBackend backend_;
};

TEST_F(WindowsTest, InitCoversTheScreenWithoutTouchingIt) {
  const std::vector<uint16_t> before = Snapshot();
  ASSERT_TRUE(WinInit());
  EXPECT_EQ(Snapshot(), before);
  const ScreenWindow& w = *Windows().bottom;
  EXPECT_EQ(Windows().current, &w);
  EXPECT_EQ(w.handle, 0);
  EXPECT_EQ(w.column, 0);
  EXPECT_EQ(w.width, 80);
  EXPECT_EQ(w.height, 25);
  EXPECT_FALSE(w.framed);
  // Window 0 holds no copy of its contents until another window covers it.
  EXPECT_EQ(w.contents, nullptr);
  EXPECT_EQ(Windows().used.count(), 1u);
  EXPECT_EQ(Windows().lastColumn, 79);
  EXPECT_EQ(Windows().lastRow, 24);

  // The argument picks which of the coming allocations fails, 1 being the next. The error must be
  // reported, and a later WinInit must be able to succeed.
  host::MemFailAt(1);
  EXPECT_FALSE(WinInit());
  EXPECT_EQ(Windows().error, kWinNoMemory);
  host::MemFailAt(0);
  EXPECT_TRUE(WinInit());
}

// In a position 0xFF means centred, in a size it means as large as possible. Centring 44 x 10
// gives (79 - 44) / 2 + 1 = 18 and (24 - 10) / 2 + 1 = 8. A frame takes one more cell on the far
// side: from column 5 the largest width is 80 - 5 - 1 = 74 with a frame and 75 without.
TEST_F(WindowsTest, PlaceResolvesLargestAndCentred) {
  struct Case {
    uint8_t column, row, width, height;
    bool framed;
    uint8_t wantColumn, wantRow, wantWidth, wantHeight;
  };
  const Case cases[] = {
      {0xFF, 0xFF, 44, 10, true, 18, 8, 44, 10},
      {0xFF, 0xFF, 44, 10, false, 18, 8, 44, 10},
      {0xFF, 0xFF, 0xFF, 0xFF, true, 1, 1, 78, 23},
      {0xFF, 0xFF, 0xFF, 0xFF, false, 0, 0, 80, 25},
      {5, 3, 0xFF, 0xFF, true, 5, 3, 74, 21},
      {5, 3, 0xFF, 0xFF, false, 5, 3, 75, 22},
      {3, 4, 10, 5, true, 3, 4, 10, 5},
      {0xFF, 0xFF, 80, 25, false, 1, 1, 80, 25},  // (79 − 80) / 2 truncates to 0
      {0xFF, 0xFF, 81, 26, false, 0, 0, 81, 26},
  };
  for (const Case& c : cases) {
    // WinPlace overwrites its arguments, so it gets copies and the table stays intact.
    uint8_t column = c.column, row = c.row, width = c.width, height = c.height;
    WinPlace(column, row, width, height, c.framed);
    EXPECT_EQ(column, c.wantColumn);
    EXPECT_EQ(row, c.wantRow);
    EXPECT_EQ(width, c.wantWidth);
    EXPECT_EQ(height, c.wantHeight);
  }
}

TEST_F(WindowsTest, OpenAcceptsOnlyWindowsOnTheScreen) {
  struct Case {
    uint8_t column, row, width, height;
    bool fits;
  };
  // The far edge may touch the screen's end but not pass it: 70 + 10 = 80 fits, 70 + 11 = 81 does
  // not. An empty size does not help when the start itself lies off the screen, as the rows with
  // column 80 and row 25 show.
  const Case cases[] = {
      {70, 0, 10, 5, true}, {70, 0, 11, 5, false}, {0, 20, 10, 5, true}, {0, 20, 10, 6, false},
      {79, 24, 1, 1, true}, {0, 0, 80, 25, true},  {80, 0, 0, 1, false}, {0, 25, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.column} << "," << int{c.row} << " " << int{c.width}
                                    << "x" << int{c.height});
    // Starts over for each row so that an accepted window gets handle 1 and a refused one leaves
    // window 0 current.
    Restart();
    const std::vector<uint16_t> before = Snapshot();
    const uint8_t handle = WinOpen(c.column, c.row, c.width, c.height, 0x4F);
    if (!c.fits) {
      EXPECT_EQ(Windows().error, kWinDoesNotFit);
      EXPECT_EQ(handle, 0);
      EXPECT_EQ(Windows().current, Windows().bottom);
      EXPECT_EQ(Snapshot(), before);
      ExpectDrawingArea(0, 0, 80, 25);
      continue;
    }
    EXPECT_EQ(Windows().error, kWinOk);
    EXPECT_EQ(handle, 1);
    ExpectDrawingArea(c.column, c.row, c.width, c.height);
    // Builds the whole expected screen from the old one with blanks in the interior, so a stray
    // write outside the window fails the comparison too.
    std::vector<uint16_t> expected = before;
    for (int r = c.row; r < c.row + c.height; ++r) {
      for (int col = c.column; col < c.column + c.width; ++col) {
        expected[r * 80 + col] = host::MakeCell(' ', 0x4F);
      }
    }
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_EQ(host::Video().cursorColumn, c.column);
    EXPECT_EQ(host::Video().cursorRow, c.row);
  }
}

TEST_F(WindowsTest, AllHandlesInUse) {
  // Window 0 already holds one of the 256 handles, which leaves 1 to 255.
  for (int i = 1; i <= 255; ++i) ASSERT_EQ(WinOpen(0, 0, 1, 1, 0x07), i);
  EXPECT_EQ(WinOpen(0, 0, 1, 1, 0x07), 255);
  EXPECT_EQ(Windows().error, kWinNoHandle);
  // Closing a window further down does not change the current one, so 255 is returned.
  EXPECT_EQ(WinClose(7), 255);
  EXPECT_EQ(WinOpen(0, 0, 1, 1, 0x07), 7);  // the lowest free handle
}

TEST_F(WindowsTest, OpenWithoutMemory) {
  const uint8_t first = OpenFramed(10, 5, 20, 5, "first");
  const std::vector<uint16_t> before = Snapshot();
  host::MemFailAt(1);  // the copy of the covered interior
  // A failed open returns the handle that was current before, not 0.
  EXPECT_EQ(WinOpen(40, 10, 10, 5, 0x07), first);
  EXPECT_EQ(Windows().error, kWinNoMemory);
  EXPECT_EQ(Snapshot(), before);

  host::MemFailAt(2);  // the record: the covered window already looks covered
  EXPECT_EQ(WinOpen(40, 10, 10, 5, 0x07), first);
  EXPECT_EQ(Windows().error, kWinNoMemory);
  EXPECT_EQ(Windows().current->handle, first);
  EXPECT_EQ(Windows().current->next, nullptr);
  // Handle 2 was next in line; it must be free again after the failure, and the drawing area must
  // still belong to the first window.
  EXPECT_FALSE(Windows().used.test(2));
  EXPECT_EQ(CharAt(9, 4), kTopLeftSingle);
  ExpectDrawingArea(10, 5, 20, 5);
}

TEST_F(WindowsTest, ClosingTheLastWindowIsRefused) {
  EXPECT_EQ(WinClose(0), 0);
  EXPECT_EQ(Windows().error, kWinLastWindow);
  EXPECT_EQ(WinClose(9), 0);
  EXPECT_EQ(Windows().error, kWinUnknownHandle);
  // A successful query also resets the error left by the call before it.
  EXPECT_EQ(WinCurrent(), 0);
  EXPECT_EQ(Windows().error, kWinOk);

  // Window 0 alone again after it had been covered: its copy goes, it stays.
  WinClose(WinOpen(1, 1, 5, 5, 0x07));
  // The copy made when window 0 was covered is still held after the covering window has gone.
  ASSERT_NE(Windows().bottom->contents, nullptr);
  EXPECT_EQ(WinClose(0), 0);
  EXPECT_EQ(Windows().error, kWinLastWindow);
  EXPECT_EQ(Windows().bottom->contents, nullptr);
  EXPECT_TRUE(Windows().used.test(0));
}

TEST_F(WindowsTest, ClosingTheTopShowsTheWindowBelowAsItWas) {
  const std::vector<uint16_t> start = Snapshot();
  const uint8_t a = OpenFramed(10, 5, 20, 5, "window a");
  // The cursor belongs to the window: it is moved here so that closing b has something to restore.
  ScrSetCursor(4, 2, kScrRelative);
  const std::vector<uint16_t> withA = Snapshot();
  const uint8_t b = OpenFramed(15, 7, 30, 8, "window b");
  EXPECT_EQ(CharAt(9, 4), kTopLeftSingle);
  EXPECT_EQ(CharAt(14, 6), kTopLeftDouble);

  EXPECT_EQ(WinClose(b), a);
  EXPECT_EQ(Windows().error, kWinOk);
  EXPECT_EQ(Snapshot(), withA);
  EXPECT_EQ(CharAt(9, 4), kTopLeftDouble);
  ExpectDrawingArea(10, 5, 20, 5);
  // The row is in the high byte and the column in the low one, so 4,2 reads back as 0x0204.
  EXPECT_EQ(ScrGetCursor(kScrRelative), 0x0204);

  EXPECT_EQ(WinClose(a), 0);
  EXPECT_EQ(Snapshot(), start);
}

// Window b overlaps both a and c, so removing it means rebuilding what lay beneath without
// disturbing c. Column 35 of row 4 was covered by b alone, as a's frame ends at column 30.
TEST_F(WindowsTest, ClosingAMiddleWindowKeepsTheTop) {
  OpenFramed(10, 5, 20, 5, "window a");
  const uint8_t b = OpenFramed(25, 3, 20, 10, "window b");
  const uint8_t c = OpenFramed(40, 8, 20, 5, "window c");
  ScrWriteText("more", 0, 2, 4, 0x1E, kScrCut);
  // Rows 8 and 10 hold the two lines written into c; its first columns lie over b.
  const std::string top = Chars(40, 8, 20) + Chars(40, 10, 20);

  EXPECT_EQ(WinClose(b), c);
  EXPECT_EQ(Chars(40, 8, 20) + Chars(40, 10, 20), top);
  EXPECT_EQ(CharAt(39, 7), kTopLeftDouble);
  EXPECT_EQ(CharAt(9, 4), kTopLeftSingle);
  EXPECT_EQ(CharAt(35, 4), 'A' + 4);  // where b was, window 0 shows again
  EXPECT_EQ(AttrAt(35, 4), 0x07);
  ExpectDrawingArea(40, 8, 20, 5);
  EXPECT_FALSE(Windows().used.test(b));
}

TEST_F(WindowsTest, CloseRebuildsOnTheScreenWhenNoBufferCanBeHad) {
  OpenFramed(10, 5, 20, 5, "window a");
  const std::vector<uint16_t> withA = Snapshot();
  const uint8_t b = OpenFramed(15, 7, 30, 8, "window b");
  // Fails the next allocation, made while closing. The close still has to succeed and give the
  // same picture as with a buffer.
  host::MemFailAt(1);
  WinClose(b);
  EXPECT_EQ(Windows().error, kWinOk);
  EXPECT_EQ(Snapshot(), withA);
}

TEST_F(WindowsTest, SelectingACoveredWindowBringsItsInteriorToTheFront) {
  const uint8_t a = OpenFramed(10, 5, 20, 5, "window a");
  ScrSetCursor(7, 1, kScrRelative);
  // Taken while a is still uncovered, as the reference for bringing it back.
  const std::string interiorA = Chars(10, 5, 20) + Chars(10, 6, 20);
  const uint8_t b = OpenFramed(15, 6, 30, 8, "window b");
  // Relative row 5 is screen row 11, just under a's bottom frame at row 10, so this line stays
  // visible when a comes to the front.
  ScrWriteText("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 0, 5, 30, 0x1E, kScrCut);

  EXPECT_EQ(WinSelect(a), a);
  EXPECT_EQ(Windows().error, kWinOk);
  EXPECT_EQ(Windows().current->handle, a);
  EXPECT_EQ(Chars(10, 5, 20) + Chars(10, 6, 20), interiorA);
  EXPECT_EQ(CharAt(9, 4), kTopLeftDouble);
  EXPECT_EQ(CharAt(30, 10), kBottomRightDouble);
  EXPECT_EQ(CharAt(45, 14), kBottomRightSingle);       // b's frame, still visible
  EXPECT_EQ(Chars(15, 11, 30), std::string(30, 'b'));  // below a, b shows
  ExpectDrawingArea(10, 5, 20, 5);
  EXPECT_EQ(ScrGetCursor(kScrRelative), 0x0107);

  const std::vector<uint16_t> before = Snapshot();
  // Selecting the window that is already current must leave the screen as it is, and an unknown
  // handle leaves the selection alone.
  EXPECT_EQ(WinSelect(a), a);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(WinSelect(77), a);
  EXPECT_EQ(Windows().error, kWinUnknownHandle);

  EXPECT_EQ(WinSelect(b), b);
  EXPECT_EQ(Chars(15, 11, 30), std::string(30, 'b'));
  EXPECT_EQ(CharAt(14, 5), kTopLeftDouble);
  EXPECT_EQ(CharAt(9, 4), kTopLeftSingle);
}

TEST_F(WindowsTest, FrameOfACoveredWindowIsDrawnBelowTheWindowsAbove) {
  // Opened without a frame, so that the frame is first drawn once b lies on top.
  const uint8_t a = WinOpen(10, 5, 20, 5, 0x1A);
  const uint8_t b = OpenFramed(25, 7, 20, 5, "window b");
  const std::vector<uint16_t> before = Snapshot();

  WinSetFrame(a, 0x1B, 0x1E, "Title", "Footer that is much too long for the frame");
  EXPECT_EQ(Windows().error, kWinOk);
  EXPECT_EQ(Windows().current->handle, b);
  EXPECT_EQ(CharAt(9, 4), kTopLeftSingle);
  EXPECT_EQ(AttrAt(9, 4), 0x1B);
  EXPECT_EQ(Chars(16, 4, 7), "\xC4Title\xC4");  // centred: 10 + (20 − 5) / 2
  EXPECT_EQ(AttrAt(17, 4), 0x1E);
  // The footer is limited to a's 20 columns, 10 to 29, and b's frame begins at column 24. That
  // leaves 14 characters in view, from column 10 to 23.
  EXPECT_EQ(Chars(9, 10, 15),
            "\xC0"
            "Footer that is");  // cut to the width, then covered by b
  EXPECT_EQ(Chars(9, 6, 15), "\xB3" + std::string(14, ' '));
  for (int row = 0; row < 25; ++row) {  // b, its frame and window 0 are untouched
    for (int column = 0; column < 80; ++column) {
      // Both boxes include the frames: a covers columns 9 to 30 and rows 4 to 10, b columns 24 to
      // 45 and rows 6 to 12.
      const bool inA = row >= 4 && row <= 10 && column >= 9 && column <= 30;
      const bool inB = row >= 6 && row <= 12 && column >= 24 && column <= 45;
      if (inB || !inA) {
        EXPECT_EQ(host::Video().At(row, column), before[row * 80 + column]) << row << "," << column;
      }
    }
  }
  // Drawing a's frame must not leave output directed at a.
  ExpectDrawingArea(25, 7, 20, 5);

  WinSetFrame(99, 0x1B, 0x1E, nullptr, nullptr);
  EXPECT_EQ(Windows().error, kWinUnknownHandle);
}

// A window opened wholly inside the current one (a control's own window in
// a dialog) stays in view when the outer one comes to the front, its frame
// drawn as covered; one that reaches beyond the outer interior is covered.
TEST_F(WindowsTest, AWindowOpenedInsideAnotherStaysInViewWhenThatComesToTheFront) {
  const struct {
    const char* name;
    uint8_t column;
    uint8_t width;
    std::string shown;
  } cases[] = {
      {"wholly inside", 14, 20, "inner"},
      {"over the edge", 40, 20, "     "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t outer = OpenFramed(10, 5, 40, 10, "outer");
    const uint8_t inner = OpenFramed(c.column, 8, c.width, 3, "inner");
    WinSelect(outer);
    EXPECT_EQ(Windows().current->handle, outer);
    ExpectDrawingArea(10, 5, 40, 10);
    EXPECT_EQ(Chars(c.column, 8, 5), c.shown);
    EXPECT_EQ(Chars(10, 5, 5), "outer");
    // Text hidden by the outer window was kept, so both cases show it again here.
    WinSelect(inner);
    EXPECT_EQ(Chars(c.column, 8, 5), "inner");
    EXPECT_EQ(CharAt(c.column - 1, 7), kTopLeftDouble);
    // Clears the stack, as the next case would otherwise open its windows on top of these.
    WinCloseAll();
  }
}

// The terminal shrinks from 40 to 24 rows under a dialog holding a window
// of its own: at the next wait for a key the screen takes the new size, the
// dialog moves up into view with the window inside it, and a window larger
// than the screen keeps its place, cut at the edge.
TEST_F(WindowsTest, ASmallerTerminalBringsTheWindowsIntoViewAtTheNextWait) {
  backend_.Resize(40, 80);
  // The 40-row size has to be taken over before the screen and window layers are set up again,
  // because they start from the current screen size.
  host::BiosKeyWaiting();
  host::BiosTakeScreenSize();
  ASSERT_TRUE(ScrInit());
  ASSERT_TRUE(WinInit());
  InputInit();
  const uint8_t main = WinOpen(0, 1, 80, 39, 0x1A);
  ScrWriteText("main", 0, 0, 80, 0x1E, kScrCut);
  const uint8_t outer = OpenFramed(10, 30, 40, 6, "outer");
  OpenFramed(12, 32, 20, 2, "inner");
  WinSelect(outer);
  // Queued before the key, so the new size is pending when ReadKey waits. The low byte of 0x2D78
  // is the 'x' that comes back.
  backend_.Resize(24, 80);
  backend_.Key(0x2D78);
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_EQ(Screen().rows, 24);
  // The last row is now 23 and holds the bottom frame, so the six interior rows are 17 to 22. The
  // dialog moved up by 13, and the inner window went with it from 32 to 19.
  EXPECT_EQ(Chars(10, 17, 5), "outer");
  EXPECT_EQ(Chars(12, 19, 5), "inner");
  EXPECT_EQ(Chars(0, 1, 4), "main");
  ExpectDrawingArea(10, 17, 40, 6);
  WinSelect(main);
  // The large window still starts at row 1 but is cut from 39 rows to the 23 that remain.
  ExpectDrawingArea(0, 1, 80, 23);
}

TEST_F(WindowsTest, CloseAllShowsTheStartScreen) {
  const std::vector<uint16_t> start = Snapshot();
  OpenFramed(10, 5, 20, 5, "window a");
  OpenFramed(15, 7, 30, 8, "window b");
  EXPECT_EQ(WinCloseAll(), 0);
  EXPECT_EQ(Snapshot(), start);
  EXPECT_EQ(Windows().bottom, Windows().current);
  EXPECT_EQ(Windows().bottom->next, nullptr);
  EXPECT_EQ(Windows().used.count(), 1u);
  ExpectDrawingArea(0, 0, 80, 25);
}

// While window 0 is in front, the screen may be changed by direct output. Selecting another window
// must then save that changed picture, not bring back the one from the start.
TEST_F(WindowsTest, WindowZeroKeepsWhatAChildProgramLeft) {
  const uint8_t main = OpenFramed(1, 1, 78, 22, "main screen");
  WinSelect(0);  // the hand-over to a child program
  // Row 24 lies below the main window's frame, which ends at row 23.
  ScrFillChar('c', 0, 24, 80, 0x07, kScrAbsolute);
  const std::vector<uint16_t> childScreen = Snapshot();
  WinSelect(main);
  EXPECT_EQ(Chars(1, 1, 11), "main screen");
  WinClose(main);
  WinCloseAll();
  EXPECT_EQ(Snapshot(), childScreen);
}

}  // namespace
}  // namespace ui
