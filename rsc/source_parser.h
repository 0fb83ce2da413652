#pragma once
// The text form of a resource set, read into a tree.
//
//   // the single "Ok" button row of a message box
//   resource 20 ok_row {
//     [07 01 00 00 00]              // group header
//     [01 01 00 #3 #4 " Ok "]       // button
//   }
//
// A resource is "resource INDEX NAME", optionally "S=n" and "T=n" to state
// more pointer slots or text bytes than the tree needs, then its root node.
// A list is "{ children }", a leaf "[ items ]" ("[]" is the empty leaf).
// Leaf items: two hex digits (a byte), "#n" (a decimal byte), "wHHHH" and
// "w#n" (a 16-bit word, high byte first), and "text" in UTF-8, stored in code
// page 437, with the escapes \" \\ and \xHH. "//" starts a comment. The
// resources come in index order from 0 without gaps.
#include <string>
#include <string_view>

#include "rsc/resource_tree.h"

namespace rsc {

// False with "file:line: message" in `error` when the text is malformed.
bool ParseResourceSource(std::string_view text, std::string_view fileName, ResourceSetTree* set,
                         std::string* error);

}  // namespace rsc
