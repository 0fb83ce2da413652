#pragma once
// What makes an edition: its three built-in resource set images and its
// name. velkrum-en and velkrum-de link different implementations.
#include <cstddef>
#include <cstdint>

namespace lang {

struct SetImage {
  const uint8_t* bytes;
  size_t size;
};

SetImage MainSet();
SetImage MacroSet();
SetImage EditorSet();

// "velkrum-en" or "velkrum-de".
const char* ProgramName();
// The edition's language: "en" or "de". Names the installation's data
// subfolder with the edition's own settings.
const char* LanguageCode();

// The texts the code uses directly rather than from a resource set.
struct EditionTexts {
  const char* newTextName;  // the name of an unnamed text
  const char* saveTitle;    // titles of the file selection dialog
  const char* loadTitle;
  const char* mainFileTitle;
  // Before the name of the copy a failed save left of a file's old text.
  const char* oldTextKeptIn;
  const char* statusLine;  // words of the editor's status line
  const char* statusColumn;
  const char* statusInsert;
  const char* statusIndent;
  const char* statusTab;
  const char* statusUnindent;
  const char* statusWrap;
  // The built-in TeX menu entries whose texts differ between editions.
  const char* texMenuLabel;
  const char* texMenuView;
  const char* texMenuPrint;
  // The spell check: the edition's dictionary, the message that none is
  // installed (before the dictionary's name, between it and the package's,
  // after that), the end of the text, and a personal word list that could
  // not be written.
  const char* spellDictionary;
  const char* spellNoDictionary;
  const char* spellInstallPackage;
  const char* spellInstallEnd;
  const char* spellEndOfText;
  const char* spellListNotSaved;
};
const EditionTexts& Texts();

}  // namespace lang
