#include "ui/controls/text_field.h"

#include <algorithm>
#include <cstring>

#include "host/code_points.h"
#include "ui/insert_mode.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/pasted_key.h"
#include "ui/screen.h"

namespace ui {
namespace {

const char* Label(const FieldNode& node) {
  return reinterpret_cast<const char*>(&node + 1);
}
uint8_t LabelLength(const FieldNode& node) {
  return static_cast<uint8_t>(std::strlen(Label(node)));
}
uint8_t FieldAttribute(const FieldNode& node) {
  const ColourScheme& scheme = Screen().scheme;
  return node.fill != 0 ? scheme.accent : scheme.highlightAccent;
}
uint8_t ShownFill(const FieldNode& node) {
  return node.fill != 0 ? node.fill : ' ';
}
uint16_t CursorShape() {
  const ColourScheme& scheme = Screen().scheme;
  return InsertMode().on ? scheme.insertCursor : scheme.overwriteCursor;
}
bool IsSeparator(char16_t c) {
  if (c >= host::kFirstExtendedChar) return host::SeparatesWords(host::CodePointOfExtended(c));
  return KeySetHas(*KeySets().wordSeparators, static_cast<uint8_t>(c));
}

bool WideChars(const FieldNode& node) {
  return (node.options & kFieldWideChars) != 0;
}

// The length of a slot's text, up to its terminator.
std::size_t SlotLength(const FieldNode& node, const uint8_t* slot) {
  if (!WideChars(node)) return std::strlen(reinterpret_cast<const char*>(slot));
  std::size_t length = 0;
  while (reinterpret_cast<const char16_t*>(slot)[length] != 0) ++length;
  return length;
}

// The first visible character that keeps `cursor` inside the entry area. A
// cursor behind a full text may stand on the cell right of the area.
int FirstVisibleFor(const FieldNode& node, int cursor) {
  // With width 10 and maximum length 30, cursor 15 gives 15 − 10 + 1 = 6, so characters 6 to 15
  // are visible. At cursor 30 the width counts as 11 and the result is 20: the cursor stands on
  // the cell right of the area.
  const int effectiveWidth = node.width + (cursor == node.maxLength ? 1 : 0);
  return effectiveWidth > cursor ? 0 : cursor - effectiveWidth + 1;
}

// One run over a text padded with the fill character up to the maximum
// length, so that every cell of the entry area can be drawn from the buffer.
// The run edits a copy in 16-bit characters, which goes back into the slot
// in the slot's kind of characters at the end.
class TextEdit {
 public:
  TextEdit(FieldNode& node, uint8_t* slot)
      : node_(node),
        slot_(slot),
        start_(static_cast<uint8_t>(node.x + LabelLength(node))),
        attribute_(FieldAttribute(node)) {}

  uint16_t Run(uint8_t* changed) {
    // A longer text (a number with more digits than its field allows) is
    // edited cut to the maximum length.
    length_ =
        std::min(static_cast<int>(SlotLength(node_, slot_)), static_cast<int>(node_.maxLength));
    for (int i = 0; i < length_; ++i) {
      text_[i] = WideChars(node_) ? reinterpret_cast<const char16_t*>(slot_)[i]
                                  : static_cast<unsigned char>(slot_[i]);
    }
    cursor_ = (node_.options & kFieldCursorAtStart) != 0 ? 0 : length_;
    first_ = FirstVisibleFor(node_, cursor_);
    std::fill_n(text_ + length_, node_.maxLength - length_, ShownFill(node_));
    text_[node_.maxLength] = 0;
    changed_ = changed;
    *changed_ = 0;

    uint16_t pending = 0;
    if (Input().lastKey == keys::MouseLeftPress) {
      cursor_ = 0;
      pending = keys::MouseLeftPress;
    }
    const uint16_t shape = ScrGetCursorShape();
    ScrSetCursorShape(CursorShape());
    clearPending_ = (node_.options & kFieldClearOnFirstChar) != 0;

    int drawnFirst = 0;
    uint16_t key = 0;
    for (bool done = false; !done;) {
      if (first_ != drawnFirst) {
        DrawFrom(first_);
        drawnFirst = first_;
      }
      ScrSetCursor(static_cast<uint8_t>(start_ + cursor_ - first_), node_.y, kScrRelative);
      const bool enteringClick = pending != 0;
      key = pending != 0 ? pending : ReadKey();
      pending = 0;
      done = Handle(key, enteringClick);
      clearPending_ = false;
    }

    if (first_ != 0) {
      first_ = 0;
      DrawFrom(0);
    }
    text_[length_] = 0;
    Store();
    ScrSetCursorShape(shape);
    return key;
  }

 private:
  // True when the key ends the run.
  bool Handle(uint16_t key, bool enteringClick) {
    switch (key) {
      case keys::Backspace:
        if (cursor_ > 0) {
          --cursor_;
          Remove();
          if (first_ > 0 && first_ >= cursor_) {
            --first_;
          } else {
            DrawFrom(cursor_);
          }
        }
        return false;
      case keys::Del:
        if (cursor_ < length_) {
          Remove();
          DrawFrom(cursor_);
        }
        return false;
      case keys::CtrlBackspace:
        Erase();
        return false;
      case keys::Home:
        cursor_ = first_ = 0;
        return false;
      case keys::End:
        cursor_ = length_;
        first_ = std::max(first_, FirstVisibleFor(node_, cursor_));
        return false;
      case keys::Left:
        if (cursor_ > 0) {
          --cursor_;
          if (cursor_ <= first_ && first_ > 0) --first_;
        }
        return false;
      case keys::Right:
        if (cursor_ < length_) {
          ++cursor_;
          FollowCursorRight();
        }
        return false;
      case keys::CtrlLeft:
        WordLeft();
        return false;
      case keys::CtrlRight:
        WordRight();
        return false;
      case keys::Ins:
        InsertMode().on = !InsertMode().on;
        ScrSetCursorShape(CursorShape());
        return false;
      case keys::MouseLeftPress:
        return Click(enteringClick);
      default:
        if (IsPastedKey(key)) {
          TypePasted(PastedCharacter(key));
          return false;
        }
        if (key != 0 && key < 0x100) return Type(static_cast<uint8_t>(key));
        if (const char16_t extended = host::ExtendedCharOfKey(key); extended != 0) {
          if (WideChars(node_)) return Type(extended);
          Beep();
          return false;
        }
        return IsExitKey(key);
    }
  }

  bool Click(bool enteringClick) {
    const uint16_t position = MouseClickPos(kScrCut);
    if (!TextFieldHitTest(&node_, keys::MouseLeftPress, position)) {
      // A press elsewhere ends the run if it is an exit key, but not when it is the press that
      // started the run.
      return !enteringClick && IsExitKey(keys::MouseLeftPress);
    }
    const int column = position & 0xFF;
    // A click on the label goes to the start of the text; one behind the text goes to its end.
    if (column < start_) {
      cursor_ = first_ = 0;
    } else {
      cursor_ = std::min(column - start_ + first_, length_);
    }
    return false;
  }

  // Pasted text is typed into the one line and ends nothing: a line end or
  // a tab is a blank, so the words on either side stay apart.
  void TypePasted(uint8_t character) {
    const bool separator = character == kPastedLineEnd || character == kPastedTab;
    Type(separator ? static_cast<uint8_t>(' ') : character);
  }

  bool Type(char16_t character) {
    const bool extended = character >= host::kFirstExtendedChar;
    const bool exits = !extended && IsExitChar(character);
    const bool insert = InsertMode().on;
    const bool room = clearPending_ || (insert ? length_ : cursor_) < node_.maxLength;
    const bool allowed =
        extended || KeySetHas(*KeySets().allowedChars, static_cast<uint8_t>(character));
    if (room && allowed) {
      if (clearPending_) Erase();
      if (insert) {
        std::copy_backward(text_ + cursor_, text_ + node_.maxLength - 1, text_ + node_.maxLength);
        text_[cursor_] = character;
        ++length_;
        DrawFrom(cursor_);
      } else {
        text_[cursor_] = character;
        if (cursor_ == length_) ++length_;
        ScrWriteChars(text_ + cursor_, static_cast<uint8_t>(start_ + cursor_ - first_), node_.y, 1,
                      attribute_, kScrCut);
      }
      ++cursor_;
      FollowCursorRight();
      *changed_ = 1;
    } else if (!exits) {
      Beep();
    }
    return exits;
  }

  void WordLeft() {
    if (cursor_ == 0) return;
    // Steps back over separators, then to the start of the word before them. With a blank as
    // separator, "one two" takes the cursor from 7 to 4 and then to 0.
    --cursor_;
    while (cursor_ > 0 && IsSeparator(text_[cursor_])) --cursor_;
    while (cursor_ > 0 && !IsSeparator(text_[cursor_ - 1])) --cursor_;
    // Leaves one character visible to the left of the cursor where there is one.
    if (first_ >= cursor_) first_ = std::max(cursor_ - 1, 0);
  }

  void WordRight() {
    if (cursor_ == length_) return;
    ++cursor_;
    while (cursor_ < length_ && !IsSeparator(text_[cursor_])) ++cursor_;
    while (cursor_ < length_ && IsSeparator(text_[cursor_])) ++cursor_;
    first_ = std::max(first_, FirstVisibleFor(node_, cursor_));
  }

  // Scrolls by one when the cursor has moved right past the area, except
  // onto the cell behind a full text.
  void FollowCursorRight() {
    if (cursor_ >= first_ + node_.width && cursor_ < node_.maxLength) ++first_;
  }

  // Removes the character at the cursor; the fill character enters at the end.
  void Remove() {
    std::copy(text_ + cursor_ + 1, text_ + node_.maxLength, text_ + cursor_);
    text_[node_.maxLength - 1] = ShownFill(node_);
    --length_;
    *changed_ = 1;
  }

  void Erase() {
    std::fill_n(text_, length_, ShownFill(node_));
    const int shown = std::min(static_cast<int>(node_.width), length_ - first_);
    if (shown > 0) ScrFillChar(ShownFill(node_), start_, node_.y, shown, attribute_, kScrCut);
    length_ = cursor_ = first_ = 0;
    *changed_ = 1;
  }

  // Redraws the entry area from text index `from` to its right end.
  void DrawFrom(int from) {
    const int cell = from - first_;
    ScrWriteChars(text_ + from, static_cast<uint8_t>(start_ + cell), node_.y,
                  static_cast<uint16_t>(node_.width - cell), attribute_, kScrCut);
  }

  // The text edited into the slot, terminated after its length.
  void Store() {
    for (int i = 0; i <= length_; ++i) {
      if (WideChars(node_)) {
        reinterpret_cast<char16_t*>(slot_)[i] = text_[i];
      } else {
        slot_[i] = static_cast<uint8_t>(text_[i]);
      }
    }
  }

  FieldNode& node_;
  uint8_t* slot_;
  char16_t text_[256];  // up to the longest field and a terminator
  const uint8_t start_;
  const uint8_t attribute_;
  uint8_t* changed_ = nullptr;
  int length_ = 0;
  int cursor_ = 0;
  int first_ = 0;
  bool clearPending_ = false;
};

}  // namespace

// Corrects the node itself, so the change stays. TextEdit depends on the width not exceeding the
// maximum length: it draws whole widths from a buffer padded only that far.
void CorrectFieldNode(FieldNode& node) {
  if (node.maxLength == 0) node.maxLength = kDefaultMaxLength;
  node.width = std::min(node.width, node.maxLength);
}

void TextFieldDraw(void* node, uint8_t* data) {
  auto& field = *static_cast<FieldNode*>(node);
  CorrectFieldNode(field);
  const uint8_t start = static_cast<uint8_t>(field.x + LabelLength(field));
  const auto shown =
      static_cast<uint8_t>(std::min<std::size_t>(SlotLength(field, data), field.width));
  const uint8_t attribute = FieldAttribute(field);
  ScrWriteText(Label(field), field.x, field.y, LabelLength(field), Screen().scheme.normal, kScrCut);
  if (WideChars(field)) {
    ScrWriteChars(reinterpret_cast<const char16_t*>(data), start, field.y, shown, attribute,
                  kScrCut);
  } else {
    ScrWriteText(reinterpret_cast<const char*>(data), start, field.y, shown, attribute, kScrCut);
  }
  ScrFillChar(ShownFill(field), static_cast<uint8_t>(start + shown), field.y,
              static_cast<uint16_t>(field.width - shown), attribute, kScrCut);
}

uint16_t TextFieldRun(void* node, uint8_t* data, uint8_t* changed) {
  auto& field = *static_cast<FieldNode*>(node);
  CorrectFieldNode(field);
  return TextEdit(field, data).Run(changed);
}

bool TextFieldHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  const auto& field = *static_cast<const FieldNode*>(node);
  // The label belongs to the area, the cell right of the entry area does not: x = 5, a label of 6
  // characters and width 10 accept columns 5 to 20.
  const int column = mousePosition & 0xFF;
  return key == keys::MouseLeftPress && (mousePosition >> 8) == field.y && column >= field.x &&
         column < field.x + LabelLength(field) + field.width;
}

}  // namespace ui
