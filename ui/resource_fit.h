#pragma once
// Whether a loaded resource gives the code what it reads from it. The
// loader only knows that a resource is a well-formed tree inside its image;
// a damaged EDIT.RSC can still hold a tree that is not what a dialog, a
// menu or a button row needs (an item class that reads four bytes from a
// one-byte leaf, a header that counts more entries than its list has, a
// hot letter past its label). Each user checks the resource when it is
// opened, and one that does not fit is treated as missing.
#include <cstdint>

#include "lang/edition.h"

namespace ui {

// A dialog resource (see dialog.h): the item header matches the list, the
// geometry, title and footer are leaves, every item names a class with
// the operations its focus needs, and each field node fits its class and
// data size. A dialog from a file source must also declare exactly the
// items (focus flags, classes, data sizes) of resource `index` of the
// built-in main set, since the callers' data records are laid out for
// those.
bool DialogFits(uint16_t index, void* const* root);

// A button row as ItemGroup reads it (control class 7), whose data is
// `dataSize` bytes.
bool ButtonRowFits(const void* node, uint16_t dataSize);

// A message text: a leaf.
bool MessageTextFits(const void* node);

// Whether the set on top, which stands in for the main set `builtIn`, gives
// every resource of it the part the program uses it for, whatever screen
// the program runs on: a dialog declares the built-in one's items, groups
// of as many choices and the same menu titles, and its window opens on the
// smallest screen; a message is a leaf and a button row a row, each fitting
// a message box there. A set that passes never makes a dialog, a menu or a
// message fail to show for what the set holds.
bool SetFitsMainSet(lang::SetImage builtIn);

}  // namespace ui
