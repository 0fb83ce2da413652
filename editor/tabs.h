#pragma once
// Tab stops, automatic indentation, tab/blank conversion, the tab size
// dialog and word wrap.
#include "editor/text_buffer.h"

namespace editor {

void TabKey(EditWindow& window);         // the tab stop routine for Tab
// Indents the cursor line (the new line after Enter) to the first word of
// the nearest line above.
void AutoIndent(EditWindow& window);
void BlanksToTabs(EditWindow& window);   // ^K^X
void TabsToBlanks(EditWindow& window);   // ^K^E
void TabSizeDialog(EditWindow& window);  // ^Q^S, "Size of Tabulator"
// Called by TypeChar when the cursor has passed the wrap column.
void WordWrap(EditWindow& window);

}  // namespace editor
