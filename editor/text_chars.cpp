/*
 * Tests a character against the current key set or by its code point.
 */
#include "editor/text_chars.h"

#include "host/code_points.h"
#include "ui/key_sets.h"

namespace editor {

bool IsWordSeparator(TextChar character) {
  if (character < host::kFirstExtendedChar) {
    // The cast loses nothing: code page characters end at 255.
    return ui::KeySetHas(*ui::KeySets().wordSeparators, static_cast<uint8_t>(character));
  }
  return host::SeparatesWords(host::CodePointOfExtended(character));
}

}  // namespace editor
