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
  // How a tool run went, in the status line: "LaTeX: 2 errors, 1 warning,
  // rerun needed", "View: velkrum-dvi-view not found", "Print: exit code 1".
  const char* outcomeNotFound;
  const char* outcomeBroken;  // could not be started, or ended by a signal
  const char* outcomeExitCode;
  const char* outcomeDone;
  const char* outcomeError;  // singular and plural
  const char* outcomeErrors;
  const char* outcomeWarning;
  const char* outcomeWarnings;
  const char* outcomeRerun;
  // The error key after the last error, and the list of a run without any.
  const char* noMoreErrors;
  const char* noErrorsOrWarnings;
  // File/Main file: the choice, in the status line.
  const char* mainFileChosen;
  const char* mainFileNone;
  // A name loaded that no file has yet, in a folder that exists.
  const char* newFile;
  // The macro file that did not load whole: said at start-up before the
  // line number and the file's name, and asked before a save over it.
  const char* macroFileDamaged;
  const char* macroFileOverwrite;
  // The status line after loading a file that is read byte for byte
  // although it holds bytes beyond ASCII: it is not UTF-8.
  const char* notUtf8Notice;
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

// The words of the key listing (`--keys`), which goes to standard output:
// UTF-8, unlike the screen's texts.
struct KeyListingWords {
  const char* editorHeading;
  const char* mainHeading;
  const char* everywhereHeading;
  const char* menuOnly;  // in place of the keys of a command reached by its menu alone
  const char* macroKey;  // what the macro key does
};
const KeyListingWords& KeyListing();
// What `--remote` says on standard error, after the program's name, in
// UTF-8; "{}" stands for a value filled in.
struct RemoteCallWords {
  const char* usage;      // {} the program: the usage line, without the name before it
  const char* badPlace;   // {} the argument that is no +LINE[:COLUMN]
  const char* noFile;     // {} the file, {} why it cannot be read
  const char* noProgram;  // {} the folder of the sockets
  const char* waiting;    // {} the file
  const char* refused;    // {} why
  const char* noChannel;  // {} why (the editor itself, at start)
};
const RemoteCallWords& RemoteCall();

// Lines for the shell (standard error, the terminal before and after the
// screen), in UTF-8; "{}" stands for a value filled in.
struct ShellTexts {
  const char* needsTerminal;        // no /dev/tty
  const char* needsCursorTerminal;  // {} TERM
  const char* needsSize;            // {} {} least columns and rows, {} {} the terminal's
  const char* enlarge;              // {} {} least columns and rows
  const char* emergencyCopyKept;    // {} the file, {} the copy
};
const ShellTexts& Shell();

// A command's description in the edition's language, by the command's name;
// null where the edition takes the description written beside the handler.
const char* EditorCommandDescription(const char* name);
const char* MainCommandDescription(const char* name);

}  // namespace lang
