// The English key listing (velkrum-en --keys) takes each command's own
// description, written beside its handler.
#include "lang/edition.h"

namespace lang {
namespace {

constexpr KeyListingWords kWords = {
    .editorHeading = "Editor:",
    .mainHeading = "Main screen:",
    .everywhereHeading = "Everywhere:",
    .menuOnly = "menu",
    .macroKey = "the macro list; while recording, end the recording",
};

}  // namespace

const char* EditorCommandDescription(const char*) {
  return nullptr;
}

const char* MainCommandDescription(const char*) {
  return nullptr;
}

const KeyListingWords& KeyListing() {
  return kWords;
}

}  // namespace lang
