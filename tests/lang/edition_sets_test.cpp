// The German resource sources against the English ones: the same trees,
// node for node, and the same leaves except at the positions of the table
// below, where the German leaf is given. A position is the resource number,
// then the child numbers from the root. A text leaf is its leading bytes
// (item type, hot letter, coordinates) followed by its text; the German
// leaf keeps the English leading bytes unless the table gives its own.
//
// A resource that is still the empty leaf in both editions is being
// written; its rows apply as soon as it has a tree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/cp437.h"
#include "host/utf8.h"
#include "rsc/resource_tree.h"
#include "rsc/source_parser.h"
#include "rsc/source_writer.h"

namespace lang {
namespace {

using Bytes = std::vector<uint8_t>;

// The values are used as indices: into kSetFiles, into both arrays of Editions and into the row
// maps of the last test. A new set therefore needs its file name at the same place in kSetFiles,
// larger arrays, and its name in each loop that lists the three sets.
enum SetName { kMain, kMacro, kEditor };
// In the order of SetName. Each edition's directory holds its sets under these same names, so
// ReadSet needs only the edition to tell the two files apart.
constexpr const char* kSetFiles[] = {"main.rsrc", "macro.rsrc", "editor.rsrc"};

// A leaf as the table writes it: the text after the leading bytes (UTF-8;
// bytes below 0x80 as they are, so "\x18" is the up arrow of code page
// 437), or the whole leaf in hexadecimal.
struct Leaf {
  // Chooses how ExpectedGermanLeaf reads the row. A text is matched against the end of the leaf
  // only and says nothing of the bytes before it; hexadecimal stands for all bytes of the leaf,
  // leading ones included.
  bool hex;
  // A zero byte would end the string, so a text with one in it can only be given in hexadecimal.
  // That form needs two upper-case digits for each byte and single blanks between them, because
  // the English one is compared as a string with what HexText writes.
  const char* content;
};
// Only stores the pointer: the conversion to code page 437 waits for Cp437 at run time, so the
// table can stay constexpr and be written in readable UTF-8. The characters must live as long as
// the table, which string literals do.
constexpr Leaf Text(const char* text) {
  return {false, text};
}
// Counts all bytes: "FF FF 26 06" is a leaf of exactly four, where Text would look for the letters
// and digits themselves.
constexpr Leaf Hex(const char* bytes) {
  return {true, bytes};
}

// One leaf that differs, with the content of both editions. The English side is checked too: when
// the English source changes, the row fails until its translation has been looked at again. Both
// sides must be of one kind, since a hexadecimal German leaf requires a hexadecimal English one.
struct Difference {
  SetName set;
  const char* position;
  Leaf english;
  Leaf german;
  // Replaces the English leading bytes as a whole, so bytes that stay the same have to be
  // repeated. For "1.2.2" it puts 01 09 00 0F 04 in front of the German text; null copies the
  // bytes of the English leaf. Rows with a hexadecimal German leaf do not read it, as they give
  // those bytes already.
  const char* germanLead = nullptr;  // hexadecimal, when the German leading bytes differ
};

// clang-format off
constexpr Difference kDifferences[] = {
    {kMain,   "0.2.0.1", Text("File"), Text("Datei")},
    {kMain,   "0.2.0.2", Text("Edit"), Text("Editieren")},
    {kMain,   "0.2.0.3", Text("Pattern"), Text("Vorlage")},
    {kMain,   "0.2.0.4", Text("Archives"), Text("Archiv")},
    {kMain,   "0.2.0.6", Text("Options"), Text("Optionen")},
    {kMain,   "0.2.0.7", Text("Help"), Text("Hilfe")},
    {kMain,   "0.2.1.1", Text(" Main file         "), Text(" Hauptdatei        ")},
    {kMain,   "0.2.1.3", Text(" Current Window:   "), Text(" Altes Fenster:    ")},
    {kMain,   "0.2.1.4", Text(" Load           F3 "), Text(" Laden          F3 ")},
    {kMain,   "0.2.1.5", Text(" Save           F2 "), Text(" Sichern        F2 ")},
    {kMain,   "0.2.1.6", Text(" Save as       °F2 "), Text(" ... als       °F2 "), "01 05"},
    {kMain,   "0.2.1.7", Text(" Close          F4 "), Text(" Schließen      F4 "), "01 02"},
    {kMain,   "0.2.1.8", Text(" Clear             "), Text(" Inhalt löschen    "), "01 01"},
    {kMain,   "0.2.1.10", Text(" New Window:       "), Text(" Neues Fenster:    ")},
    {kMain,   "0.2.1.11", Text(" Load          °F3 "), Text(" Laden         °F3 "), "01 03"},
    {kMain,   "0.2.1.12", Text(" New File          "), Text(" Neue Datei        ")},
    {kMain,   "0.2.1.14", Text(" Switch window:    "), Text(" Fenster wechseln: ")},
    {kMain,   "0.2.1.15", Text(" Next           F5 "), Text(" Nächstes       F5 "), "01 02"},
    {kMain,   "0.2.1.16", Text(" Previous       F6 "), Text(" Voriges        F6 ")},
    {kMain,   "0.2.1.18", Text(" Quit     °X / °F4 "), Text(" Ende     °X / °F4 ")},
    {kMain,   "0.2.2.1", Text(" cut    "), Text(" Ausschneiden "), "01 01"},
    {kMain,   "0.2.2.2", Text(" copy   "), Text(" Kopieren     ")},
    {kMain,   "0.2.2.3", Text(" paste  "), Text(" Einfügen     ")},
    {kMain,   "0.2.2.4", Text(" delete "), Text(" Löschen      ")},
    {kMain,   "0.2.2.5", Hex("00 00 2D 2D 2D 2D 2D 2D 2D 2D"), Hex("00 00 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D")},
    {kMain,   "0.2.2.6", Text(" search "), Text(" Suchen       ")},
    {kMain,   "0.2.2.7", Text(" spell  "), Text(" Orthografie  "), "01 01"},
    {kMain,   "0.2.2.8", Text(" undo   "), Text(" Rückgängig   ")},
    {kMain,   "0.2.2.9", Text(" redo   "), Text(" Wiederholen  ")},
    {kMain,   "0.2.3.1", Text(" select "), Text(" auswählen  ")},
    {kMain,   "0.2.3.2", Text(" define "), Text(" definieren ")},
    {kMain,   "0.2.3.3", Text(" change "), Text(" ändern     ")},
    {kMain,   "0.2.3.4", Text(" delete "), Text(" löschen    "), "01 01"},
    {kMain,   "0.2.4.1", Text(" Search for key word "), Text(" Schlüsselwort suchen ")},
    {kMain,   "0.2.4.2", Text(" Select text         "), Text(" Textstelle auswählen "), "01 01"},
    {kMain,   "0.2.6.1", Text(" OS-Window     °F5 "), Text(" OS-Fenster    °F5 ")},
    {kMain,   "0.2.6.3", Text(" View log     ^F10 "), Text(" Log-Datei    ^F10 ")},
    {kMain,   "0.2.6.5", Text(" TeX environment   "), Text(" TeX-Umgebung      "), "01 05"},
    {kMain,   "0.2.6.6", Text(" TeX options       "), Text(" TeX-Optionen      "), "01 01"},
    {kMain,   "0.2.6.7", Text(" Archives options  "), Text(" Archiv-Optionen   ")},
    {kMain,   "0.2.6.8", Text(" Editor options    "), Text(" Editor-Optionen   ")},
    {kMain,   "0.2.6.9", Text(" Save options      "), Text(" Optionen sichern  "), "01 01"},
    {kMain,   "0.2.6.10", Text(" Save macros       "), Text(" Makros sichern    "), "01 01"},
    {kMain,   "0.2.7.1", Text(" Editor commands:  "), Text(" Editor-Befehle:   ")},
    {kMain,   "0.2.7.2", Text(" - cursor movement "), Text(" - Cursorbewegung  ")},
    {kMain,   "0.2.7.3", Text(" - delete          "), Text(" - Löschbefehle    ")},
    {kMain,   "0.2.7.4", Text(" - block commands  "), Text(" - Blockfunktionen ")},
    {kMain,   "0.2.7.5", Text(" - other           "), Text(" - Sonstiges       ")},
    {kMain,   "0.2.7.6", Text(" command line      "), Text(" Parameter b.Start "), "01 01"},
    {kMain,   "0.2.7.8", Text(" About             "), Text(" Information       ")},
    {kMain,   "1.1", Text("File has not been saved!"), Text("Die Datei wurde nicht gesichert!"), "06 01 00"},
    {kMain,   "1.2.1", Text(" Save "), Text(" Sichern ")},
    {kMain,   "1.2.2", Text(" Save as "), Text(" Sichern als "), "01 09 00 0F 04"},
    {kMain,   "1.2.3", Text(" Throw away "), Text(" Verwerfen "), "01 01 00 1F 04"},
    {kMain,   "1.3", Hex("FF FF 26 06"), Hex("FF FF 2D 06")},
    {kMain,   "2.2", Text("Patterns"), Text("Vorlagen")},
    {kMain,   "2.4.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "2.6", Text("Pattern selection"), Text("Vorlagenauswahl")},
    {kMain,   "3.1", Text("_Pattern name: "), Text("_Vorlagenname: ")},
    {kMain,   "3.2", Text("_Pattern path: "), Text("_Vorlagenpfad: ")},
    {kMain,   "3.3.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "3.5", Text("Pattern definition"), Text("Vorlagendefinition")},
    // The key word field stands below the files field, its label padded.
    {kMain,   "4.1", Text("_Key word:      "), Text("_Schlüsselwort:            ")},
    {kMain,   "4.2", Text("_Files to scan: "), Text("_Zu durchsuchende Dateien: ")},
    {kMain,   "4.3.2", Text(" Cancel "), Text(" Abbruch ")},
    // The padded labels and the fields of 30 columns set the widths.
    {kMain,   "4.4", Hex("FF FF 32 07"), Hex("FF FF 3D 07")},
    {kMain,   "4.5", Text("Scan files"), Text("Schlüsselwort suchen")},
    {kMain,   "5.2", Text("Available Texts"), Text("Textstellen")},
    {kMain,   "5.4.1", Text(" Load "), Text(" Laden ")},
    {kMain,   "5.4.2", Text(" View "), Text(" Ansehen "), "01 03 00 0D 12"},
    {kMain,   "5.4.3", Text(" Cancel "), Text(" Abbruch "), "01 01 00 1A 12"},
    {kMain,   "5.6", Text("Select Text"), Text("Textauswahl")},
    {kMain,   "6.1", Text("\x18\x19\x1A\x1B  - as usual                  ^\x1A\x1B    - next/previous word"), Text("\x18\x19\x1A\x1B  - wie üblich                ^\x1A\x1B    - Wort weiter/zurück")},
    {kMain,   "6.2", Text("Home  - to beginning of line      ^Home  - first row on screen"), Text("Pos1  - an Zeilenanfang           ^Pos1  - erste Bildschirmzeile")},
    {kMain,   "6.3", Text("End   - to end of line            ^End   - last row on screen"), Text("Ende  - an Zeilenende             ^Ende  - letzte Bildschirmzeile")},
    {kMain,   "6.4", Text("PgUp  - page up                   ^PgUp  - first page of document"), Text("Bild\x18 - Bildschirmseite zurück    ^Bild\x18 - erste Textzeile")},
    {kMain,   "6.5", Text("PgDn  - page down                 ^PgDn  - last page of document"), Text("Bild\x19 - Bildschirmseite weiter    ^Bild\x19 - letzte Textzeile")},
    {kMain,   "6.8", Text("Cursor Movement"), Text("Cursorbewegung")},
    {kMain,   "7.1", Text("\x11--- - delete left character       ^\x11--- - delete line (or ^Y)"), Text("\x11--- - links von Cursor löschen    ^\x11--- - Zeile löschen (oder ^Y)")},
    {kMain,   "7.2", Text("Del  - delete character            ^Q^Y  - delete to end of line"), Text("Entf - bei Cursor löschen          ^Q^Y  - bis Zeilenende löschen")},
    {kMain,   "7.3", Text("^T   - delete word                 ^Q^L  - restore deleted line"), Text("^T   - Wort löschen                ^Q^L  - Zeile wiederherstellen")},
    {kMain,   "7.6", Text("Delete"), Text("Löschbefehle")},
    {kMain,   "8.1", Text("^K^B - mark beginning of block     ^K^K - mark end of block"), Text("^K^B - Blockanfang markieren       ^K^K - Blockende markieren")},
    {kMain,   "8.2", Text("^K^C - copy block                  ^K^V - move block"), Text("^K^C - Block kopieren              ^K^V - Block verschieben")},
    {kMain,   "8.3", Text("^K^Y - delete block                ^K^P - print block"), Text("^K^Y - Block löschen               ^K^P - Block drucken")},
    {kMain,   "8.4", Text("^K^R - read block from file        ^K^W - write block to file"), Text("^K^R - Block aus Datei lesen       ^K^W - Block in Datei schreiben")},
    {kMain,   "8.5", Text("^K^I - move block 1 column right   ^K^U - move block 1 column left"), Text("^K^I - Block 1 Spalte einrücken    ^K^U - Block 1 Spalte zurückrücken")},
    {kMain,   "8.6", Text("^K^O - move block n columns right  ^K^Z - move block n columns left"), Text("^K^O - Block n Spalten einrücken   ^K^Z - Block n Spalten zurückrücken")},
    {kMain,   "8.7", Text("^K^A - paste block from clipboard  ^K^F - copy block to clipboard"), Text("^K^A - Block von Clipboard einf.   ^K^F - Block in Clipboard kopieren")},
    {kMain,   "8.8", Text("^Q^B - jump to beginning of block  ^Q^K - jump to end of block"), Text("^Q^B - Blockanfang suchen          ^Q^K - Blockende suchen")},
    {kMain,   "8.11", Text("Block Commands"), Text("Blockfunktionen")},
    {kMain,   "9.1", Text("Insert - toggle overwrite mode       ^Q^G - jump to line #"), Text("Einfg  - Überschreiben ein/aus       ^Q^G - Zu Zeile gehen")},
    {kMain,   "9.2", Text("^Q^F   - search for text             ^Q^A - replace"), Text("^Q^F   - Suchen                      ^Q^A - Ersetzen")},
    {kMain,   "9.3", Text("^K n   - set marker n (ε {1..7})     ^Q n - jump to marker n"), Text("^K n   - Marke n (ε {1..7}) setzen   ^Q n - Marke n suchen")},
    {kMain,   "9.4", Text("^Q^I   - toggle auto-indent          ^Q^T - toggle fixed tabulator"), Text("^Q^I   - Auto-Tabulator ein/aus      ^Q^T - Fest-Tabulator ein/aus")},
    {kMain,   "9.5", Text("^Q^U   - toggle unindent             ^Q^S - size of fixed tabulator"), Text("^Q^U   - Rück-Tabulator ein/aus      ^Q^S - Fest-Tabulatorgröße")},
    {kMain,   "9.6", Text("^K^X   - convert blanks to tabs      ^K^E - convert tabs to blanks"), Text("^K^X   - Lerzeichen --> Tab          ^K^E - Tab --> Leerzeichen")},
    {kMain,   "9.7", Text("Alt-F1 - define/delete makro"), Text("Alt-F1 - Makro definieren/löschen")},
    {kMain,   "9.10", Text("Other"), Text("Sonstige Befehle")},
    {kMain,   "10.1", Text("Command Line Parameters:"), Text("Kommandozeilenparameter:")},
    {kMain,   "10.2", Text("/N<Number> - Line table's first size; texts grow to 65535"), Text("/N<Zahl>  - Anfangsgröße der Zeilentabelle; bis 65535 Zeilen")},
    {kMain,   "10.3", Text("/C<File>   - Set name of configuration file to \"File\""), Text("/C<Datei> - Setze Namen der Konfigurationsdatei auf \"Datei\"")},
    {kMain,   "10.5", Hex("FF FF 38 08"), Hex("FF FF 3E 08")},
    {kMain,   "10.6", Text("Command Line Parameters"), Text("Parameter beim Programmstart")},
    // The About box has lines of its own: the edition's line and the makers' name.
    {kMain,   "11.5", Text("velkrum-en - English edition"), Text("velkrum-de - Deutsche Ausgabe")},
    {kMain,   "11.8", Text("the Velkrum developers"), Text("die Velkrum-Entwickler")},
    {kMain,   "11.10.1", Text(" Continue "), Text(" Weiter ")},
    {kMain,   "12.1", Text("_Number of copies: "), Text("_Anzahl Exemplare: ")},
    {kMain,   "12.2", Text("_Print from page : "), Text("_Start bei Seite : ")},
    {kMain,   "12.3", Text("_Print to page   : "), Text("_Ende bei Seite  : ")},
    {kMain,   "12.4.1", Text("( ) portrait (normal)"), Text("( ) Normalformat")},
    {kMain,   "12.4.2", Text("( ) landscape"), Text("( ) Querformat")},
    // Hot letter 1, as in English and as 2 of the next one.
    {kMain,   "12.4.3", Text("( ) rotate 180 degrees"), Text("( ) 180 Grad gedreht"), "01 04 01 02 07"},
    {kMain,   "12.4.4", Text("( ) rotate 270 degrees"), Text("( ) 270 Grad gedreht"), "01 04 01 02 08"},
    {kMain,   "12.4.5", Text("( ) reflect in the \\-diagonal"), Text("( ) An \\-Diagonale gespiegelt"), "01 09 01 02 09"},
    {kMain,   "12.4.6", Text("( ) reflect vertically"), Text("( ) Vertikal gespiegelt"), "01 04 01 02 0A"},
    {kMain,   "12.4.7", Text("( ) reflect in the /-diagonal"), Text("( ) An /-Diagonale gespiegelt"), "01 0C 01 02 0B"},
    {kMain,   "12.4.8", Text("( ) reflect horizontally"), Text("( ) Horizontal gespiegelt"), "01 04 01 02 0C"},
    {kMain,   "12.5.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "12.7", Text("Printer Options"), Text("Druckoptionen")},
    {kMain,   "13.1", Text("_View from page : "), Text("_Start bei Seite : ")},
    {kMain,   "13.2", Text("_View up to page: "), Text("_Ende bei Seite  : ")},
    {kMain,   "13.3.1", Text("( ) portrait (normal)"), Text("( ) Normalformat")},
    {kMain,   "13.3.2", Text("( ) landscape"), Text("( ) Querformat")},
    {kMain,   "13.3.3", Text("( ) rotate 180 degrees"), Text("( ) 180 Grad gedreht"), "01 04 01 02 06"},
    {kMain,   "13.3.4", Text("( ) rotate 270 degress"), Text("( ) 270 Grad gedreht"), "01 04 01 02 07"},
    {kMain,   "13.3.5", Text("( ) reflected in the \\-diagonal"), Text("( ) An \\-Diagonale gespiegelt"), "01 09 01 02 08"},
    {kMain,   "13.3.6", Text("( ) reflected vertically"), Text("( ) Vertikal gespiegelt"), "01 04 01 02 09"},
    {kMain,   "13.3.7", Text("( ) reflected in the /-diagonal"), Text("( ) An /-Diagonale gespiegelt"), "01 0C 01 02 0A"},
    {kMain,   "13.3.8", Text("( ) reflected horizontally"), Text("( ) Horizontal gespiegelt"), "01 04 01 02 0B"},
    {kMain,   "13.4.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "13.6", Text("Previewer Options"), Text("Previewer-Optionen")},
    {kMain,   "14.1", Text("_Font   : "), Text("_Schrift: ")},
    {kMain,   "14.2", Text("_Sizes  : "), Text("_Größen:  ")},
    {kMain,   "14.3", Text("_Printer: "), Text("_Drucker: ")},
    {kMain,   "14.4.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "14.6", Text("MF-Job Options"), Text("MF-Job-Optionen")},
    {kMain,   "15.1", Text("Environment for TeX"), Text("Umgebungsvariablen für TeX")},
    {kMain,   "15.2.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "15.4", Text("TeX Environment"), Text("TeX-Umgebung")},
    {kMain,   "16.1", Text("_Path an name of scan program: "), Text("_Pfad und Name des Suchprogramms: ")},
    {kMain,   "16.2", Text("_Parameters of scan program  : "), Text("_Optionen für Suchprogramm      : ")},
    {kMain,   "16.3", Text("_Files to scan               : "), Text("_Zu durchsuchende Dateien       : ")},
    {kMain,   "16.4", Text("_Path and name of result file: "), Text("_Pfad und Name der Ergebnisdatei: ")},
    {kMain,   "16.5.1", Text("( ) Show text in editor"), Text("( ) Text im Editor anzeigen")},
    {kMain,   "16.5.2", Text("( ) Show text in previewer"), Text("( ) Text im Previewer anzeigen")},
    {kMain,   "16.6.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "16.6.3", Text(" Defaults "), Text(" Standardwerte "), "01 01 00 16 0A"},
    // Three columns more for the longer labels before the fields.
    {kMain,   "16.7", Hex("FF FF 36 0C"), Hex("FF FF 39 0C")},
    {kMain,   "16.8", Text("Archives Options"), Text("Archiv-Optionen")},
    {kMain,   "17.1", Text("_Path & name of environment file: "), Text("_Pfad & Name der Umgebungsdatei: ")},
    {kMain,   "17.2", Text("_Path and name of macros file   : "), Text("_Pfad und Name der Makrodatei  : ")},
    {kMain,   "17.3", Text("_Default mask for file selection: "), Text("_Standardmaske bei Dateiauswahl: ")},
    {kMain,   "17.4", Text("_Maximum number of rows per file: "), Text("_Maximale Zeilenzahl pro Text  : ")},
    {kMain,   "17.5", Text("_Auto word wrap at column       : "), Text("_Auto-Zeilenumbruch in Spalte  : ")},
    {kMain,   "17.6", Text("_Default tabulator size         : "), Text("_Standard-Tabulatorgröße       : ")},
    {kMain,   "17.7.1", Text("Automatically save options     : [ ]"), Text("Optionen automatisch sichern      : [ ]"), "01 01 25 02 08"},
    {kMain,   "17.7.2", Text("Automatically save macros      : [ ]"), Text("Makros automatisch sichern        : [ ]"), "01 00 25 02 09"},
    {kMain,   "17.7.3", Text("Insert patterns in new window  : [ ]"), Text("Vorlagen in neues Fenster einfügen: [ ]"), "01 00 25 02 0A"},
    {kMain,   "17.7.4", Text("Make backup copies             : [ ]"), Text("Sicherungskopien anlegen          : [ ]"), "01 0A 25 02 0B"},
    {kMain,   "17.7.5", Text("Allow control charaters in text: [ ]"), Text("Control-Zeichen im Text zulassen  : [ ]"), "01 00 25 02 0C"},
    {kMain,   "17.7.6", Text("TeX sources without colours    : [ ]"), Text("TeX-Quellen ohne Farben           : [ ]"), "01 00 25 02 0D"},
    {kMain,   "17.8.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "17.8.3", Text(" Defaults "), Text(" Standardwerte "), "01 01 00 16 0F"},
    {kMain,   "17.9", Hex("FF FF 31 11"), Hex("FF FF 30 11")},
    {kMain,   "17.10", Text("Editor Options"), Text("Editor-Optionen")},
    {kMain,   "18.1.2", Text(" Insert "), Text(" Einfügen ")},
    // The six German buttons do not fit one row of the list dialog: Ok to
    // Ändern stay in row 8, Löschen and Standardwerte go to row 11 below,
    // and the dialog grows by those three rows.
    {kMain,   "18.1.3", Text(" Append "), Text(" Anhängen "), "01 01 00 14 08"},
    {kMain,   "18.1.4", Text(" Change "), Text(" Ändern "), "01 01 00 20 08"},
    {kMain,   "18.1.5", Text(" Delete "), Text(" Löschen "), "01 01 00 02 0B"},
    {kMain,   "18.1.6", Text(" Defaults "), Text(" Standardwerte "), "01 01 00 0D 0B"},
    {kMain,   "18.4", Hex("FF FF 3C 0A"), Hex("FF FF 3C 0D")},
    {kMain,   "18.5", Text("Menu-Definition"), Text("Menü-Definition")},
    // The entry dialog keeps the English places, field widths and
    // window: its German texts fit them. The hot letters are the German
    // ones, on the English columns and rows.
    {kMain,   "19.1", Text("_Name of menu entry   : "), Text("_Text des Menüeintrags: ")},
    {kMain,   "19.2", Text("_Name of program      : "), Text("_Name des Programms   : ")},
    {kMain,   "19.3", Text("_Options for program  : "), Text("_Optionen für Programm: ")},
    {kMain,   "19.4", Text("_Hotkey for Invokation: "), Text("_Hotkey zum Aufruf    : ")},
    {kMain,   "19.5", Text("<<Press ^A + HotKey>>"), Text("<<Drücke ^A + HotKey>>")},
    {kMain,   "19.6.1", Text("( ) Separator"), Text("( ) Trennzeile"), "01 09 01 02 06"},
    {kMain,   "19.6.3", Text("( ) Previewer"), Text("( ) Previewer"), "01 04 01 02 08"},
    {kMain,   "19.6.4", Text("( ) DVI-Driver"), Text("( ) DVI-Treiber")},
    {kMain,   "19.6.7", Text("( ) other"), Text("( ) andere"), "01 04 01 02 0C"},
    // Hot letter i: u is "TeX-Umgebung"'s.
    {kMain,   "19.7.1", Text("[ ] autosave file before start"), Text("[ ] Automatisch Sichern vor Start"), "01 0B 01 18 06"},
    {kMain,   "19.7.2", Text("[ ] pass filename with extension"), Text("[ ] Dateinamenextension übergeben"), "01 0F 01 18 07"},
    {kMain,   "19.7.3", Text("[ ] don't use TeX-Environment"), Text("[ ] TeX-Umgebung nicht benutzen"), "01 08 01 18 08"},
    {kMain,   "19.7.4", Text("[ ] close window on exit"), Text("[ ] Fenster nach Ende schliessen"), "01 04 01 18 09"},
    {kMain,   "19.8.1", Text("( ) standard resp. PM"), Text("( ) Standard bzw. PM"), "01 04 01 18 0B"},
    {kMain,   "19.8.2", Text("( ) fullscreen"), Text("( ) Gesamtbildschirm"), "01 04 01 18 0C"},
    {kMain,   "19.8.3", Text("( ) window"), Text("( ) Fenster"), "01 0A 01 18 0D"},
    {kMain,   "19.9.1", Text("( ) normal size"), Text("( ) normale Größe"), "01 04 01 32 0B"},
    {kMain,   "19.9.2", Text("( ) maximize"), Text("( ) maximale Größe"), "01 04 01 32 0C"},
    {kMain,   "19.9.3", Text("( ) minimize"), Text("( ) Symbolgröße"), "01 05 01 32 0D"},
    {kMain,   "19.10.2", Text(" Cancel "), Text(" Abbruch "), "01 02 00 0A 0F"},
    {kMain,   "19.11", Hex("FF FF 4A 11"), Hex("FF FF 4A 11")},
    {kMain,   "19.12", Text("Menu-Definition"), Text("Menü-Definition")},
    {kMain,   "21", Text("Configuration file cannot be saved."), Text("Konfigurationsdatei kann nicht gesichert werden.")},
    {kMain,   "22", Text("You defined no patterns."), Text("Es sind keine Vorlagen definiert.")},
    {kMain,   "23", Text("You can define only 20 patterns."), Text("Es können nur 20 Vorlagen definiert werden.")},
    {kMain,   "24", Text("Patern not found."), Text("Vorlage nicht vorhanden.")},
    {kMain,   "25", Text("Invalid maximum row number (parameter /N)."), Text("Ungültige Zeilenanzahl (Parameter /N).")},
    {kMain,   "26", Text("Could not find this key word."), Text("Das Schlüsselwort konnte nicht gefunden werden.")},
    // The questions before a save replaces a file that is not what the text was made from.
    {kMain,   "27", Text("File was not loaded completely!"), Text("Die Datei wurde nicht vollständig geladen!")},
    {kMain,   "28.1", Text(" Cancel "), Text(" Abbruch ")},
    {kMain,   "28.2", Text(" Save anyway "), Text(" Trotzdem sichern "), "01 01 00 0F 04"},
    {kMain,   "29", Text("File was changed by another program!"), Text("Die Datei wurde von einem anderen Programm geändert!")},
    {kMain,   "30.2", Text("Errors and Warnings"), Text("Fehler und Warnungen"), "1B 00 00"},
    {kMain,   "30.4.1", Text(" Go to "), Text(" Hingehen ")},
    {kMain,   "30.4.2", Text(" Cancel "), Text(" Abbruch "), "01 01 00 11 12"},
    {kMain,   "30.6", Text("TeX Messages"), Text("Meldungen von TeX")},
    {kMain,   "31.1", Text("Not in the dictionary:"), Text("Nicht im Wörterbuch:")},
    {kMain,   "31.4", Text("Suggestions"), Text("Vorschläge")},
    {kMain,   "31.5.1", Text(" Replace "), Text(" Ersetzen ")},
    {kMain,   "31.5.2", Text(" Replace all "), Text(" Alle ersetzen "), "01 01 00 10 09"},
    {kMain,   "31.5.3", Text(" Add "), Text(" Hinzufügen "), "01 01 00 22 09"},
    {kMain,   "31.5.4", Text(" Ignore "), Text(" Ignorieren ")},
    // Columns 17 and 38: the wider German buttons of the row would touch.
    {kMain,   "31.5.5", Text(" Ignore all "), Text(" Immer ignorieren "), "01 02 00 11 0C"},
    {kMain,   "31.5.6", Text(" Cancel "), Text(" Abbrechen "), "01 02 00 26 0C"},
    {kMain,   "31.6", Text("Replace with: "), Text("Ersetzen durch: ")},
    {kMain,   "31.9", Text("Spelling"), Text("Rechtschreibung")},
    {kMain,   "32.2", Text("Sections and Labels"), Text("Abschnitte und Marken"), "1B 00 00"},
    {kMain,   "32.4.1", Text(" Go to "), Text(" Hingehen ")},
    {kMain,   "32.4.2", Text(" Cancel "), Text(" Abbruch "), "01 01 00 11 12"},
    {kMain,   "32.6", Text("Document Outline"), Text("Gliederung des Dokuments")},
    {kMain,   "33.2", Text("References"), Text("Verweise"), "22 00 00"},
    {kMain,   "33.4.1", Text(" Insert "), Text(" Einfügen ")},
    {kMain,   "33.4.2", Text(" Cancel "), Text(" Abbruch "), "01 01 00 11 12"},
    {kMain,   "33.6", Text("Insert Reference"), Text("Verweis einfügen")},
    {kMacro,  "0.1.2", Text(" Record "), Text(" Aufnehmen "), "01 01 00 0A 09"},
    {kMacro,  "0.1.3", Text(" Activate "), Text(" Aufrufen "), "01 04 00 18 09"},
    // Column 37: at column 34 its frame would cover the end of the wider
    // " Aufrufen " before it; at 37 a blank parts the two.
    {kMacro,  "0.1.4", Text(" Change "), Text(" Ändern "), "01 01 00 25 09"},
    {kMacro,  "0.1.5", Text(" Delete "), Text(" Löschen ")},
    {kMacro,  "0.1.6", Text(" Load "), Text(" Laden "), "01 03 00 0F 0C"},
    {kMacro,  "0.1.7", Text(" Save "), Text(" Sichern "), "01 01 00 19 0C"},
    {kMacro,  "0.1.8", Text(" Save as "), Text(" ...als "), "01 01 00 25 0C"},
    {kMacro,  "0.5", Text("Makro Management"), Text("Makrobearbeitung")},
    {kMacro,  "1.1.1", Text(" Cancel "), Text(" Zurück ")},
    {kMacro,  "1.1.2", Text(" Record "), Text(" Aufnehmen "), "01 01 00 0D 01"},
    {kMacro,  "1.1.3", Text(" Load "), Text(" Laden "), "01 01 00 1B 01"},
    {kMacro,  "1.2", Hex("FF FF 22 03"), Hex("FF FF 25 03")},
    {kMacro,  "1.3", Text("Makro Management"), Text("Makrobearbeitung")},
    {kMacro,  "2.2", Text("_1st Key: "), Text("_1.Taste: ")},
    {kMacro,  "2.3", Text("(Type ^A, then Key)"), Text("(Drücke ^A, danach Taste)")},
    {kMacro,  "2.4", Text("_2nd Key: "), Text("_2.Taste: ")},
    {kMacro,  "2.5", Text("(Type ^B, then Key)"), Text("(Drücke ^B, danach Taste)")},
    {kMacro,  "2.6.2", Text(" Cancel "), Text(" Abbruch ")},
    {kMacro,  "4.1", Text(" No "), Text(" Nein ")},
    {kMacro,  "4.2", Text(" Yes "), Text(" Ja "), "01 01 00 0C 04"},
    {kMacro,  "5", Text("This macro already exists! Overwrite?"), Text("Makro existiert schon! Überschreiben?")},
    {kMacro,  "6", Text("This macro does not exist!"), Text("Dieses Makro existiert nicht!")},
    {kMacro,  "7", Text("Macro deleted."), Text("Makro gelöscht.")},
    {kMacro,  "8", Text("Not enough memory to record macro."), Text("Nicht genug Speicher zum Aufzeichnen des Makros.")},
    {kMacro,  "9", Text("Macro recording finished."), Text("Makroaufzeichnung beendet.")},
    {kMacro,  "10", Text("macros.dat"), Text("Makros.DAT")},
    {kEditor, "1", Text("File not found."), Text("Datei nicht gefunden.")},
    {kEditor, "2", Text("File cannot be created."), Text("Datei kann nicht erzeugt werden.")},
    {kEditor, "3", Text("Not enough memory."), Text("Unzureichender Kernspeicher.")},
    {kEditor, "4", Text("Disk full."), Text("Disketten-/Plattenplatz erschöpft.")},
    {kEditor, "5", Text("You didn't enter a search string."), Text("Sie haben keinen Suchtext eingegeben.")},
    {kEditor, "6", Text("Search string not found."), Text("Suchtext nicht gefunden.")},
    {kEditor, "7", Text("Invalid column number."), Text("Ungültige Spaltenangabe.")},
    {kEditor, "8", Text("Invalid row number."), Text("Ungültige Zeilenangabe.")},
    {kEditor, "9.1", Text("_Size of Tabulator: "), Text("_Tabulatorgröße: ")},
    {kEditor, "9.2.2", Text(" Cancel "), Text(" Abbruch ")},
    {kEditor, "9.3", Hex("FF FF 1A 06"), Hex("FF FF 17 06")},
    {kEditor, "9.4", Text("Size of Tabulator"), Text("Tabulatorgröße")},
    {kEditor, "10.1", Text("Filename:"), Text("Dateiname:")},
    {kEditor, "10.2", Text("Path    :"), Text("Suchpfad:")},
    {kEditor, "10.5", Text("Files"), Text("Dateien"), "07 05 00"},
    {kEditor, "10.6", Text("Directories"), Text("Verzeichnisse"), "16 05 00"},
    {kEditor, "10.9.2", Text(" Cancel "), Text(" Zurück "), "01 01 00 0A 0F"},
    {kEditor, "11.1", Text("_Search    : "), Text("_Suchtext  : ")},
    {kEditor, "11.2", Text("_Replace by: "), Text("_Ersatztext: ")},
    {kEditor, "11.3.1", Text("[ ] Start search at top of text"), Text("[ ] Suche am Textanfang beginnen")},
    {kEditor, "11.3.2", Text("[ ] Search only in marked block"), Text("[ ] Suche nur im markierten Block")},
    {kEditor, "11.3.3", Text("[ ] Ignore case"), Text("[ ] Groß-/Kleinschreibung ignorieren")},
    // Hot letter W: the English index would fall on the blank after "Wörter".
    {kEditor, "11.3.4", Text("[ ] Search only for whole words"), Text("[ ] Nur ganze Wörter suchen"), "01 0E 01 02 07"},
    // Hot letter t, as in the replace question: s is " Suchen "'s.
    {kEditor, "11.3.5", Text("[ ] Replace without confirmation"), Text("[ ] Ohne Bestätigung ersetzen"), "01 0C 01 02 08"},
    {kEditor, "11.4.1", Text(" Search "), Text(" Suchen ")},
    {kEditor, "11.4.2", Text(" Replace "), Text(" Ersetzen ")},
    // Column 31: at column 27 its frame would cover the end of the wider
    // " Ersetzen " before it; at 31 a blank parts the two, as in English.
    {kEditor, "11.4.3", Text(" Cancel "), Text(" Abbruch "), "01 01 00 1F 0B"},
    {kEditor, "11.6", Text("Search and Replace"), Text("Suchen und Ersetzen")},
    {kEditor, "12.1.1", Text("[ ] Replace without confirmation"), Text("[ ] Ohne Bestätigung ersetzen")},
    {kEditor, "12.2.1", Text(" Replace "), Text(" Ersetzen ")},
    {kEditor, "12.2.2", Text(" Continue "), Text(" Weiter "), "01 01 00 10 05"},
    {kEditor, "12.2.3", Text(" Cancel "), Text(" Abbruch "), "01 01 00 1B 05"},
    {kEditor, "12.4", Text("Replace?"), Text("Ersetzen?")},
    {kEditor, "13.1", Text("_Goto - Row   : "), Text("_Gehe zu - Zeile : ")},
    {kEditor, "13.2", Text("_- Column: "), Text("_- Spalte: ")},
    {kEditor, "13.3.2", Text(" Cancel "), Text(" Abbruch ")},
    {kEditor, "13.4", Hex("FF FF 19 07"), Hex("FF FF 1B 07")},
    {kEditor, "14", Text("More lines than Velkrum can hold (65535)."), Text("Mehr Zeilen, als Velkrum fassen kann (65535).")},
};
// clang-format on

Bytes Cp437(std::string_view text) {
  // Goes through the text one character at a time and adds one byte for each. "für" is four bytes
  // of UTF-8, 66 C3 BC 72, and becomes three, 66 81 72. ExpectedGermanLeaf depends on this length,
  // as it counts the text back from the end of the leaf.
  Bytes bytes;
  for (size_t i = 0; i < text.size();) {
    // The cast is needed where char is signed: C3 would be negative there and pass for ASCII.
    // Bytes below 0x80 go through without a lookup, so "\x18" keeps its value, whatever the
    // conversion from Unicode does with control characters.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      bytes.push_back(static_cast<uint8_t>(text[i++]));
      continue;
    }
    // Here i is at the first byte of a character, because each round moves past a whole one. The
    // scan gets the rest of the text and tells how many bytes this character takes.
    const host::Utf8Scan scan = host::ScanUtf8(text.substr(i));
    // Kept as an int because a negative result means that the code page has no such character;
    // once cast to a byte, it could not be told from a real one.
    const int byte = host::UnicodeToCp437(scan.character);
    // The ASSERT forms work only in functions that return void, so these are expectations. A
    // character that fails is reported and still adds a byte, and the comparison of the row goes
    // on with it.
    EXPECT_EQ(scan.status, host::Utf8Scan::Status::Complete) << text;
    EXPECT_GE(byte, 0) << "no code page 437 form in " << text;
    bytes.push_back(static_cast<uint8_t>(byte));
    // For ü this is two bytes. The loop ends only because it moves on each time, so it relies on a
    // length of at least one.
    i += scan.length;
  }
  return bytes;
}

Bytes HexBytes(std::string_view hex) {
  // Reads in steps of three: two digits and the character that parts them, which is skipped
  // unread. "01 05" has five characters, so the rounds start at 0 and 3 and give the bytes 1 and
  // 5. Adding one to i, instead of taking one from size(), keeps an empty string from wrapping
  // around; it gives no bytes.
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) {
    // Two digits reach at most FF, so the cast loses nothing. std::stoi needs a std::string, hence
    // the copy, and throws when it finds no digit to convert.
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

std::string HexText(const Bytes& bytes) {
  // The inverse of HexBytes, in the table's notation. The exact form matters: ExpectedGermanLeaf
  // compares the result with the string in the table, so lower-case digits or another separator
  // would fail the hexadecimal rows even with the right bytes.
  std::string text;
  for (uint8_t byte : bytes) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // A blank goes before each byte but the first, so none trails at the end; no bytes give an
    // empty string.
    if (!text.empty()) text += ' ';
    // The upper four bits, then the lower four: 2D gives 2 and 13, written as 2 and D.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// Reads and parses one set of one edition, such as main.rsrc of "de". A parse error is reported
// with the parser's message but does not stop the test, since the function has to return a tree.
// The tests therefore compare the numbers of resources before they index both editions.
rsc::ResourceSetTree ReadSet(const std::string& edition, SetName set) {
  const std::string path = std::string(VELKRUM_LANG_DIR) + "/" + edition + "/" + kSetFiles[set];
  std::ifstream in(path, std::ios::binary);
  // The braces make this a variable: with parentheses, the line would declare a function. A stream
  // that failed to open gives an empty text, which goes to the parser like any other.
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  rsc::ResourceSetTree tree;
  std::string error;
  EXPECT_TRUE(rsc::ParseResourceSource(text, path, &tree, &error)) << error;
  return tree;
}

// All six sets, read afresh by each test that makes one. The nodes that WalkTogether passes on and
// NodeAt returns lie inside these trees, so the object has to live as long as they are used; both
// tests keep it to their end.
struct Editions {
  // Indexed by SetName, like the German array, so one index gives the two sides of a comparison.
  rsc::ResourceSetTree english[3];
  rsc::ResourceSetTree german[3];
  // The expectations in ReadSet may run in a constructor, as they need no early return. Parse
  // errors count for the test that is making the object, and the constructor goes on to the next
  // set after one.
  Editions() {
    for (SetName set : {kMain, kMacro, kEditor}) {
      english[set] = ReadSet("en", set);
      german[set] = ReadSet("de", set);
    }
  }
};

std::string Where(SetName set, const std::string& position) {
  return std::string(kSetFiles[set]) + " " + position;
}

// True for the empty leaf of a resource that has no tree yet. An empty list is not one: it has a
// shape already, and rows below it are expected to be met.
bool Placeholder(const rsc::Node& root) {
  return !root.isList && root.data.empty();
}

// The node at `position` ("0.2.1.6"), or null when the tree has none there.
const rsc::Node* NodeAt(const rsc::ResourceSetTree& tree, std::string_view position) {
  // Null until the first number has been used, which is how the loop knows that this number picks
  // a resource and each later one a child. For "0.2.1" it goes from the root of resource 0 to its
  // child 2 and then to that node's child 1.
  const rsc::Node* node = nullptr;
  size_t start = 0;
  // After the last number, end is the size and start is one more, which ends the loop: in "0.2"
  // start is 0, then 2, then 4. An empty number, as in "" or "0.", still gets in, and std::stoul
  // throws on it instead of a node being returned.
  while (start <= position.size()) {
    size_t end = position.find('.', start);
    if (end == std::string_view::npos) end = position.size();
    const size_t index = std::stoul(std::string(position.substr(start, end - start)));
    if (node == nullptr) {
      // A resource number past the end is an answer, not an error: the last test asks about rows
      // whose resource may not exist.
      if (index >= tree.resources.size()) return nullptr;
      node = &tree.resources[index].root;
    } else {
      // Tested before the child is taken: a leaf has no children to go down to, and a list may be
      // too short.
      if (!node->isList || index >= node->children.size()) return nullptr;
      // Points into the tree itself, so the result is good only while the tree lives and its lists
      // do not change.
      node = &node->children[index];
    }
    start = end + 1;
  }
  return node;
}

// Walks both trees together, calling `leaves` for each pair of leaves at
// the same position; reports the first place where the shapes part.
template <typename LeafPair>
void WalkTogether(SetName set, const rsc::Node& english, const rsc::Node& german,
                  const std::string& position, LeafPair leaves) {
  // Where one side is a list and the other a leaf, nothing below can be paired. The return leaves
  // this node only: the calling loop goes on with the next child, so one run can report several
  // places.
  if (english.isList != german.isList) {
    ADD_FAILURE() << Where(set, position) << ": "
                  << (english.isList ? "a list in English, a leaf in German"
                                     : "a leaf in English, a list in German");
    return;
  }
  // Both nodes are of the same kind by now, so the English one answers for both.
  if (!english.isList) {
    leaves(position, english, german);
    return;
  }
  // With different counts, an inserted child would shift those after it, and pairing by number
  // would compare unrelated leaves or run past the shorter list. The whole list is skipped
  // instead; table rows below it then count as not met in the second test and are reported as
  // well.
  if (english.children.size() != german.children.size()) {
    ADD_FAILURE() << Where(set, position) << ": " << english.children.size()
                  << " children in English, " << german.children.size() << " in German";
    return;
  }
  for (size_t i = 0; i < english.children.size(); ++i) {
    WalkTogether(set, english.children[i], german.children[i], position + "." + std::to_string(i),
                 leaves);
  }
}

// Compares names and shapes only: the function for the leaves does nothing, so differing texts
// pass here. Together with the table test this tells a wrong tree from a missing or wrong row.
TEST(EditionSets, GermanSetsHaveTheEnglishTrees) {
  const Editions editions;
  for (SetName set : {kMain, kMacro, kEditor}) {
    const auto& english = editions.english[set].resources;
    const auto& german = editions.german[set].resources;
    // Ends the test, the sets still to come included, because the loop below uses the English
    // count for both editions and would read past the end of a shorter German one.
    ASSERT_EQ(english.size(), german.size()) << kSetFiles[set] << ": resources";
    for (size_t r = 0; r < english.size(); ++r) {
      // A wrong name does not keep the trees from being compared, so the walk still follows.
      EXPECT_EQ(english[r].name, german[r].name) << Where(set, std::to_string(r));
      // Starts with the bare resource number, without a dot. That is already the full position
      // when the root is a leaf, as for the messages from "21" on.
      WalkTogether(set, english[r].root, german[r].root, std::to_string(r),
                   [](const std::string&, const rsc::Node&, const rsc::Node&) {});
    }
  }
}

// The German leaf that a row of the table asks for, given the English leaf.
Bytes ExpectedGermanLeaf(const Difference& row, const Bytes& englishLeaf) {
  // In this branch nothing is carried over from the English leaf: it is only checked against the
  // row, and the row's German bytes are the whole result, even where that check has failed.
  if (row.german.hex) {
    EXPECT_TRUE(row.english.hex) << row.position;
    // Compares the notation, not the bytes, so a failure shows both sides in the form in which the
    // row is written.
    EXPECT_EQ(HexText(englishLeaf), row.english.content) << Where(row.set, row.position);
    return HexBytes(row.german.content);
  }
  // Converted before it is compared: the ° of a menu line is two bytes in the table but one in the
  // leaf.
  const Bytes englishText = Cp437(row.english.content);
  // The size is tested first, since for a leaf shorter than the text the subtraction would go
  // before its beginning. Only the end is compared, so a row with just the last words of a text
  // gets through here as well; without germanLead, the words before them then count as leading
  // bytes and are asked of the German leaf unchanged.
  const bool endsWithText =
      englishLeaf.size() >= englishText.size() &&
      std::equal(englishText.begin(), englishText.end(), englishLeaf.end() - englishText.size());
  EXPECT_TRUE(endsWithText) << Where(row.set, row.position) << ": the English leaf "
                            << HexText(englishLeaf) << " does not end with \""
                            << row.english.content << "\"";
  // Without the text at the end, nothing tells how many bytes lead, and the subtraction below
  // could go out of range. The caller compares the empty leaf like any other, so a German leaf
  // with content is reported too.
  if (!endsWithText) return {};
  // The English leading bytes are whatever stands before the text, however many there are, so item
  // types need not be known here. In "1.2.2" the row's own five bytes are taken instead, and the
  // 13 of " Sichern als " follow: 18 in all.
  Bytes expected = row.germanLead != nullptr
                       ? HexBytes(row.germanLead)
                       : Bytes(englishLeaf.begin(), englishLeaf.end() - englishText.size());
  const Bytes germanText = Cp437(row.german.content);
  // No length or terminator is added: the text runs to the end of the leaf, which is also what the
  // check of the English leaf takes for granted.
  expected.insert(expected.end(), germanText.begin(), germanText.end());
  return expected;
}

// Works in two directions: the walk shows that each pair of leaves it reaches is equal or as its
// row says, and the loop after it looks for rows the walk did not reach. The first finds a German
// text missing from the table, the second a row whose position is gone or mistyped.
TEST(EditionSets, LeavesDifferExactlyWhereTheGermanTableSays) {
  const Editions editions;
  // One map for each set, since positions repeat between sets: "10.5" is in both the main and the
  // editor rows. The pointers stay valid because the table is a constant with static storage.
  std::map<std::string, const Difference*> rows[3];
  for (const Difference& row : kDifferences) {
    // emplace keeps the first row of a position and says false for a second one. That second row
    // is reported and then not used, so its content is not checked in this run.
    EXPECT_TRUE(rows[row.set].emplace(row.position, &row).second)
        << Where(row.set, row.position) << " is listed twice";
  }
  for (SetName set : {kMain, kMacro, kEditor}) {
    const auto& english = editions.english[set].resources;
    const auto& german = editions.german[set].resources;
    ASSERT_EQ(english.size(), german.size()) << kSetFiles[set];
    // The positions where the walk found a leaf in both trees and a row for it. Made anew for each
    // set, as the same position can occur in another.
    std::map<std::string, bool> met;
    for (size_t r = 0; r < english.size(); ++r) {
      WalkTogether(set, english[r].root, german[r].root, std::to_string(r),
                   [&](const std::string& position, const rsc::Node& en, const rsc::Node& de) {
                     const auto row = rows[set].find(position);
                     // A leaf without a row must be alike in both editions. A translated text that
                     // was not entered in the table fails here, and so does a button moved in one
                     // edition alone.
                     if (row == rows[set].end()) {
                       EXPECT_EQ(rsc::LeafSource(de.data), rsc::LeafSource(en.data))
                           << Where(set, position) << " (German line " << de.line
                           << ") differs but is not in the table";
                       return;
                     }
                     // Noted before the comparison: a row whose German leaf is wrong has still
                     // been reached, and should not be reported a second time as no leaf.
                     met[position] = true;
                     // The expectation is built from the English leaf as read, so leading bytes
                     // that the row does not give follow a change in the English source. The two
                     // sides of a row need not differ: "19.11" has the same bytes twice and simply
                     // holds both editions to them.
                     EXPECT_EQ(rsc::LeafSource(de.data),
                               rsc::LeafSource(ExpectedGermanLeaf(*row->second, en.data)))
                         << Where(set, position) << " (German line " << de.line << ")";
                   });
    }
    // A row can be left over because its position is wrong, because a list stands where it expects
    // a leaf, or because the walk skipped that part of the tree for its shape.
    for (const auto& [position, row] : rows[set]) {
      if (met.contains(position)) continue;
      // Only the first number is looked up: "18.1.3" asks for resource 18. For "21" find returns
      // npos, and substr takes the whole string. The temporary string lives until the call has
      // returned, and the result points into the tree, not into the string.
      const rsc::Node* resource =
          NodeAt(editions.english[set], position.substr(0, position.find('.')));
      // An empty leaf excuses the rows below it; a number past the last resource does not. Asking
      // the English edition is enough, as a German tree beside an English leaf has already failed
      // in the walk. A row for the bare number, like "21", does not get this far where both roots
      // are leaves: the walk has met it, empty or not.
      const bool written = resource == nullptr || !Placeholder(*resource);
      EXPECT_FALSE(written) << Where(set, position) << " is not a leaf of both trees";
    }
  }
}

}  // namespace
}  // namespace lang
