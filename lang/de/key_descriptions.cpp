// The German words of the key listing (velkrum-de --keys). They go to
// standard output, not to the screen, so they are UTF-8, as the manual pages.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "lang/edition.h"

namespace lang {
namespace {

// Translates command names into German descriptions and supplies the fixed words around them in
// the key listing. Two constant tables, one for editor commands and one for the main screen's,
// pair a name with its words, and a shared binary search serves both through two public functions.
// A name without an entry yields null, which lets the caller fall back to another description.
// Nothing here changes at run time, so the functions can be called in any order, but the search
// depends on both tables staying sorted.
struct Description {
  // The search key, plain ASCII and case-sensitive; it must match the command's name byte for
  // byte.
  const char* name;
  // UTF-8 text, in which an umlaut takes two bytes: its byte length is not its width in columns.
  const char* words;
};

// Sorted by name: looked up by halving.
constexpr Description kEditorCommands[] = {
    {"Backspace", "links löschen, Zeilen verbinden, ausrücken"},
    {"BlanksToTabs", "Leerzeichen in Tabulatoren"},
    {"CopyBlock", "den Block an den Cursor kopieren"},
    {"CopyToClipboard", "den Block in die Zwischenablage kopieren"},
    {"CursorDown", "Cursor nach unten"},
    {"CursorLeft", "Cursor nach links"},
    {"CursorRight", "Cursor nach rechts"},
    {"CursorUp", "Cursor nach oben"},
    {"DeleteBlock", "den Block löschen"},
    {"DeleteChar", "das Zeichen am Cursor löschen"},
    {"DeleteLine", "die Zeile löschen"},
    {"DeleteToLineEnd", "bis zum Ende der Zeile löschen"},
    {"DeleteWord", "das Wort löschen"},
    {"Enter", "die Zeile teilen, automatisch einrücken"},
    {"GoToBlockBegin", "zum Blockanfang"},
    {"GoToBlockEnd", "zum Blockende"},
    {"GoToMarker1", "zur Marke 1"},
    {"GoToMarker2", "zur Marke 2"},
    {"GoToMarker3", "zur Marke 3"},
    {"GoToMarker4", "zur Marke 4"},
    {"GoToMarker5", "zur Marke 5"},
    {"GoToMarker6", "zur Marke 6"},
    {"GoToMarker7", "zur Marke 7"},
    {"GoToRowAndColumn", "zu Zeile und Spalte gehen"},
    {"IndentBlock", "den Block um eine Spalte einrücken"},
    {"IndentBlockBy", "den Block um n Spalten einrücken"},
    {"JumpToPartner", "zum Gegenstück der Klammer am Cursor"},
    {"LineEnd", "Ende der Zeile"},
    {"LineStart", "Anfang der Zeile"},
    {"MouseHeld", "den Block durch Ziehen markieren oder die Bildlaufleiste wiederholen"},
    {"MousePress", "den Cursor setzen oder die Bildlaufleiste bedienen"},
    {"MoveBlock", "den Block an den Cursor verschieben"},
    {"PageDown", "Seite nach unten"},
    {"PageUp", "Seite nach oben"},
    {"PasteClipboard", "die Zwischenablage einfügen"},
    {"PrintBlock", "den Block drucken"},
    {"ReadBlockFile", "eine Datei am Cursor in den Text lesen"},
    {"Redo", "die zuletzt rückgängig gemachte Änderung wiederholen"},
    {"ReflowParagraph", "den Absatz am Cursor bis zur Umbruchspalte neu füllen"},
    {"RepeatSearch", "die Suche oder das Ersetzen wiederholen"},
    {"Replace", "suchen und ersetzen"},
    {"RestoreDeleted", "Gelöschtes wiederherstellen"},
    {"Search", "suchen"},
    {"SetBlockBegin", "den Blockanfang setzen"},
    {"SetBlockEnd", "das Blockende setzen"},
    {"SetMarker1", "Marke 1 setzen"},
    {"SetMarker2", "Marke 2 setzen"},
    {"SetMarker3", "Marke 3 setzen"},
    {"SetMarker4", "Marke 4 setzen"},
    {"SetMarker5", "Marke 5 setzen"},
    {"SetMarker6", "Marke 6 setzen"},
    {"SetMarker7", "Marke 7 setzen"},
    {"Tab", "zum nächsten Tabulator"},
    {"TabSizeDialog", "Größe des Tabulators"},
    {"TabsToBlanks", "Tabulatoren in Leerzeichen"},
    {"TextEnd", "Ende des Texts"},
    {"TextStart", "Anfang des Texts"},
    {"ToggleAutoIndent", "automatisches Einrücken an oder aus"},
    {"ToggleFixedTabulator", "fester Tabulator an oder aus"},
    {"ToggleInsertMode", "einfügen oder überschreiben"},
    {"ToggleUnindent", "Ausrücken an oder aus"},
    {"Undo", "die letzte Änderung rückgängig machen"},
    {"UnindentBlock", "den Block um eine Spalte ausrücken"},
    {"UnindentBlockBy", "den Block um n Spalten ausrücken"},
    {"WheelDown", "Rad nach unten: den Text drei Zeilen weiter rollen"},
    {"WheelUp", "Rad nach oben: den Text drei Zeilen zurück rollen"},
    {"WindowBottom", "letzte Zeile des Fensters"},
    {"WindowTop", "erste Zeile des Fensters"},
    {"WordLeft", "Wort nach links"},
    {"WordRight", "Wort nach rechts"},
    {"WriteBlockFile", "den Block in eine Datei schreiben"},
};

// Must be in strcmp order like the editor table, with capitals before small letters: there
// TabSizeDialog precedes TabsToBlanks because S is 0x53 and s is 0x73. An entry in the wrong place
// still compiles, but lookups may miss it or its neighbours. The tables are separate because a
// name may occur in both, as DeleteBlock does, while other commands differ by name, as Undo and
// UndoMenu do. The file name Namenlos.TEX is spelled out here and has to be kept in step with
// newTextName in the edition's texts.
constexpr Description kMainCommands[] = {
    {"About", "das Info-Fenster"},
    {"ArchivesOptions", "der Dialog Archiv-Optionen"},
    {"Clear", "das aktuelle Fenster leeren und Namenlos.TEX nennen"},
    {"Close", "das aktuelle Fenster schließen"},
    {"Copy", "den Block in die Zwischenablage kopieren"},
    {"Cut", "den Block in die Zwischenablage verschieben"},
    {"DeleteBlock", "den Block löschen"},
    {"EditorOptions", "der Dialog Editor-Optionen"},
    {"HelpBlocks", "Hilfe: Blockbefehle"},
    {"HelpCommandLine", "Hilfe: Befehlszeile"},
    {"HelpCursor", "Hilfe: Cursorbewegung"},
    {"HelpDelete", "Hilfe: Löschen"},
    {"HelpOther", "Hilfe: andere Befehle"},
    {"KeyWordSearch",
     "die Dateien nach einem Schlüsselwort durchsuchen, dann einen der gefundenen Texte wählen"},
    {"Load", "eine Datei ins aktuelle Fenster laden"},
    {"LoadNewWindow", "eine Datei in ein neues Fenster laden"},
    {"MainFile", "die Hauptdatei wählen oder aufheben"},
    {"NewFile", "ein neues Fenster Namenlos.TEX öffnen"},
    {"NextTexError", "zum nächsten Fehler des letzten TeX-Laufs"},
    {"NextWindow", "das nächste Fenster zum aktuellen machen"},
    {"OsShell", "die Shell des Benutzers starten"},
    {"OsWindow", "den Bildschirm zeigen, den das letzte Programm hinterließ"},
    {"Paste", "die Zwischenablage am Cursor einfügen"},
    {"PatternChange", "eine Vorlage ändern"},
    {"PatternDefine", "eine Vorlage festlegen"},
    {"PatternDelete", "eine Vorlage löschen"},
    {"PatternSelect", "eine Vorlage einfügen"},
    {"PreviousWindow", "das vorige Fenster zum aktuellen machen"},
    {"Quit", "alle Fenster schließen und das Programm beenden"},
    {"RedoMenu", "die zuletzt rückgängig gemachte Änderung wiederholen"},
    {"Save", "den aktuellen Text sichern, nach einem Namen fragen, wenn er keinen hat"},
    {"SaveAs", "den aktuellen Text unter einem neuen Namen sichern"},
    {"SaveMacros", "die Makrodatei schreiben"},
    {"SaveOptions", "die Konfigurationsdatei schreiben"},
    {"SearchReplace", "suchen und ersetzen"},
    {"SelectText", "einen der Texte wählen, die die Schlüsselwortsuche fand"},
    {"SpellCheck", "die Rechtschreibung ab dem Cursor prüfen"},
    {"TexEnvironment", "die Datei der TeX-Umgebung bearbeiten"},
    {"TexErrorList",
     "die Fehler und Warnungen des letzten TeX-Laufs auflisten; zu einem davon gehen"},
    {"TexOptions", "das TeX-Menü festlegen"},
    {"TexOutline", "Abschnitte und Marken des Dokuments, aller Quellen; zu einem davon gehen"},
    {"TexReference",
     "nach \\ref{ oder \\cite{: Marken oder .bib-Schlüssel des Dokuments; einen einfügen"},
    {"UndoMenu", "die letzte Änderung des aktuellen Texts rückgängig machen"},
    {"ViewLog", "die Log-Datei der Hauptdatei oder des aktuellen Texts öffnen"},
};

// Takes the table by reference to an array so that its length N is deduced and a new entry needs
// no count adjusted. The result points at the table's own literal and is never to be freed. `name`
// must not be null, since it goes straight to strcmp. If a name stood twice in a table, the first
// entry would win.
template <std::size_t N>
const char* Find(const Description (&table)[N], const char* name) {
  // One past the last entry: both the limit of the search and its answer when every name sorts
  // before the key.
  const Description* end = std::end(table);
  // Finds the first entry whose name is not less than the key. The comparison takes an entry on
  // the left and a bare string on the right, the order in which lower_bound passes them, so no
  // Description has to be built for the key. It must stay a strict "less than"; with <= an exact
  // match would be skipped.
  const Description* found = std::lower_bound(
      std::begin(table), end, name,
      [](const Description& d, const char* key) { return std::strcmp(d.name, key) < 0; });
  // The search gives a position, not a match, so the name is compared again. Looking up "Paste"
  // among the editor commands stops at PasteClipboard, which differs, and gives null. A key after
  // WriteBlockFile, such as "Zoom", stops at the end; that test has to come first, because there
  // is no entry there to read.
  return found != end && std::strcmp(found->name, name) == 0 ? found->words : nullptr;
}

// The headings carry their own colons. The unnamed namespace keeps this kWords apart from the
// table of the same name in remote_words.cpp.
constexpr KeyListingWords kWords = {
    .editorHeading = "Editor:",
    .mainHeading = "Hauptbildschirm:",
    .everywhereHeading = "Überall:",
    .menuOnly = "Menü",
    .macroKey = "die Makroliste; während einer Aufnahme: die Aufnahme beenden",
};

}  // namespace

// A command renamed elsewhere but not in the table causes no error here: the lookup just returns
// null.
const char* EditorCommandDescription(const char* name) {
  return Find(kEditorCommands, name);
}

// Searches only the main table: "Undo" gives null here, while "UndoMenu" is found.
const char* MainCommandDescription(const char* name) {
  return Find(kMainCommands, name);
}

// The same constant object on each call.
const KeyListingWords& KeyListing() {
  return kWords;
}

}  // namespace lang
