#include "tools/tex_menu.h"

#include <cstring>

#include "host/memory.h"
#include "ui/menus.h"

namespace tools {
namespace {

// Kind: a hot letter or a click chooses; first entry at column 0, row 0;
// width and height computed by the menu; one column left of its title, as
// the main screen's other pull-downs.
constexpr ui::PullDownHeader kHeader = {{ui::kMenuChoiceEnds, 0, 0, 0}, 0, 0, 1};

struct TexMenuState {
  ui::PullDownHeader header = kHeader;  // the menu writes the computed size into it
  void** pullDown = nullptr;
  uint8_t items = 0;  // entry leaves allocated in pullDown
  bool complete = false;  // every entry made it
};
TexMenuState g_texMenu;

}  // namespace

void** TexPullDown() {
  return g_texMenu.complete ? g_texMenu.pullDown : nullptr;
}

void FreeTexPullDown() {
  if (g_texMenu.pullDown != nullptr) {
    for (int i = g_texMenu.items; i >= 1; --i) host::MemFree(g_texMenu.pullDown[i]);
    host::MemFree(g_texMenu.pullDown);
  }
  g_texMenu.pullDown = nullptr;
  g_texMenu.items = 0;
  g_texMenu.complete = false;
}

void** BuildTexPullDown(const ToolTable& table) {
  FreeTexPullDown();
  if (table.count == 0) return nullptr;
  const int count = table.count < kMaxToolEntries ? table.count : kMaxToolEntries;
  auto** pullDown = static_cast<void**>(host::MemAlloc(sizeof(void*) * (count + 1)));
  if (pullDown == nullptr) return nullptr;
  g_texMenu.pullDown = pullDown;
  g_texMenu.header = kHeader;
  pullDown[0] = &g_texMenu.header;
  for (int i = 0; i < count; ++i) {
    const ToolEntry& entry = table.entries[i];
    const size_t length = strnlen(entry.name, kToolNameSize - 1);
    auto* leaf = static_cast<uint8_t*>(host::MemAlloc(length + 3));
    if (leaf == nullptr) return nullptr;
    pullDown[i + 1] = leaf;
    g_texMenu.items = static_cast<uint8_t>(i + 1);
    char* text = reinterpret_cast<char*>(leaf + sizeof(ui::MenuEntry));
    std::memcpy(text, entry.name, length);
    text[length] = '\0';
    auto& item = *reinterpret_cast<ui::MenuEntry*>(leaf);
    item.enabled = ToolKindOf(entry.flags) != kToolSeparator ? 1 : 0;
    item.hotIndex = 0;
    if (char* tilde = std::strchr(text, '~')) {
      item.hotIndex = static_cast<uint8_t>(tilde - text);
      std::memmove(tilde, tilde + 1, std::strlen(tilde + 1) + 1);
    }
    ++g_texMenu.header.list.count;
  }
  g_texMenu.complete = true;
  return pullDown;
}

}  // namespace tools
