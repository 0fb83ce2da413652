/*
 * Checks that the seven markers of a text keep separate positions, start at the beginning of a new
 * or cleared text, and shift with edits around them. The tests set a marker at the cursor, move
 * the cursor or edit, and then read the marker back by going to it, since that puts its position
 * into the cursor.
 */
#include "editor/markers.h"

#include <functional>

#include "editor/editing.h"
#include "editor/key_table.h"
#include "tests/editor/editing_fixture.h"

namespace editor {
namespace {

class MarkersTest : public EditingTest {};

TEST_F(MarkersTest, EachMarkerRemembersItsOwnPosition) {
  Load({"one", "two", "three"});
  // The marker number is a template argument, so each marker has a function of its own; index n
  // stands for marker n + 1.
  const EditorCommand set[] = {SetMarkerCommand<1>, SetMarkerCommand<2>, SetMarkerCommand<3>,
                               SetMarkerCommand<4>, SetMarkerCommand<5>, SetMarkerCommand<6>,
                               SetMarkerCommand<7>};
  const EditorCommand go[] = {GoToMarkerCommand<1>, GoToMarkerCommand<2>, GoToMarkerCommand<3>,
                              GoToMarkerCommand<4>, GoToMarkerCommand<5>, GoToMarkerCommand<6>,
                              GoToMarkerCommand<7>};
  for (int n = 0; n < kMarkerCount; ++n) {
    // Columns run from 0 to 60, mostly far behind the ends of these short lines, and must be kept
    // as they are.
    Window().cursor() = {static_cast<uint16_t>(10 * n), static_cast<uint16_t>(n % 3)};
    // Cleared so that the redraw request seen below comes from this command.
    Window().flags = 0;
    set[n](Window());
    EXPECT_TRUE(RedrawAsked());
  }
  Window().cursor() = {99, 1};
  for (int n = kMarkerCount - 1; n >= 0; --n) {
    go[n](Window());
    EXPECT_EQ(Cursor(),
              (TextPosition{static_cast<uint16_t>(10 * n), static_cast<uint16_t>(n % 3)}));
  }
  // Markers and block ends are separate: setting all seven leaves the block untouched.
  EXPECT_EQ(Window().blockBegin(), (TextPosition{}));
  EXPECT_EQ(Window().blockEnd(), (TextPosition{}));
}

TEST_F(MarkersTest, ANewOrClearedTextHasThemAtTheStart) {
  Load({"one", "two", "three"}, {2, 2});
  GoToMarker(Window(), 3);
  EXPECT_EQ(Cursor(), (TextPosition{0, 0}));

  SetMarker(Window(), 7);
  Window().cursor() = {2, 2};
  // Now marker 7 is at {2, 2}, so clearing has something to reset.
  SetMarker(Window(), 7);
  ClearText(&Window(), false);
  Window().cursor() = {0, 0};
  GoToMarker(Window(), 7);
  EXPECT_EQ(Cursor(), (TextPosition{0, 0}));
}

struct EditCase {
  const char* name;
  TextPosition marker;
  TextPosition at;  // the cursor for the edit
  std::function<void(EditWindow&)> edit;
  TextPosition expected;
};

TEST_F(MarkersTest, MoveWithTheText) {
  const auto type = [](EditWindow& w) { TypeChar(w, 'x'); };
  // Only a change before the marker shifts it; typing exactly at it does not. If the text it
  // stands in is cut away, it falls back to the cut: column 7 becomes 2.
  const EditCase cases[] = {
      {"typing before it", {4, 1}, {2, 1}, type, {5, 1}},
      {"typing at it", {4, 1}, {4, 1}, type, {4, 1}},
      {"typing behind it", {4, 1}, {5, 1}, type, {4, 1}},
      {"Enter on a line above", {4, 1}, {3, 0}, EnterKey, {4, 2}},
      {"Del before it", {4, 1}, {1, 1}, DeleteKey, {3, 1}},
      {"deleting its line", {4, 1}, {0, 1}, DeleteLine, {4, 1}},
      {"deleting a line above", {4, 2}, {0, 0}, DeleteLine, {4, 1}},
      {"deleting the rest of its line", {7, 1}, {2, 1}, DeleteToLineEnd, {2, 1}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load({"the first", "line two is long", "three"}, c.marker);
    SetMarker(Window(), 4);
    Window().cursor() = c.at;
    c.edit(Window());
    // Moves the cursor away from where the edit left it, so the position checked is the marker's.
    Window().cursor() = {0, 0};
    GoToMarker(Window(), 4);
    EXPECT_EQ(Cursor(), c.expected);
  }
}

}  // namespace
}  // namespace editor
