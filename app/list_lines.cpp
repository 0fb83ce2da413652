/*
 * Builds a list box node whose slot 0 borrows the caller's header and whose slots from 1 own
 * copied lines. The header must therefore outlive the node, and the destructor starts at 1.
 */
#include "app/list_lines.h"

#include <algorithm>
#include <cstring>

#include "host/memory.h"
#include "ui/message_box.h"

namespace app {

ListLines::~ListLines() {
  if (list == nullptr) return;
  for (int i = 1; i <= count; ++i) host::MemFree(list[i]);
  host::MemFree(list);
}

bool BuildListLines(const std::vector<std::string>& shown, ui::ListHeader& header,
                    ListLines& lines) {
  const std::size_t total = std::min<std::size_t>(shown.size(), 0xFFFF);
  lines.list = static_cast<void**>(host::MemAlloc((total + 1) * sizeof(void*)));
  if (lines.list == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  lines.list[0] = &header;
  for (std::size_t i = 0; i < total; ++i) {
    auto* copy = static_cast<char*>(host::MemAlloc(shown[i].size() + 1));
    if (copy == nullptr) {
      ui::ReportError(ui::kErrorNoMemory);
      return false;
    }
    std::memcpy(copy, shown[i].c_str(), shown[i].size() + 1);
    // The count grows only once a copy exists, so after a failure the destructor frees exactly the
    // lines made so far.
    lines.list[++lines.count] = copy;
  }
  // High byte first: 300 lines are stored as 1 and 44.
  header.count[0] = static_cast<uint8_t>(total >> 8);
  header.count[1] = static_cast<uint8_t>(total);
  return true;
}

}  // namespace app
