#pragma once
// A resource set as the compiler and the dumper see it: resources in index
// order, each a tree of lists and leaves. The source text and the set image
// are two spellings of this tree.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rsc {

struct Node {
  int line = 0;  // where the node begins in its source text; 0 when read from an image
  bool isList = false;
  std::vector<Node> children;  // a list's children, 1 to 255
  std::vector<uint8_t> data;   // a leaf's bytes; empty for an empty leaf
};

struct Resource {
  int line = 0;
  uint16_t index = 0;
  std::string name;
  // S and T as the source states them; absent means the least the tree needs.
  std::optional<uint16_t> slots;
  std::optional<uint16_t> textBytes;
  Node root;
};

struct ResourceSetTree {
  std::vector<Resource> resources;
};

// What loading a tree takes: S, the pointer slots (the sum of the child
// counts of all lists), T, the text bytes (L + 1 for each leaf with L > 0),
// and the bytes it occupies in an image.
struct TreeNeeds {
  uint32_t slots = 0;
  uint32_t textBytes = 0;
  uint32_t encodedBytes = 0;
};
TreeNeeds MeasureTree(const Node& root);

}  // namespace rsc
