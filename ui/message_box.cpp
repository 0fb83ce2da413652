#include "ui/message_box.h"

#include <algorithm>
#include <cstring>

#include "lang/edition.h"
#include "ui/controls/item_group.h"
#include "ui/keyboard.h"
#include "ui/modal_dialog.h"
#include "ui/resource_fit.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

constexpr uint16_t kOkRow = 0;  // in the editor set
constexpr uint8_t kCentred = 0xFF;
// Text column and row inside the box.
constexpr uint8_t kTextColumn = 2;
constexpr uint8_t kTextRow = 1;
// A size of 0xFF asks WinPlace for the whole screen; a box that large does
// not fit in any case.
constexpr int kLargestSize = 0xFE;

struct BoxSize {
  int width;
  int height;
};

BoxSize SizeFor(const char* text, void* buttons) {
  void** row = static_cast<void**>(buttons);
  const auto& header = *static_cast<const ItemGroupHeader*>(row[0]);
  BoxSize size{static_cast<int>(std::strlen(text)) + 4, 0};
  for (int i = 1; i <= header.count; ++i) {
    const auto& button = *static_cast<const GroupItem*>(row[i]);
    const char* label = static_cast<const char*>(row[i]) + sizeof(GroupItem);
    size.width = std::max(size.width, static_cast<int>(std::strlen(label)) + button.x + 3);
    size.height = std::max(size.height, button.y + 2);
  }
  return size;
}

}  // namespace

uint8_t MessageBox(const char* text, void* buttons) {
  const BoxSize size = SizeFor(text, buttons);
  if (size.width > kLargestSize || size.height > kLargestSize) return kNoMessageBox;
  uint8_t column = kCentred;
  uint8_t row = kCentred;
  auto width = static_cast<uint8_t>(size.width);
  auto height = static_cast<uint8_t>(size.height);
  WinPlace(column, row, width, height, true);

  const SwappedColours colours;
  const ColourScheme& scheme = Screen().scheme;
  const uint8_t window = WinOpen(column, row, width, height, scheme.normal);
  if (Windows().error != kWinOk) return kNoMessageBox;
  WinSetFrame(window, scheme.normal, scheme.accent, nullptr, nullptr);
  ScrWriteText(text, kTextColumn, kTextRow, static_cast<uint16_t>(std::strlen(text)), scheme.normal,
               kScrCut);

  uint8_t chosen = 0;
  uint8_t changed = 0;
  ItemGroupDraw(buttons, &chosen);
  // The box always starts by reading a key: the click or Alt letter that
  // led to it must not answer it.
  Input().lastKey = 0;
  ItemGroupRun(buttons, &chosen, &changed);

  WinClose(window);
  return chosen;
}

uint8_t MessageBoxRes(uint16_t textIndex, uint16_t buttonsIndex) {
  void* text = LoadResource(textIndex);
  void* buttons = LoadResource(buttonsIndex);
  uint8_t answer = kNoMessageBox;
  // The button row's one-byte answer is the data its ItemGroup runs on.
  if (text != nullptr && MessageTextFits(text) && ButtonRowFits(buttons, 1)) {
    answer = MessageBox(static_cast<const char*>(text), buttons);
  }
  FreeResource(buttons);
  FreeResource(text);
  return answer;
}

bool ReportError(uint8_t code) {
  if (!PushMemorySource(lang::EditorSet())) {
    Beep();
    return false;
  }
  const uint8_t answer = MessageBoxRes(code, kOkRow);
  if (answer == kNoMessageBox) Beep();
  PopSource();
  return answer == 0;
}

}  // namespace ui
