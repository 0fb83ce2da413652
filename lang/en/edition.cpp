// The English edition. Its resource sets are compiled from main.rsrc,
// macro.rsrc and editor.rsrc into generated sources of the build.
#include "lang/edition.h"

namespace lang {
namespace {

// Strings that end or begin with a space are pieces of a longer message, so the space is part of
// the text: "No dictionary " and " is installed: install the package " would run into their
// neighbours without it. The three texMenu labels are padded to one width, 18 characters each when
// the tilde is not counted, so a changed word needs its run of spaces adjusted. Designated
// initializers must stay in the member order of EditionTexts.
constexpr EditionTexts kEnglish = {
    .newTextName = "Noname.TEX",
    .saveTitle = "Save",
    .loadTitle = "Load",
    .mainFileTitle = "Select Mainfile",
    .oldTextKeptIn = "The old text is kept in ",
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
    .outcomeNotFound = "not found",
    .outcomeBroken = "did not run to its end",
    .outcomeExitCode = "exit code",
    .outcomeDone = "done",
    .outcomeError = "error",
    .outcomeErrors = "errors",
    .outcomeWarning = "warning",
    .outcomeWarnings = "warnings",
    .outcomeRerun = "rerun needed",
    .noMoreErrors = "No more errors.",
    .noErrorsOrWarnings = "No errors or warnings.",
    .mainFileChosen = "Main file:",
    .mainFileNone = "No main file: the tools work on the current text.",
    .newFile = "New file: saving creates it.",
    .macroFileDamaged = "Macro file damaged at line ",
    .macroFileOverwrite = "The macro file did not load whole. Overwrite it?",
    .notUtf8Notice = "Not UTF-8 (Latin-1?): read byte for byte",
    .spellDictionary = "en_US",
    .spellNoDictionary = "No dictionary ",
    .spellInstallPackage = " is installed: install the package ",
    .spellInstallEnd = ".",
    .spellEndOfText = "The spell check has reached the end of the text.",
    .spellListNotSaved = "The personal word list cannot be saved.",
};

}  // namespace

const char* ProgramName() {
  return "velkrum-en";
}

// Separate from spellDictionary, which is "en_US": changing one leaves the other as it was.
const char* LanguageCode() {
  return "en";
}

// The table has static storage, so the reference stays valid for the whole run.
const EditionTexts& Texts() {
  return kEnglish;
}

}  // namespace lang
