#include "rsc/resource_tree.h"

#include <algorithm>

namespace rsc {

TreeNeeds MeasureTree(const Node& root) {
  TreeNeeds needs;
  if (!root.isList) {
    needs.textBytes = root.data.empty() ? 0 : root.data.size() + 1;
    needs.encodedBytes = 3 + root.data.size();
    return needs;
  }
  needs.slots = root.children.size();
  needs.encodedBytes = 1;
  for (const Node& child : root.children) {
    TreeNeeds childNeeds = MeasureTree(child);
    needs.slots += childNeeds.slots;
    needs.textBytes += childNeeds.textBytes;
    needs.nesting = std::max(needs.nesting, childNeeds.nesting);
    needs.encodedBytes += childNeeds.encodedBytes;
  }
  ++needs.nesting;
  return needs;
}

}  // namespace rsc
