#pragma once
// Resource sets and the stack of resource sources. A resource is a small
// tree of byte strings; LoadResource turns one into a single memory block of
// pointers and zero-terminated strings that the caller frees as a whole.
//
// Image format (all numbers big-endian): an offset table of N 32-bit entries,
// N = first entry / 4, then the resources. A resource is S (16 bits, pointer
// slots), T (16 bits, text bytes) and its root node; a node is a count byte
// n > 0 followed by n child nodes (a list), or 0, a 16-bit length L and L
// data bytes (a leaf).
//
// Nothing in an image is trusted: every offset, count and length is checked
// against the image, so a damaged set gives null resources (memory source)
// or is refused (file source), never a read out of bounds.
#include <cstdint>

#include "lang/edition.h"

namespace ui {

// Lists within lists, the root included. A deeper tree is refused; the
// resource compiler enforces the same limit, so every compiled set loads.
constexpr int kResourceMaxNesting = 64;
// A loaded resource (S × 4 + T bytes) and a whole set image stay below this.
constexpr uint32_t kResourceSizeLimit = 65536;

// One entry of the source stack. A file source holds the whole file, read
// and checked when it was pushed, in a block of its own.
struct ResourceSource {
  const uint8_t* image;
  uint32_t size;
  uint8_t* fileImage;  // the block a file source owns; null for a memory source
  ResourceSource* below;
};

// Empties the source stack, freeing every entry.
void ResourceSetInit();

// Pushes the set file found by FindOnPath (ui/find_on_path.h). False, with the stack unchanged,
// when it is not found, cannot be read, memory is short, or the file is not
// a sound set (64 KiB or more, truncated, an offset or count that does not
// fit the image).
[[nodiscard]] bool PushFileSource(const char* name);
// Pushes a set image that outlives the source. False when memory is short
// or the image is 64 KiB or more.
[[nodiscard]] bool PushMemorySource(lang::SetImage image);
// "EDIT.RSC" when it can be pushed and gives every resource of `builtIn`
// its part (SetFitsMainSet, ui/resource_fit.h), else `builtIn`. A file that
// is found but set aside is named in one line on standard error.
[[nodiscard]] bool PushMainSet(lang::SetImage builtIn);
// Drops the top source; nothing on an empty stack.
void PopSource();
// The source on top, or null.
const ResourceSource* TopSource();

// The root of resource n of the set on top: for a list the array of its
// child pointers, for a leaf its zero-terminated text; an empty leaf is
// null. Null also when the stack is empty, the block cannot be allocated,
// or the resource does not fit the image.
[[nodiscard]] void* LoadResource(uint16_t index);
// Frees what LoadResource returned (null is allowed).
void FreeResource(void* root);

// What a node of a loaded resource is, as the image said: a list of `size`
// children, or a leaf of `size` bytes (before its added terminator).
struct NodeShape {
  bool list = false;
  uint16_t size = 0;
};
// The shape of `node`, a node of a resource loaded and not yet freed; null
// is the empty leaf. False for a pointer that is no such node. This is what
// lets the code check a resource against what it needs before it trusts it.
bool ResourceNodeShape(const void* node, NodeShape* shape);

}  // namespace ui
