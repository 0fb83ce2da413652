/*
 * Copies the notice into one static buffer, cutting it at 80 characters; a zero first byte stands
 * for no notice.
 */
#include "editor/status_notice.h"

#include <cstring>

namespace editor {
namespace {

char g_notice[kStatusNoticeSize];

}  // namespace

void ShowStatusNotice(const char* text) {
  std::strncpy(g_notice, text, sizeof g_notice - 1);
  g_notice[sizeof g_notice - 1] = '\0';
}

void ClearStatusNotice() {
  g_notice[0] = '\0';
}

const char* StatusNotice() {
  return g_notice[0] != '\0' ? g_notice : nullptr;
}

}  // namespace editor
