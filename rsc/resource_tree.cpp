/*
 * Adds up what a resource tree needs, visiting each node once by recursion.
 */
#include "rsc/resource_tree.h"

namespace rsc {

TreeNeeds MeasureTree(const Node& root) {
  TreeNeeds needs;
  if (!root.isList) {
    // The leaf "AB" takes 3 text bytes, and 5 image bytes with its zero marker and length word.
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
    needs.encodedBytes += childNeeds.encodedBytes;
  }
  return needs;
}

}  // namespace rsc
