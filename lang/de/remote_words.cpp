// The German words of `velkrum-de --remote`.
#include "lang/edition.h"

namespace lang {
namespace {

// Holds the German messages of the remote call as UTF-8 templates; a translation must keep the
// number and order of the {} places, since they carry no names.
constexpr RemoteCallWords kWords = {
    .usage = "Aufruf: {} --remote +ZEILE[:SPALTE] DATEI",
    .badPlace = "{} ist keine Zeile (und Spalte), gezählt ab 1",
    .noFile = "{}: {}",
    .noProgram = "für diesen Benutzer läuft kein Velkrum (keines wartet in {})",
    .waiting = "Velkrum führt gerade ein Programm aus; es geht zu {}, sobald es beendet ist",
    .refused = "Velkrum hat die Anforderung abgelehnt: {}",
    .noChannel = "--remote erreicht diesen Editor nicht: {}",
};

}  // namespace

// Returns the templates unfilled; the caller puts in the values.
const RemoteCallWords& RemoteCall() {
  return kWords;
}

}  // namespace lang
