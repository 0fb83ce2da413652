#pragma once
// The macro management dialogs of the macro set: the list of macros with
// Record, Activate, Change, Delete, Load, Save and Save as (resource 0, or
// resource 1 with Cancel, Record and Load when no macro exists), and the
// definition of a macro's name and trigger keys (resource 2). They run with
// the macro set on top and real keys as the key source (MacroKeySource
// arranges both).
#include <cstdint>

#include "macros/macro_list.h"

namespace macros {

// Runs the definition dialog on the macro's name and trigger. ^A or ^B in
// any field makes the next key read the first or second trigger key. True
// when the user confirmed with Ok: the macro then holds the new values. A
// name must not be empty nor belong to another macro (a new macro may share
// its name with the macro of the same trigger, which it is about to
// replace); Ok with such a name beeps and the dialog stays.
bool EditMacroDefinition(Macro& macro);
// Defines a new macro's name and trigger, asks before replacing the macro
// of the same trigger, and starts recording it.
void RecordNewMacro();
// The management dialog and the button chosen in it.
void MacroManagement();

// Whether the user asked for the save or it comes by itself (at the end of
// the run).
enum MacroSave : uint8_t { kSaveAsked, kSaveAutomatic };

// Writes the list to `name`, or to the macro set's default name when
// `name` is empty; a failure is reported. A file that did not load whole
// is written only when asked for and confirmed. True when the file was
// written.
bool SaveMacrosReporting(const char* name, MacroSave save);

}  // namespace macros
