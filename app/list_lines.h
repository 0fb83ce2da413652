#pragma once
// The list dialogs' shared parts: a list box node of text lines built at
// run time, and the data record that holds it with the choice made.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/list_box.h"

namespace app {

// The node: the header, then one host::MemAlloc copy of each line; the
// node and its lines are freed with the record.
struct ListLines {
  void** list = nullptr;
  int count = 0;
  ListLines() = default;
  ~ListLines();
  ListLines(const ListLines&) = delete;
  ListLines& operator=(const ListLines&) = delete;
};

// Builds `lines` for `shown` (at most 65,535) under `header`, whose count
// it sets; false (reported) when memory is short.
bool BuildListLines(const std::vector<std::string>& shown, ui::ListHeader& header,
                    ListLines& lines);

#pragma pack(push, 1)
// The data record of a list dialog: its node, the item chosen, the button.
struct ListChoice {
  void** list;
  uint16_t selected;
  uint8_t button;
};
#pragma pack(pop)

}  // namespace app
