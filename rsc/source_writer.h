#pragma once
// A resource set tree written as source text (the dumper's output), which
// the parser reads back into the same tree.
#include <string>
#include <string_view>

#include "rsc/resource_tree.h"

namespace rsc {

// `origin` names where the set came from, for the heading comment.
std::string WriteResourceSource(const ResourceSetTree& set, std::string_view origin);

}  // namespace rsc
