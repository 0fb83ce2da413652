// The English edition. Its resource sets are compiled from main.rsrc,
// macro.rsrc and editor.rsrc into generated sources of the build.
#include "lang/edition.h"

namespace lang {
namespace {

constexpr EditionTexts kEnglish = {
    .newTextName = "Noname.TEX",
    .saveTitle = "Save",
    .loadTitle = "Load",
    .mainFileTitle = "Select Mainfile",
    .statusLine = "Line",
    .statusColumn = "Column",
    .statusInsert = "Insert",
    .statusIndent = "Indent",
    .statusTab = "Tab",
    .statusUnindent = "Unindent",
    .statusWrap = "Wrap",
    .texMenuLabel = " TeX:             ",
    .texMenuView = " ~View          F8 ",
    .texMenuPrint = " ~Print         F9 ",
    .notUtf8Notice = "Not UTF-8 (Latin-1?): read byte for byte",
};

}  // namespace

const char* ProgramName() { return "velkrum-en"; }

const EditionTexts& Texts() { return kEnglish; }

}  // namespace lang
