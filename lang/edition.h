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

// The texts the code uses directly rather than from a resource set.
struct EditionTexts {
  const char* newTextName;  // the name of an unnamed text
  const char* saveTitle;    // titles of the file selection dialog
  const char* loadTitle;
  const char* mainFileTitle;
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
  // The status line after loading a file that is read byte for byte
  // although it holds bytes beyond ASCII: it is not UTF-8.
  const char* notUtf8Notice;
};
const EditionTexts& Texts();

}  // namespace lang
