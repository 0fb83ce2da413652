#pragma once
// TextField (class 3): a one-line text entry with a label, a visible width
// that scrolls over a longer text, and the program-wide insert mode. The
// number fields run the same editor over the decimal text of their value.
#include <cstdint>

namespace ui {

#pragma pack(push, 1)
// The label follows, zero-terminated; the entry area begins right after it.
struct FieldNode {
  uint8_t x;
  uint8_t y;
  uint8_t width;      // visible cells; never more than maxLength once corrected
  uint8_t maxLength;  // 0 stands for kDefaultMaxLength
  uint8_t options;    // kField* bits
  uint8_t fill;       // shown in the unused cells; 0 shows as a blank
};
static_assert(sizeof(FieldNode) == 6);
#pragma pack(pop)

inline constexpr uint8_t kFieldClearOnFirstChar = 0x01;
inline constexpr uint8_t kFieldCursorAtStart = 0x02;
// The slot holds 16-bit characters (editor::TextChar) rather than code page
// bytes, so the field takes characters the code page lacks as well
// (host/code_points.h); a field without it refuses them with a beep.
inline constexpr uint8_t kFieldWideChars = 0x04;
inline constexpr uint8_t kDefaultMaxLength = 139;

// The node corrected in place: the default maximum length filled in and the
// width cut to it. Draw and run do this themselves.
void CorrectFieldNode(FieldNode& node);

// The slot is the text buffer: at least maxLength + 1 characters.
void TextFieldDraw(void* node, uint8_t* data);
uint16_t TextFieldRun(void* node, uint8_t* data, uint8_t* changed);
// A left press on the label or the entry area.
bool TextFieldHitTest(void* node, uint16_t key, uint16_t mousePosition);

}  // namespace ui
