#include "ui/controls/list_box.h"

#include <algorithm>
#include <cstring>

#include "ui/char_convert.h"
#include "ui/controls/scroll_bar.h"
#include "ui/dialog.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr int kWheelRows = 3;

// The bytes 0x01 and 0x2C give 300. SetFirst writes the same order back.
uint16_t BigEndian(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// A list node with the layout of its cells. Indexes are item indexes
// unless called a cell (an index into the visible window).
class List {
 public:
  explicit List(void* node)
      : children_(static_cast<void**>(node)), header_(*static_cast<ListHeader*>(children_[0])) {}

  int Count() const { return BigEndian(header_.count); }
  int Columns() const { return header_.columns; }
  int Rows() const { return header_.rows; }
  int First() const { return BigEndian(header_.first); }
  void SetFirst(int first) {
    header_.first[0] = static_cast<uint8_t>(first >> 8);
    header_.first[1] = static_cast<uint8_t>(first);
  }
  bool ClickChooses() const { return (header_.options & kListClickChooses) != 0; }
  bool Focused() const { return (header_.options & kListFocused) != 0; }
  void SetFocused(bool on) {
    header_.options =
        static_cast<uint8_t>(on ? header_.options | kListFocused : header_.options & ~kListFocused);
  }
  // Child 0 is the header, so item 0 is child 1. A null child reads as an empty string, which lets
  // the drawing and the search use the result unchecked.
  const char* Item(int index) const {
    const auto* text = static_cast<const char*>(children_[index + 1]);
    return text != nullptr ? text : "";
  }
  bool Visible(int index) const { return index >= First() && index < First() + Rows() * Columns(); }
  // Rows of items, the scroll bar's number of values.
  int ItemRows() const { return Count() == 0 ? 1 : (Count() - 1) / Columns() + 1; }

  ScrollBarRecord Bar() const {
    return MakeScrollBarRecord(kScrollBarOneShot, header_.scrollBarX, header_.y, header_.rows, 0,
                               static_cast<uint16_t>(ItemRows()));
  }
  void DrawBar(int selection) const {
    ScrollBarRecord bar = Bar();
    // The bar works in rows of items, not in items, and takes its value through a byte pointer
    // like any data slot. The record is built anew for each call, so it follows a changed count.
    auto row = static_cast<int16_t>(selection / Columns());
    ScrollBarDraw(&bar, reinterpret_cast<uint8_t*>(&row));
  }

  uint8_t AttributeOf(int index, int selection) const {
    const ColourScheme& scheme = Screen().scheme;
    if (index != selection) return scheme.normal;
    return Focused() ? scheme.highlight : scheme.disabled;
  }
  void DrawCell(int cell, uint8_t attribute) const {
    // Each column takes width + 1 cells, the extra one being the gap. With x 3, width 10 and two
    // columns, cell 5 is drawn at column 14, two rows below y.
    const auto column = static_cast<uint8_t>(header_.x + cell % Columns() * (header_.width + 1));
    const auto row = static_cast<uint8_t>(header_.y + cell / Columns());
    // Blanks the whole cell first, so a shorter text leaves nothing of the old one behind and
    // cells past the last item end up empty. The selection's colour then covers only the text
    // itself.
    ScrFillChar(' ', column, row, header_.width, Screen().scheme.normal, kScrCut);
    const int index = First() + cell;
    if (index >= Count()) return;
    const char* text = Item(index);
    const auto shown =
        static_cast<uint16_t>(std::min<std::size_t>(std::strlen(text), header_.width));
    ScrWriteText(text, column, row, shown, attribute, kScrCut);
  }
  void DrawItem(int index, uint8_t attribute) const {
    if (Visible(index)) DrawCell(index - First(), attribute);
  }
  void DrawRow(int row, int selection) const {
    for (int cell = row * Columns(); cell < (row + 1) * Columns(); ++cell) {
      DrawCell(cell, AttributeOf(First() + cell, selection));
    }
  }
  void DrawAll(int selection) const {
    for (int row = 0; row < Rows(); ++row) DrawRow(row, selection);
    DrawBar(selection);
  }

  // Moves the window's content one row down (towards the end of the
  // screen) or up, leaving the row it uncovers as it was.
  void ScrollContent(bool down) const {
    const ScreenState& screen = Screen();
    // ScrMoveRect is given screen positions, so the window's origin is added here, unlike in the
    // window-relative drawing calls.
    const auto column = static_cast<uint8_t>(screen.originColumn + header_.x);
    const auto top = static_cast<uint8_t>(screen.originRow + header_.y);
    // Leaves out the gap behind the last column: three columns of width 10 span 32 cells. The
    // height is one row less than the window, as one row is pushed out.
    const auto width = static_cast<uint8_t>(Columns() * (header_.width + 1) - 1);
    const auto height = static_cast<uint8_t>(Rows() - 1);
    if (down) {
      ScrMoveRect(column, static_cast<uint8_t>(top + 1), column, top, width, height);
    } else {
      ScrMoveRect(column, top, column, static_cast<uint8_t>(top + 1), width, height);
    }
  }

  // The item under a window-relative position, or −1.
  int ItemAt(uint16_t position) const {
    const int row = (position >> 8) - header_.y;
    const int offset = (position & 0xFF) - header_.x;
    if (row < 0 || row >= Rows() || offset < 0) return -1;
    // The gap after a column counts as part of it: with width 10, offset 10 is still column 0 and
    // offset 11 is column 1. This also takes in the cell behind the last column, so Click asks
    // OnBar before it asks for an item.
    const int column = offset / (header_.width + 1);
    if (column >= Columns()) return -1;
    const int index = First() + row * Columns() + column;
    return index < Count() ? index : -1;
  }
  bool OnBar(uint16_t position) const {
    ScrollBarRecord bar = Bar();
    return ScrollBarHitTest(&bar, keys::MouseLeftPress, position);
  }
  // Over the list's rows (items or the blank after the last) or its bar.
  bool Under(uint16_t position) const {
    const int row = (position >> 8) - header_.y;
    const int offset = (position & 0xFF) - header_.x;
    const bool inRows =
        row >= 0 && row < Rows() && offset >= 0 && offset < Columns() * (header_.width + 1) - 1;
    return inRows || OnBar(position);
  }

 private:
  void** children_;
  ListHeader& header_;
};

// The slot holds the index in the machine's own byte order, unlike the numbers in the header.
// Copying bytes avoids relying on the slot's alignment.
uint16_t LoadSelection(const uint8_t* data) {
  uint16_t selection;
  std::memcpy(&selection, data, sizeof selection);
  return selection;
}
void StoreSelection(uint8_t* data, int selection) {
  const auto value = static_cast<uint16_t>(selection);
  std::memcpy(data, &value, sizeof value);
}

// One run: the selection, the previous one, and the column the vertical
// movements keep.
class ListRun {
 public:
  ListRun(List& list, int selection) : list_(list), selection_(selection), previous_(selection) {}

  int Selection() const { return selection_; }
  int Previous() const { return previous_; }
  // A new selection that the next BringIntoView shows.
  void Select(int selection) { selection_ = selection; }

  // Call it once the screen shows the selection: previous_ is the item that BringIntoView will
  // later draw back to normal. The column is taken anew each time, so a move that lands in a short
  // last row also changes the column kept.
  void Remember() {
    selectionColumn_ = selection_ % list_.Columns();
    previous_ = selection_;
  }

  // Scrolls the window, or redraws what moved, so that the selection is shown.
  void BringIntoView() {
    // Five cases, by distance from the window. With 2 columns, 5 rows and first 20, items 20 to 29
    // are visible; 18 and 19 or 30 and 31 scroll by one row, and anything further off redraws the
    // whole window.
    const int first = list_.First();
    const int columns = list_.Columns();
    const int window = list_.Rows() * columns;
    const uint8_t normal = Screen().scheme.normal;
    if (selection_ < first - columns) {
      list_.SetFirst(selection_ / columns * columns);
      list_.DrawAll(selection_);
    } else if (selection_ < first) {
      // The old selection is set back to normal before the scroll, otherwise its highlighted text
      // would be moved along with the rest.
      list_.DrawItem(previous_, normal);
      list_.ScrollContent(true);
      list_.SetFirst(first - columns);
      // Needs the new first item, so SetFirst comes before it. The scroll left the old content in
      // this row.
      list_.DrawRow(0, selection_);
      list_.DrawBar(selection_);
    } else if (selection_ < first + window) {
      if (selection_ == previous_) return;
      list_.DrawItem(previous_, normal);
      list_.DrawItem(selection_, list_.AttributeOf(selection_, selection_));
      list_.DrawBar(selection_);
    } else if (selection_ < first + window + columns) {
      list_.DrawItem(previous_, normal);
      list_.ScrollContent(false);
      list_.SetFirst(first + columns);
      list_.DrawRow(list_.Rows() - 1, selection_);
      list_.DrawBar(selection_);
    } else {
      // Puts the selection in the bottom row. With 2 columns and 5 rows, item 35 gives 2 * ((35 -
      // 8) / 2) = 26, so the window shows 26 to 35.
      list_.SetFirst(columns * ((selection_ - (list_.Rows() - 1) * columns) / columns));
      list_.DrawAll(selection_);
    }
  }

  // True when the key ends the run; a click may turn it into 0 or keys::Chosen.
  bool Handle(uint16_t& key, bool enteringClick) {
    const int last = list_.Count() - 1;
    const int columns = list_.Columns();
    const int page = columns * (list_.Rows() - 1);
    switch (key) {
      case keys::Home:
        selection_ = 0;
        return false;
      case keys::End:
        selection_ = last;
        return false;
      case keys::PgUp:
        selection_ = selection_ >= page ? selection_ - page : selectionColumn_;
        return false;
      case keys::PgDn:
        selection_ = selection_ + page <= last ? selection_ + page : InLastRow();
        return false;
      case keys::Up:
        if (list_.Rows() == 1) return IsExitKey(key);
        selection_ = selection_ >= columns ? selection_ - columns : InLastRow();
        return false;
      case keys::Down:
        if (list_.Rows() == 1) return IsExitKey(key);
        selection_ = selection_ / columns < last / columns ? std::min(selection_ + columns, last)
                                                           : selectionColumn_;
        return false;
      case keys::Left:
        if (columns == 1) return IsExitKey(key);
        selection_ = selection_ > 0 ? selection_ - 1 : last;
        return false;
      case keys::Right:
        if (columns == 1) return IsExitKey(key);
        selection_ = selection_ < last ? selection_ + 1 : 0;
        return false;
      case keys::MouseLeftPress:
      case keys::MouseLeftHeld:
        return Click(key, enteringClick);
      case keys::MouseWheelUp:
      case keys::MouseWheelDown:
        return Wheel(key == keys::MouseWheelUp ? -1 : 1, enteringClick);
      case 0:
        return false;
      default:
        // A character the dialog has made an exit character ends the run
        // (a list narrowed by typing) before it can jump to an item.
        if (key < 0x100 && IsExitChar(key)) return true;
        if (key < 0x100) {
          Search(static_cast<uint8_t>(key));
          return false;
        }
        return IsExitKey(key) || IsExitChar(key);
    }
  }

 private:
  // The item of the last row in the selection column, or the last item when
  // that row is too short.
  int InLastRow() const {
    const int last = list_.Count() - 1;
    // With eight items in three columns the last row starts at 6. Column 1 gives 7, and column 2
    // would give 8, so it falls back to 7.
    return std::min(last / list_.Columns() * list_.Columns() + selectionColumn_, last);
  }

  bool Click(uint16_t& key, bool enteringClick) {
    const uint16_t position = MouseClickPos(kScrCut);
    if (list_.OnBar(position)) {
      ScrollBarRecord bar = list_.Bar();
      auto row = static_cast<int16_t>(selection_ / list_.Columns());
      uint8_t moved = 0;
      ScrollBarRun(&bar, reinterpret_cast<uint8_t*>(&row), &moved);
      if (moved != 0) {
        // The bar returns a row; the selection keeps its column in it, or takes the last item if
        // the row is too short.
        selection_ = std::min(row * list_.Columns() + selectionColumn_, list_.Count() - 1);
      }
      key = 0;
      return false;
    }
    // Only a fresh press picks an item. A held button works the bar above but is otherwise
    // ignored.
    const int hit = key == keys::MouseLeftPress ? list_.ItemAt(position) : -1;
    if (hit >= 0) {
      selection_ = hit;
      key = list_.ClickChooses() ? keys::Chosen : 0;
      return key != 0;
    }
    return key == keys::MouseLeftPress && !enteringClick && IsExitKey(key);
  }

  // A wheel notch over the list moves the selection three rows, the view
  // following it; one elsewhere ends the run, for the list under the
  // pointer, unless it is the notch the run began with (nobody took it).
  bool Wheel(int direction, bool entering) {
    if (!list_.Under(MouseClickPos(kScrCut))) return !entering;
    const int step = kWheelRows * list_.Columns();
    // The clamp needs at least one item, which ListBoxRun ensures by returning early for an empty
    // list.
    selection_ = std::clamp(selection_ + direction * step, 0, list_.Count() - 1);
    return false;
  }

  // The next item after the selection, wrapping, that begins with the
  // capital of `character`.
  void Search(uint8_t character) {
    const auto wanted = static_cast<char>(UpperChar(character));
    // Starts behind the selection and ends on it: with five items and item 3 selected, the order
    // is 4, 0, 1, 2, 3. Repeating a letter thus walks through its matches, and a letter without a
    // match changes nothing.
    for (int step = 1; step <= list_.Count(); ++step) {
      const int index = (selection_ + step) % list_.Count();
      if (list_.Item(index)[0] == wanted) {
        selection_ = index;
        return;
      }
    }
  }

  List& list_;
  int selection_;
  int previous_;
  int selectionColumn_ = 0;
};

// The selection a list starts from when the focus came by a movement key:
// the first entry going forward, the last going backward.
int EntrySelection(uint16_t lastKey, int selection, int count) {
  if (lastKey == keys::Tab || lastKey == keys::Down || lastKey == keys::Right) return 0;
  if (lastKey == keys::ShiftTab || lastKey == keys::Up || lastKey == keys::Left) return count - 1;
  return selection;
}

}  // namespace

void ListBoxDraw(void* node, uint8_t* data) {
  List(node).DrawAll(LoadSelection(data));
}

uint16_t ListBoxRun(void* node, uint8_t* data, uint8_t* changed) {
  List list(node);
  int selection = LoadSelection(data);
  *changed = 0;
  // A stored 12 in a list of ten items becomes 0 and is reported as a change.
  if (selection >= list.Count()) {
    selection = 0;
    *changed = 1;
  }
  StoreSelection(data, selection);
  if (list.Count() == 0) return keys::UseLast;
  const uint16_t entryKey = Input().lastKey;
  const int entered = EntrySelection(entryKey, selection, list.Count());
  if (entered != selection) *changed = 1;

  list.SetFocused(true);
  const uint16_t shape = ScrGetCursorShape();
  ScrSetCursorShape(Screen().scheme.hiddenCursor);
  ListRun run(list, selection);
  // Remember runs before Select, so the stored item counts as the previous one and BringIntoView
  // clears it when the entry key moved the selection.
  run.Remember();
  run.Select(entered);
  // Needed when the selection did not move on entry, because BringIntoView then returns without
  // drawing an item in view.
  list.DrawItem(run.Selection(), Screen().scheme.highlight);
  uint16_t pending = entryKey == keys::MouseLeftPress || keys::IsWheel(entryKey) ? entryKey : 0;

  uint16_t key = 0;
  for (bool done = false; !done;) {
    // An entering click or wheel notch is handled before any scrolling, so its position is matched
    // against the window the user saw.
    if (pending == 0) {
      run.BringIntoView();
      run.Remember();
    }
    const bool enteringClick = pending != 0;
    key = pending != 0 ? pending : ReadKey();
    pending = 0;
    done = run.Handle(key, enteringClick);
    // Tested every round, as Remember makes both equal again in the next. Once set, the flag stays
    // set even if the selection returns to its start.
    if (run.Selection() != run.Previous()) *changed = 1;
  }

  list.SetFocused(false);
  // The last key's move has not been drawn by BringIntoView. When both items are the same, the
  // second call must win, so the order matters.
  list.DrawItem(run.Previous(), Screen().scheme.normal);
  list.DrawItem(run.Selection(), Screen().scheme.disabled);
  list.DrawBar(run.Selection());
  ScrSetCursorShape(shape);
  StoreSelection(data, run.Selection());
  return key;
}

bool ListBoxHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  const List list(node);
  if (keys::IsWheel(key)) return list.Under(mousePosition);
  return key == keys::MouseLeftPress &&
         (list.ItemAt(mousePosition) >= 0 || list.OnBar(mousePosition));
}

}  // namespace ui
