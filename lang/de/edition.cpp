// The German edition. Its resource sets are compiled from main.rsrc,
// macro.rsrc and editor.rsrc into generated sources of the build. The texts
// below are code page 437 bytes, as the screen shows them: 0x81 is ü, 0x84
// is ä.
#include "lang/edition.h"

namespace lang {
namespace {

// Supplies the German edition's interface texts, program name and language code as constant data,
// so no setup or call order is needed. Where the letter after a hex escape is itself a hex digit,
// the literal is cut in two: \x81 followed by c would be read as the single escape \x81c, too
// large for a byte. The initializers must keep the member order of EditionTexts, and a member left
// out becomes a null pointer. The three TeX menu texts are 18 characters long, not counting the
// tilde.
constexpr EditionTexts kGerman = {
    .newTextName = "Namenlos.TEX",
    .saveTitle = "Datei sichern",
    .loadTitle = "Datei laden",
    .mainFileTitle = "Hauptdatei ausw\x84hlen",
    .oldTextKeptIn = "Der alte Text liegt in ",
    .statusLine = "Zeile",
    .statusColumn = "Spalte",
    .statusInsert = "Einf\x81gen",
    .statusIndent = "Auto-Tab",
    .statusTab = "Tab",
    .statusUnindent =
        "R\x81"
        "ck-Tab",
    .statusWrap = "Umb",
    .texMenuLabel = " Text setzen      ",
    .texMenuView = " Text ~ansehen  F8 ",
    .texMenuPrint = " Text ~drucken  F9 ",
    .outcomeNotFound = "nicht gefunden",
    .outcomeBroken = "lief nicht bis zum Ende",
    .outcomeExitCode =
        "R\x81"
        "ckgabewert",
    .outcomeDone = "fertig",
    .outcomeError = "Fehler",
    .outcomeErrors = "Fehler",
    .outcomeWarning = "Warnung",
    .outcomeWarnings = "Warnungen",
    .outcomeRerun = "neuer Lauf n\x94tig",
    .noMoreErrors = "Keine weiteren Fehler.",
    .noErrorsOrWarnings = "Keine Fehler und keine Warnungen.",
    .mainFileChosen = "Hauptdatei:",
    .mainFileNone = "Keine Hauptdatei: die Programme bearbeiten den aktuellen Text.",
    .newFile = "Neue Datei: Sichern legt sie an.",
    .macroFileDamaged =
        "Makrodatei besch\x84"
        "digt in Zeile ",
    .macroFileOverwrite =
        "Die Makrodatei wurde nicht ganz geladen. Trotzdem \x81"
        "berschreiben?",
    .notUtf8Notice = "Kein UTF-8 (Latin-1?): Byte f\x81r Byte gelesen",
    .spellDictionary = "de_DE",
    .spellNoDictionary = "Kein W\x94rterbuch ",
    .spellInstallPackage = " installiert: Paket ",
    .spellInstallEnd = " installieren.",
    .spellEndOfText =
        "Die Rechtschreibpr\x81"
        "fung hat das Textende erreicht.",
    .spellListNotSaved = "Die pers\x94nliche Wortliste kann nicht gesichert werden.",
};

}  // namespace

// A string literal: the pointer stays valid for the whole run and is not to be freed.
const char* ProgramName() {
  return "velkrum-de";
}

// Independent of the dictionary name de_DE in the table; changing one leaves the other as it is.
const char* LanguageCode() {
  return "de";
}

// Hands out the one constant table, so callers may keep the reference.
const EditionTexts& Texts() {
  return kGerman;
}

}  // namespace lang
