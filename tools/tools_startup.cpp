/*
 * Resets the tools by releasing the TeX pull-down and initialising the menu definition.
 */
#include "tools/tools_startup.h"

#include "tools/menu_definition.h"
#include "tools/tex_menu.h"

namespace tools {

void ResetToolModules() {
  FreeTexPullDown();
  MenuDefinitionInit();
}

}  // namespace tools
