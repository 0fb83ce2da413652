/*
 * Adds an on/off mark on each side of a wrapped control and passes drawing and running on to that
 * control's class. Switch works out the mark columns and the mouse area from the wrapped node.
 * SwitchFieldRun calls the wrapped run again and again, takes out the presses and Spaces that
 * toggle the switch, and returns the first other key that the caller's exit sets accept.
 */
#include "ui/controls/switch_field.h"

#include <cstring>

#include "ui/control_class.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr uint8_t kRightPressHigh = keys::MouseRightPress >> 8;

class Switch {
 public:
  explicit Switch(void* node)
      : leaf_(*static_cast<const SwitchLeaf*>(static_cast<void**>(node)[0])),
        wrapped_(static_cast<void**>(node)[1]),
        place_(*static_cast<const SwitchedFieldPlace*>(wrapped_)) {}

  void* Wrapped() const { return wrapped_; }
  const ControlClass& WrappedClass() const { return ControlClassOf(leaf_.wrappedClass); }

  int LabelLength() const {
    return static_cast<int>(std::strlen(static_cast<const char*>(wrapped_) + sizeof place_));
  }
  // The left mark covers the label's last cell. With x = 5, a label of 5 characters and a visible
  // width of 8, the marks stand in columns 9 and 18 and the entry area fills 10 to 17. Without a
  // label the left mark stands at x − 1.
  int LeftMarkColumn() const { return place_.x + LabelLength() - 1; }
  int RightMarkColumn() const { return place_.x + LabelLength() + place_.visibleWidth; }

  bool InHitArea(uint16_t position) const {
    const int row = position >> 8;
    const int column = position & 0xFF;
    const int first = LabelLength() == 0 ? place_.x - 1 : place_.x;
    return row == place_.y && column >= first && column <= RightMarkColumn();
  }
  bool OnMark(uint16_t position) const {
    const int column = position & 0xFF;
    return (position >> 8) == place_.y &&
           (column == LeftMarkColumn() || column == RightMarkColumn());
  }

  void DrawMarks(bool on) const {
    const uint8_t accent = Screen().scheme.accent;
    ScrFillChar(on ? leaf_.leftOn : leaf_.leftOff, static_cast<uint8_t>(LeftMarkColumn()), place_.y,
                1, accent, kScrCut);
    ScrFillChar(on ? leaf_.rightOn : leaf_.rightOff, static_cast<uint8_t>(RightMarkColumn()),
                place_.y, 1, accent, kScrCut);
  }

 private:
  const SwitchLeaf& leaf_;
  void* wrapped_;
  const SwitchedFieldPlace& place_;
};

bool IsPress(uint16_t key) {
  return key == keys::MouseLeftPress || key == keys::MouseRightPress;
}

}  // namespace

void SwitchFieldDraw(void* node, uint8_t* data) {
  const Switch field(node);
  const ControlDraw draw = field.WrappedClass().draw;
  // The wrapped control goes first, since the left mark must end up on top of the label's last
  // cell.
  if (draw != nullptr) draw(field.Wrapped(), data + 1);
  field.DrawMarks(data[0] != 0);
}

uint16_t SwitchFieldRun(void* node, uint8_t* data, uint8_t* changed) {
  const Switch field(node);
  KeySetState& sets = KeySets();
  // The shared sets are widened in place so that the wrapped run can return on Space and a right
  // press. These copies decide when the loop ends and are put back afterwards.
  const KeySet exitKeys = *sets.exitKeys;
  const KeySet exitChars = *sets.exitChars;
  KeySetAdd(*sets.exitKeys, kRightPressHigh);
  KeySetAdd(*sets.exitChars, keys::Space);

  const uint16_t last = Input().lastKey;
  uint16_t pending = 0;
  // A right press is taken up wherever it was, but a left press only on a mark; any other left
  // press is left to the wrapped control.
  if (last == keys::MouseRightPress ||
      (last == keys::MouseLeftPress && field.OnMark(MouseClickPos(kScrCut)))) {
    pending = last;
  }
  bool entering = pending != 0;
  uint16_t key = 0;
  do {
    key = pending != 0 ? pending : field.WrappedClass().run(field.Wrapped(), data + 1, changed);
    pending = 0;
    const bool press = IsPress(key);
    if ((press && field.InHitArea(MouseClickPos(kScrCut))) || key == keys::Space) {
      data[0] = data[0] == 0 ? 1 : 0;
      *changed = 1;
      field.DrawMarks(data[0] != 0);
      // A key of 0 leads back into the wrapped control, as long as neither exit set holds 0.
      key = 0;
    } else if (press && entering) {
      // The press that started the run missed the field; dropping it keeps it from ending the run
      // at once.
      key = 0;
    }
    entering = false;
    // The wrapped control starts afresh rather than acting on a key the
    // switch has used.
    if (key == 0) Input().lastKey = 0;
  } while (!KeySetHas(exitKeys, static_cast<uint8_t>(key >> 8)) &&
           !KeySetHas(exitChars, static_cast<uint8_t>(key & 0xFF)));

  *sets.exitKeys = exitKeys;
  *sets.exitChars = exitChars;
  return key;
}

void SwitchFieldAddKeys(void*, KeySet& exitKeys) {
  KeySetAdd(exitKeys, kRightPressHigh);
}

bool SwitchFieldHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  return IsPress(key) && Switch(node).InHitArea(mousePosition);
}

void RegisterSwitchFieldClasses() {
  RegisterControlClass(kSwitchField,
                       {SwitchFieldDraw, SwitchFieldRun, SwitchFieldAddKeys, SwitchFieldHitTest});
}

}  // namespace ui
