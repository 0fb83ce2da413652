// The renderer's output replayed into a reference terminal must show the
// video memory cell by cell, colours and cursor included, frame after frame,
// and stay small for the edits an editor makes most.
#include "host/terminal/screen_renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "host/code_points.h"
#include "host/cp437.h"
#include "tests/host/reference_terminal.h"

namespace host {
namespace {

enum class Scheme { Colour, LinuxConsole };

TerminalCaps CapsFor(Scheme scheme) {
  TerminalCaps caps;
  caps.linuxConsole = scheme == Scheme::LinuxConsole;
  return caps;
}

TerminalCell ExpectedColourCell(uint16_t cell, Scheme scheme) {
  return ColourCellOf(cell, scheme == Scheme::LinuxConsole);
}

// Compares the part of the video memory that fits on the terminal.
template <typename Expect>
::testing::AssertionResult Shows(const ReferenceTerminal& terminal, const VideoState& video,
                                 int rows, int columns, Expect expect) {
  for (int row = 0; row < std::min(rows, video.rows); ++row) {
    for (int column = 0; column < std::min(columns, video.columns); ++column) {
      const TerminalCell want = expect(video.At(row, column));
      const TerminalCell have = terminal.At(row, column);
      if (!SameCell(want, have)) {
        return ::testing::AssertionFailure() << "cell " << row << "," << column << ": want "
                                             << Describe(want) << ", have " << Describe(have);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsInColour(const ReferenceTerminal& terminal, const VideoState& video,
                                         Scheme scheme = Scheme::Colour) {
  // Passes the video size as the terminal size, so the terminal must be at least that large; the
  // test with a smaller one calls Shows itself.
  return Shows(terminal, video, video.rows, video.columns,
               [scheme](uint16_t cell) { return ExpectedColourCell(cell, scheme); });
}

// An editor-like screen: menu bar, a framed window of text, status line.
VideoState EditorScreen() {
  // The screen is a fixed function of row and column. In the window the letters start one further
  // in each row and the line lengths vary, so neighbouring rows never match and a row in the wrong
  // place is noticed. Row 12 has 10 + 84 % 50 = 44 as its limit, hence text in columns 1 to 43.
  VideoState video;
  video.Resize(25, 80);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      uint16_t cell = MakeCell(' ', 0x1A);
      if (row == 0 || row == 24) {
        cell = MakeCell(static_cast<uint8_t>('A' + column % 26), 0x2E);
      } else if (column == 0 || column == 79) {
        cell = MakeCell(0xBA, 0x1A);
      } else if (column < 10 + (row * 7) % 50) {
        cell = MakeCell(static_cast<uint8_t>('a' + (row + column) % 26), 0x1A);
      }
      video.cells[row * 80 + column] = cell;
    }
  }
  video.cursorRow = 5;
  video.cursorColumn = 12;
  return video;
}

// Moves video rows top..bottom by `distance` (up when positive) as the
// screen layer's rectangle move does, and writes new text into the rows
// that came free; only columns left..right move (-1: the last column).
void ScrollRows(VideoState& video, int top, int bottom, int distance, int salt, int left = 0,
                int right = -1) {
  if (right < 0) right = video.columns - 1;
  const auto rowAt = [&](int row) { return video.cells.begin() + row * video.columns; };
  const int height = bottom + 1 - top;
  // Rows are copied starting at the end they move towards, so each source is read before it is
  // overwritten. Rows 1 to 23 up by 1 take 22 steps, 2 to 1 first and 23 to 22 last; down by 5
  // they take 18 steps, 18 to 23 first and 1 to 6 last. The distance must be smaller than the
  // height for any row to survive.
  for (int step = 0; step < height - std::abs(distance); ++step) {
    const int to = distance > 0 ? top + step : bottom - step;
    const int from = to + distance;
    std::copy(rowAt(from) + left, rowAt(from) + right + 1, rowAt(to) + left);
  }
  const int freeTop = distance > 0 ? bottom + 1 - distance : top;
  for (int row = freeTop; row < freeTop + std::abs(distance); ++row) {
    for (int column = left; column <= right; ++column) {
      // Column 0 comes out blank, so a full-width scroll leaves the freed rows without the left
      // frame. The salt changes the text and its length, so that repeated scrolls bring in
      // different rows.
      const bool text = column > 0 && column < 50 + salt % 20;
      video.cells[row * video.columns + column] =
          MakeCell(text ? static_cast<uint8_t>('0' + (column + row + salt) % 40) : ' ', 0x1A);
    }
  }
}

// Ties one renderer to one terminal for the length of a test. Both carry the screen over from
// frame to frame, so frames must go through Show; bytes rendered or fed on the side put the two
// out of step, which one test does on purpose before it calls Invalidate.
struct Renderer {
  // Of the capabilities only backColourErase reaches the terminal, so that it erases the way the
  // renderer was told it does.
  explicit Renderer(TerminalCaps caps = {}, int rows = 25, int columns = 80)
      : renderer(caps),
        terminal(rows, columns, caps.backColourErase),
        rows(rows),
        columns(columns) {}
  // Renders a frame into the terminal and returns the bytes it took.
  std::string Show(const VideoState& video) {
    std::string out;
    renderer.Render(video, rows, columns, out);
    terminal.Feed(out);
    return out;
  }
  ScreenRenderer renderer;
  ReferenceTerminal terminal;
  int rows;
  int columns;
};

std::string NameOf(Scheme scheme) {
  return scheme == Scheme::Colour ? "Colour" : "LinuxConsole";
}

class EverySchemeTest : public ::testing::TestWithParam<Scheme> {};
INSTANTIATE_TEST_SUITE_P(Schemes, EverySchemeTest,
                         ::testing::Values(Scheme::Colour, Scheme::LinuxConsole),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(EverySchemeTest, FullPaintShowsEveryCharacterInEveryAttribute) {
  VideoState video;
  video.Resize(25, 80);
  // From one block of 256 cells to the next, i / 256 moves the pairing by one: character 0 has
  // attribute 0 in cell 0 and attribute 1 in cell 256 (768 + 1, cut to eight bits). Characters
  // thus meet several attributes within the 2000 cells.
  for (int i = 0; i < 25 * 80; ++i) {
    // i × 3 runs through all attributes in the first 256 cells.
    video.cells[i] = MakeCell(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3 + i / 256));
  }
  Renderer r(CapsFor(GetParam()));
  r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video, GetParam()));
  EXPECT_EQ(r.terminal.LinesScrolledOff(), 0);
}

// The ways of erasing and shifting cells, each on and off: the random
// frames must come out the same on a terminal with and without bce.
struct Erasing {
  Scheme scheme;
  bool backColourErase;
  bool eraseCharacters;
  bool insertDeleteCharacters;
  // From here on the fields have defaults, so a case may stop after insertDeleteCharacters and
  // then has line insertion and deferred wrap but no margins.
  bool insertDeleteLines = true;
  bool deferredWrap = true;
  bool leftRightMargins = false;
};

class EveryWayOfErasingTest : public ::testing::TestWithParam<Erasing> {};
INSTANTIATE_TEST_SUITE_P(
    Ways, EveryWayOfErasingTest,
    ::testing::Values(Erasing{Scheme::Colour, true, true, true},
                      Erasing{Scheme::Colour, false, true, true},
                      Erasing{Scheme::Colour, true, false, false},
                      Erasing{Scheme::Colour, false, false, false},
                      Erasing{Scheme::Colour, true, false, true},
                      Erasing{Scheme::Colour, true, true, true, false, false},
                      Erasing{Scheme::Colour, false, true, false, true, false},
                      Erasing{Scheme::Colour, true, true, true, true, true, true},
                      Erasing{Scheme::Colour, false, true, false, false, false, true},
                      Erasing{Scheme::LinuxConsole, true, true, true},
                      Erasing{Scheme::LinuxConsole, false, true, false},
                      Erasing{Scheme::LinuxConsole, true, true, true, false, false}),
    [](const auto& info) {
      // The last three flags add to the name only where they differ from their defaults: {Colour,
      // false, true, false, true, false} becomes ColourNoBceEchNoIchDchNoXenl. GoogleTest refuses
      // two cases with the same name, so a new flag needs its part here.
      const Erasing& e = info.param;
      return NameOf(e.scheme) + (e.backColourErase ? "Bce" : "NoBce") +
             (e.eraseCharacters ? "Ech" : "NoEch") +
             (e.insertDeleteCharacters ? "IchDch" : "NoIchDch") +
             (e.insertDeleteLines ? "" : "NoIlDl") + (e.deferredWrap ? "" : "NoXenl") +
             (e.leftRightMargins ? "Margins" : "");
    });

TEST_P(EveryWayOfErasingTest, RandomEditsAndScrollsStayInStepFrameAfterFrame) {
  const Erasing erasing = GetParam();
  TerminalCaps caps = CapsFor(erasing.scheme);
  caps.backColourErase = erasing.backColourErase;
  caps.eraseCharacters = erasing.eraseCharacters;
  caps.insertDeleteCharacters = erasing.insertDeleteCharacters;
  caps.insertDeleteLines = erasing.insertDeleteLines;
  caps.deferredWrap = erasing.deferredWrap;
  caps.leftRightMargins = erasing.leftRightMargins;
  // The seed is fixed, so a failing frame comes back on the next run. The results of
  // uniform_int_distribution may differ between standard libraries, though, and a draw added
  // anywhere changes those that follow.
  std::mt19937 random(2024);
  const auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  constexpr std::array<uint8_t, 8> kAttributes = {0x1A, 0x1E, 0x2E, 0x2F, 0x1B, 0x07, 0x70, 0xCF};
  constexpr std::array<uint16_t, 4> kShapes = {0x0607, 0x0007, 0x1F00, 0x0B0C};
  VideoState video = EditorScreen();
  Renderer r(caps);
  // The renderer and the terminal live through all the frames, so each frame tests the renderer's
  // record of the one before along with its output.
  for (int frame = 0; frame < 400; ++frame) {
    // Kinds 0 to 2 bring one to three scrolls, kind 9 brings 400 edits that touch a large part of
    // the screen, and kinds 3 to 8 bring neither. Scrolls in one frame may overlap, so a row can
    // move more than once.
    const int kind = uniform(0, 9);
    for (int scroll = 0; scroll < (kind < 3 ? kind + 1 : 0); ++scroll) {
      const int top = uniform(0, 22);
      // bottom lies at least one row below top, and the distance is at most bottom - top, so one
      // row or more survives the move.
      const int bottom = uniform(top + 1, 24);
      const int distance = uniform(1, bottom - top) * (uniform(0, 1) ? 1 : -1);
      // With margins a scroll bar or a frame beside the text may stay.
      int left = 0;
      int right = 79;
      if (erasing.leftRightMargins) {
        left = uniform(0, 2) == 0 ? 1 : 0;
        right = uniform(0, 2) == 0 ? 79 : 78 - uniform(0, 1);
      }
      ScrollRows(video, top, bottom, distance, frame, left, right);
    }
    const int edits = kind == 9 ? 400 : uniform(0, 12);
    for (int edit = 0; edit < edits; ++edit) {
      const int start = uniform(0, 25 * 80 - 1);
      const int run = std::min(uniform(1, 6), 25 * 80 - start);
      const uint8_t attribute = kAttributes[uniform(0, 7)];
      for (int i = start; i < start + run; ++i) {
        video.cells[i] = MakeCell(static_cast<uint8_t>(uniform(0, 255)), attribute);
      }
    }
    // Blanks to the end of a row or in a run, in one attribute.
    for (int blanks = uniform(0, 2); blanks > 0; --blanks) {
      const int row = uniform(0, 24);
      const int from = uniform(0, 79);
      const int to = uniform(0, 1) ? 80 : uniform(from, 80);
      const uint8_t attribute = kAttributes[uniform(0, 7)];
      for (int column = from; column < to; ++column) {
        video.cells[row * 80 + column] = MakeCell(uniform(0, 9) ? ' ' : 0, attribute);
      }
    }
    // Characters typed or deleted: part of a row shifts by a few cells.
    for (int shifts = uniform(0, 3); shifts > 0; --shifts) {
      const int row = uniform(0, 24);
      const int at = uniform(0, 75);
      // at is at most 75, so end lies 4 or more cells further on, and count stays below the width:
      // with at 75 and end 79 it is at most 3. At least one cell is therefore really shifted.
      const int end = uniform(0, 1) ? 80 : uniform(at + 4, 80);
      const int count = uniform(1, std::min(4, end - at - 1));
      uint16_t* cells = &video.cells[row * 80];
      if (uniform(0, 1)) {
        // The copy runs backwards because the cells move right over their own source; the deletion
        // below moves them left and copies forwards.
        std::copy_backward(cells + at, cells + end - count, cells + end);
        for (int column = at; column < at + count; ++column) {
          cells[column] = MakeCell(static_cast<uint8_t>('a' + column % 26), 0x1A);
        }
      } else {
        std::copy(cells + at + count, cells + end, cells + at);
        std::fill(cells + end - count, cells + end, MakeCell(' ', 0x1A));
      }
    }
    video.cursorRow = static_cast<uint8_t>(uniform(0, 24));
    video.cursorColumn = static_cast<uint8_t>(uniform(0, 79));
    video.cursorShape = kShapes[uniform(0, 3)];
    r.Show(video);
    // ASSERT ends the test here, as later frames build on this one and would mostly repeat its
    // failure.
    ASSERT_TRUE(ShowsInColour(r.terminal, video, erasing.scheme)) << "frame " << frame;
    // Of the four shapes only 0x1F00 hides the cursor. Its position is compared only while it is
    // visible, so a hidden cursor may be left anywhere.
    ASSERT_EQ(r.terminal.CursorVisible(), video.cursorShape != 0x1F00) << "frame " << frame;
    if (r.terminal.CursorVisible()) {
      ASSERT_EQ(r.terminal.CursorRow(), video.cursorRow) << "frame " << frame;
      ASSERT_EQ(r.terminal.CursorColumn(), video.cursorColumn) << "frame " << frame;
    }
  }
}

struct RowScroll {
  int top;
  int bottom;
  int distance;
};

class RowScrollTest : public ::testing::TestWithParam<std::tuple<RowScroll, Scheme>> {};
INSTANTIATE_TEST_SUITE_P(
    Regions, RowScrollTest,
    ::testing::Combine(::testing::Values(RowScroll{1, 23, 1}, RowScroll{1, 23, -1},
                                         RowScroll{1, 23, 5}, RowScroll{1, 23, -5},
                                         RowScroll{0, 24, 1}, RowScroll{0, 24, -2},
                                         RowScroll{3, 10, 2}, RowScroll{12, 22, -3},
                                         RowScroll{2, 24, 1}, RowScroll{2, 24, -3}),
                       ::testing::Values(Scheme::Colour, Scheme::LinuxConsole)),
    [](const auto& info) {
      // GoogleTest names cannot hold a minus sign, so the direction is spelled out: {1, 23, -5} on
      // the Linux console is Rows1To23Down5LinuxConsole.
      const RowScroll& scroll = std::get<0>(info.param);
      return "Rows" + std::to_string(scroll.top) + "To" + std::to_string(scroll.bottom) +
             (scroll.distance > 0 ? "Up" : "Down") + std::to_string(std::abs(scroll.distance)) +
             NameOf(std::get<1>(info.param));
    });

TEST_P(RowScrollTest, MovedRowsAreScrolledNotRepainted) {
  const auto [scroll, scheme] = GetParam();
  VideoState video = EditorScreen();
  Renderer r(CapsFor(scheme));
  // The first frame is a full paint and its bytes are not counted; the budget below is for the
  // change alone. A scroll by 1 may take 190 bytes and one by 5 may take 550, against 1840 cells
  // in rows 1 to 23.
  r.Show(video);
  ScrollRows(video, scroll.top, scroll.bottom, scroll.distance, 7);
  const std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video, scheme));
  // The rows that came free are painted in full; the rest costs the scroll.
  EXPECT_LE(bytes.size(), 100u + 90u * std::abs(scroll.distance)) << bytes.size();
}

TEST(ScreenRendererTest, OneRowScrollOfTheEditorCostsLittle) {
  VideoState video = EditorScreen();
  Renderer r;
  r.Show(video);
  ScrollRows(video, 1, 23, 1, 0);
  // The scroll bar thumb in the right frame moves along: those rows no
  // longer match exactly but still scroll.
  video.cells[6 * 80 + 79] = MakeCell(0xB2, 0x1A);
  video.cells[7 * 80 + 79] = MakeCell(0xB2, 0x1A);
  const std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  // The row that came free is erased by the scroll in its colour: only
  // its text, frame and the two thumb cells are painted.
  EXPECT_LE(bytes.size(), 110u) << bytes;
}

// A window whose scroll bar (arrows at its ends, a thumb between) stays
// while the text beside it scrolls, as in the editor's text window.
TEST(ScreenRendererTest, ScrollBarStaysInPlaceWhereTheTerminalHasMargins) {
  struct Case {
    const char* name;
    bool margins;
    int left;          // the first column of the window's text
    size_t mostBytes;  // for each scroll of a row
  };
  const Case cases[] = {
      // The new last row's bar cell is written first, straight down from the
      // cell above it, and its text after a carriage return.
      {"no margins: the bar's cells are painted anew", false, 0, 117},
      {"a bar at the right margin", true, 0, 105},
      {"between a frame and a bar", true, 1, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalCaps caps;
    caps.leftRightMargins = c.margins;
    VideoState video = EditorScreen();
    for (int row = 1; row <= 23; ++row) {
      const uint8_t bar = row == 1 ? 0x1E : row == 23 ? 0x1F : row == 5 ? 0xB2 : 0xB1;
      video.cells[row * 80 + 79] = MakeCell(bar, 0x1A);
    }
    Renderer r(caps);
    r.Show(video);
    for (int scroll = 0; scroll < 3; ++scroll) {
      // Only columns up to 78 move. The bar in column 79 keeps its place, while a scroll of whole
      // rows on the terminal would carry it along.
      ScrollRows(video, 1, 23, 1, scroll, c.left, 78);
      // Every other row the thumb moves down.
      if (scroll == 1) {
        video.cells[5 * 80 + 79] = MakeCell(0xB1, 0x1A);
        video.cells[6 * 80 + 79] = MakeCell(0xB2, 0x1A);
      }
      const std::string bytes = r.Show(video);
      ASSERT_TRUE(ShowsInColour(r.terminal, video)) << "scroll " << scroll;
      // ESC [?69h switches left and right margins on. It is expected with the first scroll of a
      // terminal that has margins and with no later one, so the mode has to stay on between
      // frames.
      EXPECT_EQ(bytes.find("\x1b[?69h") != std::string::npos, c.margins && scroll == 0) << bytes;
      EXPECT_LE(bytes.size(), c.mostBytes) << bytes;
    }
    // A frame painted after the scrolls writes across the margin column.
    std::fill(video.cells.begin() + 10 * 80, video.cells.begin() + 11 * 80, MakeCell('x', 0x1A));
    r.Show(video);
    EXPECT_TRUE(ShowsInColour(r.terminal, video));
  }
}

// Numbered lines differ from their neighbours in a digit or two, so a
// region that leaves the window's first or last row in place scores about
// as well as the whole window; the one that reaches the last row needs no
// region set and wins. The rows it leaves above are patched on the way down.
TEST(ScreenRendererTest, NumberedLinesScrollWithoutSettingARegion) {
  VideoState video;
  video.Resize(25, 80);
  const auto writeLine = [&](int row, int line) {
    const std::string text = "line " + std::to_string(10000 + line) + " of a long text";
    for (int column = 0; column < 79; ++column) {
      const char c = column < static_cast<int>(text.size()) ? text[column] : ' ';
      video.cells[row * 80 + column] = MakeCell(static_cast<uint8_t>(c), 0x1A);
    }
  };
  for (int row = 0; row < 25; ++row) writeLine(row, row);
  for (int row = 2; row < 25; ++row) {
    const uint8_t bar = row == 2 ? 0x1E : row == 24 ? 0x1F : row == 9 ? 0xB2 : 0xB1;
    video.cells[row * 80 + 79] = MakeCell(bar, 0x1A);
  }
  Renderer r;
  r.Show(video);
  // Rows 2 to 24 each take the line that follows their own, which amounts to a scroll by one,
  // while rows 0 and 1 and the bar in column 79 stay.
  for (int row = 2; row < 25; ++row) writeLine(row, row + 1);
  const std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  // ESC [r without numbers sets the scroll region back to the whole screen, so its absence shows
  // that no region had to be undone.
  EXPECT_EQ(bytes.find("\x1b[r"), std::string::npos) << bytes;
  EXPECT_LE(bytes.size(), 72u) << bytes;
}

TEST(ScreenRendererTest, TwoWindowsScrollingInOneFrameAreTwoScrolls) {
  VideoState video = EditorScreen();
  Renderer r;
  r.Show(video);
  ScrollRows(video, 1, 11, 1, 0);
  ScrollRows(video, 13, 23, -2, 1);
  const std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  EXPECT_LE(bytes.size(), 400u);
}

TEST(ScreenRendererTest, TypedCharacterCostsLittle) {
  VideoState video = EditorScreen();
  Renderer r;
  r.Show(video);
  // EditorScreen leaves the cursor at row 5, column 12, so the character lands under it and the
  // cursor ends one to the right, as in typing.
  video.cells[5 * 80 + 12] = MakeCell('x', 0x1A);
  video.cursorColumn = 13;
  const std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  EXPECT_EQ(r.terminal.CursorColumn(), 13);
  EXPECT_LE(bytes.size(), 32u);
}

TEST(ScreenRendererTest, TypedAndDeletedCharactersMidLineShiftTheRest) {
  VideoState video = EditorScreen();
  Renderer r;
  r.Show(video);
  // Row 12 holds text up to column 43, the frame at 0 and 79.
  uint16_t* row = &video.cells[12 * 80];
  // Columns 20 to 77 move to 21 to 78. Column 78 was blank, so no text is lost, and the frame in
  // column 79 stays. An insert on the terminal shifts the whole rest of the row, frame included,
  // so the frame has to be put back within the 30 bytes.
  std::copy_backward(row + 20, row + 78, row + 79);
  row[20] = MakeCell('x', 0x1A);
  video.cursorRow = 12;
  video.cursorColumn = 21;
  std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  EXPECT_NE(bytes.find("\x1b[@"), std::string::npos) << bytes;
  EXPECT_LE(bytes.size(), 30u) << bytes;

  std::copy(row + 21, row + 79, row + 20);
  // A terminal's delete pulls the frame into column 78, where the video memory has a blank, so
  // both columns need repair here too.
  row[78] = MakeCell(' ', 0x1A);
  video.cursorColumn = 20;
  bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  EXPECT_NE(bytes.find("\x1b[P"), std::string::npos) << bytes;
  EXPECT_LE(bytes.size(), 30u) << bytes;
}

TEST(ScreenRendererTest, BlanksAreErasedWhereThatIsShorter) {
  VideoState video = EditorScreen();
  Renderer r;
  r.Show(video);
  // A text line emptied up to the frame, and one emptied to the end of the
  // row frame and all, in another colour.
  std::fill(&video.cells[10 * 80 + 1], &video.cells[10 * 80 + 79], MakeCell(' ', 0x1A));
  std::fill(&video.cells[11 * 80 + 1], &video.cells[12 * 80], MakeCell(' ', 0x4F));
  std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  // The changed cells are all blanks, so an X in this frame can only be the end of an
  // erase-characters sequence.
  EXPECT_NE(bytes.find('X'), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\x1b[K"), std::string::npos) << bytes;
  EXPECT_LE(bytes.size(), 48u) << bytes;

  TerminalCaps plain;
  plain.eraseCharacters = false;
  // Without back colour erase ESC [K would leave default-coloured cells where blue and red ones
  // are due, so the blanks have to be written as spaces.
  plain.backColourErase = false;
  Renderer without(plain);
  // The bytes of this first frame are dropped because its menu bar holds a real X, at column 23
  // for one, which would upset the search below.
  without.Show(EditorScreen());
  bytes = without.Show(video);
  EXPECT_TRUE(ShowsInColour(without.terminal, video));
  EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find('X'), std::string::npos) << bytes;
}

TEST(ScreenRendererTest, UnchangedFrameSendsNothingAndInvalidateRepaints) {
  VideoState video = EditorScreen();
  TerminalCaps caps;
  caps.synchronizedOutput = true;
  Renderer r(caps);
  const std::string first = r.Show(video);
  // rfind from position 0 can match only at the start, so the two checks place the whole frame
  // between the begin and end marks of synchronized output.
  EXPECT_EQ(first.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_TRUE(first.ends_with("\x1b[?2026l"));
  EXPECT_EQ(r.Show(video), "");
  // Margins learnt from the terminal change no cell.
  caps.leftRightMargins = true;
  r.renderer.SetCaps(caps);
  EXPECT_EQ(r.Show(video), "");
  for (const bool styles : {false, true}) {
    // A change of cursor styles is answered with a cleared screen (ESC [2J) and a repaint, unlike
    // the change of margins above.
    caps.cursorStyles = styles;
    r.renderer.SetCaps(caps);
    EXPECT_NE(r.Show(video).find("\x1b[2J"), std::string::npos);
  }

  // Goes to the terminal behind the renderer's back: text, colours, a block cursor shape and a
  // hidden cursor. The video memory is unchanged, so without Invalidate the renderer would find
  // nothing to send and the damage would stay.
  r.terminal.Feed("\x1b[H\x1b[31;44mgarbage\x1b[2 q\x1b[?25l");
  r.renderer.Invalidate();
  EXPECT_NE(r.Show(video).find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  EXPECT_TRUE(r.terminal.CursorVisible());
  EXPECT_EQ(r.terminal.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

TEST(ScreenRendererTest, CursorShapesBecomeStylesAndVisibility) {
  struct Case {
    uint16_t shape;
    bool visible;
    int style;
  };
  constexpr Case kCases[] = {
      {0x0607, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {0x0007, true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {0x1F00, false, 0},
      {0x0B0C, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {0x2007, false, 0},
      {0x000D, true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {0x0607, true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
  };
  VideoState video = EditorScreen();
  Renderer r;
  for (const Case& c : kCases) {
    video.cursorShape = c.shape;
    r.Show(video);
    EXPECT_EQ(r.terminal.CursorVisible(), c.visible) << std::hex << c.shape;
    if (c.visible) {
      EXPECT_EQ(r.terminal.CursorShape(), c.style) << std::hex << c.shape;
    }
    EXPECT_EQ(r.Show(video), "") << "nothing to say twice";
  }
}

TEST(ScreenRendererTest, CursorStylesAreLeftAloneWithoutTheCapability) {
  TerminalCaps caps;
  caps.cursorStyles = false;
  Renderer r(caps);
  VideoState video = EditorScreen();
  video.cursorShape = 0x0007;
  // The sequence that sets a style ends in a space and a q. In EditorScreen no q follows a blank,
  // so its text cannot cause a match.
  EXPECT_EQ(r.Show(video).find(" q"), std::string::npos);
}

TEST(ScreenRendererTest, SmallerTerminalGetsWhatFitsAndNeverScrolls) {
  VideoState video = EditorScreen();
  Renderer r({}, 20, 70);
  r.Show(video);
  EXPECT_TRUE(Shows(r.terminal, video, 20, 70,
                    [](uint16_t cell) { return ExpectedColourCell(cell, Scheme::Colour); }));
  ScrollRows(video, 1, 23, 1, 3);
  video.cursorRow = 22;  // below the terminal
  r.Show(video);
  EXPECT_TRUE(Shows(r.terminal, video, 20, 70,
                    [](uint16_t cell) { return ExpectedColourCell(cell, Scheme::Colour); }));
  EXPECT_FALSE(r.terminal.CursorVisible());
  EXPECT_EQ(r.terminal.LinesScrolledOff(), 0);
}

// After the bottom-right cell the line's wrap is pending; a terminal that
// keeps it through a move to another row alone (VPA) would write the next
// cell at the start of a new line, scrolling the screen. Here the bottom
// row goes first (it starts in the pen held), then a cell high up in the
// last column.
TEST(ScreenRendererTest, CellAboveTheBottomRightOneIsReachedWithoutAWrap) {
  VideoState video = EditorScreen();
  Renderer r;
  r.Show(video);
  video.cells[24 * 80 + 79] = MakeCell('z', 0x2E);
  video.cells[3 * 80 + 79] = MakeCell(0xB2, 0x1A);
  r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  EXPECT_EQ(r.terminal.LinesScrolledOff(), 0);
}

TEST(ScreenRendererTest, BottomRightCellDoesNotScrollTheTerminal) {
  for (const bool insertDelete : {true, false}) {
    SCOPED_TRACE(insertDelete);
    TerminalCaps caps;
    caps.insertDeleteCharacters = insertDelete;
    // Without deferred wrap a terminal may wrap as soon as the bottom right cell is written, and
    // so scroll. libvterm itself defers the wrap, so the count of scrolled lines alone would not
    // tell; the search for ESC [?7l (autowrap off) shows which way the renderer took.
    caps.deferredWrap = false;
    VideoState video = EditorScreen();
    video.cells.back() = MakeCell('Z', 0x4F);
    Renderer r(caps);
    r.Show(video);
    video.cells.back() = MakeCell('Y', 0x1E);
    video.cells[79] = MakeCell('T', 0x1E);
    video.cursorShape = 0x1F00;
    const std::string bytes = r.Show(video);
    EXPECT_TRUE(ShowsInColour(r.terminal, video));
    EXPECT_EQ(r.terminal.LinesScrolledOff(), 0);
    // Pushed into place by an insert, or written with autowrap off.
    EXPECT_EQ(bytes.find("\x1b[?7l") == std::string::npos, insertDelete) << bytes;
  }
  // With the deferred wrap it is written as it is: nothing scrolls until a
  // character follows it, and none does.
  VideoState video = EditorScreen();
  Renderer r;
  r.Show(video);
  video.cells.back() = MakeCell('Y', 0x1E);
  const std::string bytes = r.Show(video);
  EXPECT_TRUE(ShowsInColour(r.terminal, video));
  EXPECT_EQ(r.terminal.LinesScrolledOff(), 0);
  EXPECT_EQ(bytes.find("\x1b[@"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[?7l"), std::string::npos) << bytes;
}

TEST(ScreenRendererTest, MonochromeShowsTheAdapterAttributes) {
  struct Case {
    uint8_t attribute;
    bool bold;
    bool underline;
    bool reverse;
    bool blank;
  };
  // Bit 3 gives bold, 0x01 underlines, 0x70 reverses and 0x00 shows nothing. 0x87 has the top bit
  // set, yet it is expected to look like 0x07, without blink.
  constexpr Case kCases[] = {
      {0x07, false, false, false, false}, {0x0F, true, false, false, false},
      {0x70, false, false, true, false},  {0x7F, true, false, true, false},
      {0x01, false, true, false, false},  {0x09, true, true, false, false},
      {0x00, false, false, false, true},  {0x87, false, false, false, false},
  };
  TerminalCaps noColour;
  noColour.colour = false;
  // The same picture must come out in two ways: from video mode 7 on a colour terminal, and from
  // mode 3 on a terminal without colour.
  for (const bool byMode : {false, true}) {
    VideoState video;
    video.Resize(25, 80);
    video.mode = byMode ? 7 : 3;
    for (size_t i = 0; i < std::size(kCases); ++i) {
      video.cells[i * 3] = MakeCell('X', kCases[i].attribute);
    }
    Renderer r(byMode ? TerminalCaps{} : noColour);
    r.Show(video);
    for (size_t i = 0; i < std::size(kCases); ++i) {
      const TerminalCell have = r.terminal.At(0, static_cast<int>(i * 3));
      // Starts with default colours (-1), so a cell that was given any colour fails too.
      TerminalCell want;
      want.glyph = kCases[i].blank ? U' ' : U'X';
      want.bold = kCases[i].bold;
      want.underline = kCases[i].underline;
      want.reverse = kCases[i].reverse;
      EXPECT_TRUE(SameCell(have, want)) << "attribute " << std::hex << int{kCases[i].attribute}
                                        << " mode " << int{video.mode} << ": " << Describe(have);
    }
    // The rest of the screen, 0x07 blanks, is plain default text.
    EXPECT_TRUE(SameCell(r.terminal.At(10, 10), TerminalCell{}));
  }
}

TEST(ScreenRendererTest, GlyphsWithoutUtf8) {
  struct Case {
    uint8_t byte;
    char32_t lineDrawing;  // with xterm's acsc
    char32_t ascii;
  };
  constexpr Case kCases[] = {
      {0xDA, U'┌', '+'}, {0xC9, U'┌', '+'}, {0xC4, U'─', '-'}, {0xCD, U'─', '='},
      {0xBA, U'│', '|'}, {0xD9, U'┘', '+'}, {0xC5, U'┼', '+'}, {0xB1, U'▒', ':'},
      {0xF8, U'°', 'o'}, {0xDB, '#', '#'},  {0x1E, '^', '^'},  {0x82, 'e', 'e'},
      {0x00, ' ', ' '},  {'A', 'A', 'A'},   {0x7F, '^', '^'},  {0x9C, U'£', 'L'},
      // the German letters: ä ö ü ß Ä Ö Ü
      {0x84, 'a', 'a'},  {0x94, 'o', 'o'},  {0x81, 'u', 'u'},  {0xE1, 's', 's'},
      {0x8E, 'A', 'A'},  {0x99, 'O', 'O'},  {0x9A, 'U', 'U'},
  };
  for (const auto glyphs : {TerminalCaps::Glyphs::LineDrawing, TerminalCaps::Glyphs::Ascii}) {
    TerminalCaps caps;
    caps.glyphs = glyphs;
    caps.acsChars = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    VideoState video;
    video.Resize(25, 80);
    for (size_t i = 0; i < std::size(kCases); ++i) {
      video.cells[i * 2] = MakeCell(kCases[i].byte, 0x07);
    }
    Renderer r(caps);
    r.Show(video);
    for (size_t i = 0; i < std::size(kCases); ++i) {
      const char32_t want =
          glyphs == TerminalCaps::Glyphs::Ascii ? kCases[i].ascii : kCases[i].lineDrawing;
      EXPECT_EQ(r.terminal.At(0, static_cast<int>(i * 2)).glyph, want)
          << std::hex << int{kCases[i].byte};
    }
    // The frame leaves the terminal in its plain character set.
    r.terminal.Feed("\x1b[25;1Hq");
    EXPECT_EQ(r.terminal.At(24, 0).glyph, U'q');
  }
}

// The scroll bar's track (0xB1) and thumb (0xB2) look apart whatever the
// terminal can show, or the position in the text cannot be seen.
TEST(ScreenRendererTest, ScrollBarThumbDiffersFromItsTrack) {
  struct Case {
    TerminalCaps::Glyphs glyphs;
    const char* acsChars;
  };
  constexpr Case kCases[] = {
      {TerminalCaps::Glyphs::Utf8, ""},
      {TerminalCaps::Glyphs::Ascii, ""},
      // vt100 and xterm: no block
      {TerminalCaps::Glyphs::LineDrawing, "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
      // the Linux console: a block
      {TerminalCaps::Glyphs::LineDrawing,
       "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
  };
  for (const Case& c : kCases) {
    TerminalCaps caps;
    caps.glyphs = c.glyphs;
    caps.acsChars = c.acsChars;
    VideoState video;
    video.Resize(25, 80);
    video.cells[0] = MakeCell(0xB1, 0x1A);
    video.cells[1] = MakeCell(0xB2, 0x1A);
    video.cells[2] = MakeCell(0xB1, 0x1A);
    Renderer r(caps);
    r.Show(video);
    const char32_t track = r.terminal.At(0, 0).glyph;
    EXPECT_NE(track, r.terminal.At(0, 1).glyph) << "acsc " << c.acsChars;
    EXPECT_EQ(track, r.terminal.At(0, 2).glyph) << "acsc " << c.acsChars;
    EXPECT_NE(track, U' ') << "acsc " << c.acsChars;
  }
}

TEST(ScreenRendererTest, LineDrawingFallsBackToAsciiForLettersTheTerminalLacks) {
  TerminalCaps caps;
  caps.glyphs = TerminalCaps::Glyphs::LineDrawing;
  // Offers only q (horizontal line) and x (vertical line); the corner 0xDA needs l and so falls
  // back to '+'.
  caps.acsChars = "qqxx";
  VideoState video;
  video.Resize(25, 80);
  video.cells[0] = MakeCell(0xDA, 0x07);
  video.cells[1] = MakeCell(0xC4, 0x07);
  Renderer r(caps);
  r.Show(video);
  EXPECT_EQ(r.terminal.At(0, 0).glyph, U'+');
  EXPECT_EQ(r.terminal.At(0, 1).glyph, U'─');
}

TEST(ScreenRendererTest, NoControlBytesReachTheTerminalInAnyGlyphSet) {
  VideoState video;
  video.Resize(25, 80);
  for (int i = 0; i < 256; ++i) video.cells[i] = MakeCell(static_cast<uint8_t>(i), 0x07);
  for (const auto glyphs : {TerminalCaps::Glyphs::Utf8, TerminalCaps::Glyphs::LineDrawing,
                            TerminalCaps::Glyphs::Ascii}) {
    TerminalCaps caps;
    caps.glyphs = glyphs;
    caps.acsChars = "``aaffggjjkkllmmnnqqttuuvvwwxx";
    // Renders without a terminal, since the test looks at the raw bytes and not at their effect.
    ScreenRenderer renderer(caps);
    std::string out;
    renderer.Render(video, 25, 80, out);
    for (const char c : out) {
      // Made unsigned because UTF-8 bytes from 0x80 up are negative where char is signed, and
      // would then fail the comparison with 0x20.
      const auto byte = static_cast<unsigned char>(c);
      // Shift Out and Shift In (0x0E and 0x0F) are not on the list, so character sets have to be
      // switched by escape sequences.
      EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == 0x1B || byte == '\r' || byte == '\n' ||
                  byte == '\b')
          << "byte " << int{byte};
    }
  }
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// A character the code page lacks stands in the plane beside its stand-in
// cell: the terminal shows it where it is UTF-8 and the character takes one
// cell, the stand-in ■ elsewhere; a cell written over since shows itself.
TEST(ScreenRendererTest, ExtendedCharactersShowWhereTheTerminalCan) {
  struct Case {
    const char* name;
    char32_t character;
    TerminalCaps::Glyphs glyphs;
    bool overwritten;
    char32_t shown;
  };
  const Case cases[] = {
      {"the euro sign", U'\u20AC', TerminalCaps::Glyphs::Utf8, false, U'\u20AC'},
      {"a check mark", U'\u2713', TerminalCaps::Glyphs::Utf8, false, U'\u2713'},
      {"a wide character", U'\u4E2D', TerminalCaps::Glyphs::Utf8, false, U'\u25A0'},
      {"a combining accent", U'\u0301', TerminalCaps::Glyphs::Utf8, false, U'\u25A0'},
      {"no UTF-8", U'\u20AC', TerminalCaps::Glyphs::Ascii, false, U'#'},
      {"written over", U'\u20AC', TerminalCaps::Glyphs::Utf8, true, U'x'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalCaps caps;
    caps.glyphs = c.glyphs;
    Renderer r(caps);
    VideoState video = EditorScreen();
    r.Show(video);
    const size_t index = 5 * 80 + 12;
    video.cells[index] = MakeCell(kExtendedStandIn, 0x1A);
    video.extended[index] = uint32_t{ExtendedCharOf(c.character)} << 16 | video.cells[index];
    if (c.overwritten) video.cells[index] = MakeCell('x', 0x1A);
    r.Show(video);
    EXPECT_EQ(r.terminal.At(5, 12).glyph, c.shown);
    EXPECT_EQ(r.terminal.At(5, 13).glyph, Cp437ToUnicode(CellChar(video.cells[index + 1])));
  }
  // A terminal that loses UTF-8 gets the stand-in from then on.
  Renderer r;
  VideoState video = EditorScreen();
  video.cells[0] = MakeCell(kExtendedStandIn, 0x1A);
  video.extended[0] = uint32_t{ExtendedCharOf(U'\u20AC')} << 16 | video.cells[0];
  r.Show(video);
  EXPECT_EQ(r.terminal.At(0, 0).glyph, U'\u20AC');
  TerminalCaps ascii;
  ascii.glyphs = TerminalCaps::Glyphs::Ascii;
  r.renderer.SetCaps(ascii);
  r.Show(video);
  EXPECT_EQ(r.terminal.At(0, 0).glyph, U'#');
}

}  // namespace
}  // namespace host
