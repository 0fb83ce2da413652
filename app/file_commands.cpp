#include "app/file_commands.h"

#include <cstring>

#include "app/replace_questions.h"
#include "editor/status_notice.h"
#include "editor/text_file.h"
#include "editor/undo.h"
#include "host/dos_safe_write.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "ui/char_convert.h"
#include "ui/controls/file_select.h"
#include "ui/controls/path_ops.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr uint16_t kEditorOkButtonRow = 0;  // in the editor set
// What a message box line holds on the smallest screen.
constexpr std::size_t kMessageLength = 72;
constexpr char kCutMark[] = "...";

// A host::MemAlloc copy of `text`; null when `text` is null or memory short.
char* CopyOf(const char* text) {
  if (text == nullptr) return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(host::MemAlloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

// Tells where the copy of the old text is that a failed save left; nothing
// when it left none. A name too long for the line keeps its end, which
// tells the file.
void TellWhereTheOldTextIs() {
  const char* copy = host::DosKeptCopyOfFailedWrite();
  if (*copy == '\0') return;
  const char* intro = lang::Texts().oldTextKeptIn;
  char text[kMessageLength + 1];
  const std::size_t introLength = std::strlen(intro);
  const std::size_t room = kMessageLength - introLength;
  std::size_t length = std::strlen(copy);
  std::memcpy(text, intro, introLength);
  char* end = text + introLength;
  if (length > room) {
    std::memcpy(end, kCutMark, sizeof kCutMark - 1);
    end += sizeof kCutMark - 1;
    copy += length - (room - (sizeof kCutMark - 1));
    length = room - (sizeof kCutMark - 1);
  }
  std::memcpy(end, copy, length);
  end[length] = '\0';
  if (!ui::PushMemorySource(lang::EditorSet())) {
    ui::Beep();
    return;
  }
  void* buttons = ui::LoadResource(kEditorOkButtonRow);
  const uint8_t answer = buttons != nullptr ? ui::MessageBox(text, buttons) : ui::kNoMessageBox;
  ui::FreeResource(buttons);
  ui::PopSource();
  if (answer == ui::kNoMessageBox) ui::Beep();
}

// A text whose contents were replaced is shown from its start.
void ShowFromStart(editor::EditWindow& text) {
  text.topLine = 0;
  text.firstColumn = 0;
  text.flags |= editor::kRedrawFlag;
}

}  // namespace

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (ui::UpperChar(static_cast<unsigned char>(*a)) !=
        ui::UpperChar(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

bool NameText(editor::EditWindow& text, const char* name) {
  char* copy = CopyOf(name);
  if (copy == nullptr) return false;
  host::MemFree(text.fileName);
  text.fileName = copy;
  return true;
}

bool IsUnnamed(const editor::EditWindow& text) {
  return text.fileName == nullptr || SameNameIgnoringCase(text.fileName, lang::Texts().newTextName);
}

uint8_t SaveFile(editor::EditWindow& text, bool alwaysAsk) {
  const bool choose = alwaysAsk || IsUnnamed(text);
  // The file the text came from, as it is now: the name chosen may lead to
  // it again, in another form.
  const host::DosFileStamp ownFile =
      text.fileName != nullptr ? host::DosGetFileStamp(text.fileName) : host::DosFileStamp{};
  if (choose && !ui::FileSelectDialog(&text.fileName, lang::Texts().saveTitle)) return 0;
  const host::DosFileStamp target = host::DosGetFileStamp(text.fileName);
  if ((!choose || SameFile(ownFile, target)) && !MayReplaceFile(text, target)) return 0;
  const uint8_t result = editor::SaveText(&text);
  if (result == 0) {
    text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
    editor::NoteSaved(text);
    return 1;
  }
  if (result == ui::kErrorCannotCreate || result == ui::kErrorDiskFull) {
    ui::ReportError(result);
    TellWhereTheOldTextIs();
    return 0;
  }
  return 1;
}

void SaveModifiedTexts(WindowRing& ring, void (*show)(void* context), void* context) {
  RingNode* const current = ring.current;
  if (current == nullptr) return;
  RingNode* node = current;
  do {
    editor::EditWindow& text = *node->text;
    const bool modified = (text.flags & editor::kModifiedFlag) != 0;
    if (modified && (node == current || !IsUnnamed(text))) {
      ring.current = node;
      if (show != nullptr && node != current) show(context);
      SaveFile(text, false);
    }
    node = node->next;
  } while (node != current);
  ring.current = current;
}

uint8_t LoadByName(editor::EditWindow& text) {
  const uint8_t result = editor::LoadText(&text);
  text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
  ShowFromStart(text);
  if (result == ui::kErrorFileNotFound) {
    ui::ReportError(result);
    return 0;
  }
  if (result == ui::kErrorNoMemory || result == ui::kErrorTooManyLines) ui::ReportError(result);
  TellAboutPartialLoad(text, result);
  return 1;
}

bool NamesNewFile(const char* dosPath) {
  uint8_t attributes;
  if (host::DosGetAttributes(dosPath, &attributes)) return false;
  char folder[host::kDosPathSize];
  ui::CopyPath(folder, dosPath);
  ui::SplitPath(folder, nullptr);
  // A bare name (or a drive and a name) is in a current directory, which
  // exists.
  if (folder[0] == '\0' || folder[std::strlen(folder) - 1] == ':') return true;
  return host::DosGetAttributes(folder, &attributes) && (attributes & host::kDosDirectory) != 0;
}

// The text empty under its name, as a new text is, and the status line
// saying that it is new.
void StartNewFile(editor::EditWindow& text) {
  editor::ClearText(&text, false);
  text.format = editor::NewTextFormat();
  text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
  ShowFromStart(text);
  editor::ShowStatusNotice(lang::Texts().newFile);
}

uint8_t LoadIntoText(editor::EditWindow& text) {
  char* const remembered = text.fileName;
  text.fileName = CopyOf(remembered);
  if (!ui::FileSelectDialog(&text.fileName, lang::Texts().loadTitle)) {
    host::MemFree(text.fileName);
    text.fileName = remembered;
    return 0;
  }
  char* const chosen = text.fileName;
  text.fileName = remembered;
  if (AskToSave(text) == 0) {
    host::MemFree(chosen);
    return 0;
  }
  // Saving under a new name may have replaced the old one.
  host::MemFree(text.fileName);
  text.fileName = chosen;
  if (NamesNewFile(text.fileName)) {
    StartNewFile(text);
    return 1;
  }
  return LoadByName(text);
}

void ClearWindow(editor::EditWindow& text) {
  if (AskToSave(text) == 0) return;
  editor::ClearText(&text, false);
  text.format = editor::NewTextFormat();
  host::MemFree(text.fileName);
  text.fileName = CopyOf(lang::Texts().newTextName);
  text.flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
  ShowFromStart(text);
}

void LoadIntoNewWindow(WindowRing& ring, uint16_t capacity) {
  if (!NewWindow(ring, capacity, false)) return;
  if (LoadIntoText(*CurrentText(ring)) == 0) CloseCurrent(ring);
}

void NewFile(WindowRing& ring, uint16_t capacity) {
  NewWindow(ring, capacity, true);
}

void ChooseMainFile(char** mainFile) {
  if (ui::FileSelectDialog(mainFile, lang::Texts().mainFileTitle)) return;
  host::MemFree(*mainFile);
  *mainFile = nullptr;
}

}  // namespace app
