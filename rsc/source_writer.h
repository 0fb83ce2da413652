#pragma once
// A resource set tree written as source text (the dumper's output), which
// the parser reads back into the same tree.
#include <string>
#include <string_view>
#include <vector>

#include "rsc/resource_tree.h"

namespace rsc {

// `origin` names where the set came from, for the heading comment.
std::string WriteResourceSource(const ResourceSetTree& set, std::string_view origin);

// One leaf as the source writes it: "[01 01 00 03 04 " Ok "]".
std::string LeafSource(const std::vector<uint8_t>& data);

}  // namespace rsc
