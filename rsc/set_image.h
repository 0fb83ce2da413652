#pragma once
// A resource set tree as a set image (the "EDIT.RSC" format) and back.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rsc/resource_tree.h"

namespace rsc {

// Lays the set out: offset table, then each resource with its S and T.
// False with "file:line: message" when a count stated in the source is less
// than the tree needs, a resource needs 64 KiB or more, loaded or stored, or
// the whole image would.
bool BuildSetImage(const ResourceSetTree& set, std::string_view fileName,
                   std::vector<uint8_t>* image, std::string* error);

// Reads every resource of an image's offset table, keeping S and T where
// they are more than the tree needs, so that building the result again gives
// the same image when it was laid out as BuildSetImage does. False with
// "name: message" when the image is damaged.
bool ReadSetImage(std::span<const uint8_t> image, std::string_view name, ResourceSetTree* set,
                  std::string* error);

}  // namespace rsc
