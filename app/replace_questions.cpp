/*
 * Compares a text's partial-load flag and remembered file stamp with the file on disk, to warn
 * after a load and ask before a save.
 */
#include "app/replace_questions.h"

#include "ui/message_box.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr uint16_t kOkRow = 20;

// A question that cannot be shown keeps the file: only a clear answer may
// replace it.
bool AskToSaveAnyway(uint16_t message) {
  const uint8_t answer = ui::MessageBoxRes(message, kKeepOrSaveRow);
  if (answer == ui::kNoMessageBox) ui::Beep();
  return answer == kAnswerSaveAnyway;
}

}  // namespace

void TellAboutPartialLoad(const editor::EditWindow& text, uint8_t loadResult) {
  if (loadResult != 0 || !text.partialLoad) return;
  if (ui::MessageBoxRes(kPartialLoadMessage, kOkRow) == ui::kNoMessageBox) ui::Beep();
}

bool MayReplaceFile(const editor::EditWindow& text, const host::DosFileStamp& onDisk) {
  if (!onDisk.exists) return true;
  if (text.partialLoad && !AskToSaveAnyway(kPartialLoadMessage)) return false;
  // Equal stamps need no question. A partly loaded file that also changed on disk is asked about
  // twice, and both answers must be to save.
  return onDisk == text.fileStamp || AskToSaveAnyway(kChangedOnDiskMessage);
}

bool SameFile(const host::DosFileStamp& a, const host::DosFileStamp& b) {
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

}  // namespace app
