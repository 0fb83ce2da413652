// The German words of `velkrum-de --remote`.
#include "lang/edition.h"

namespace lang {

const RemoteCallWords& RemoteCall() {
  static constexpr RemoteCallWords kWords{
      "Aufruf: %s --remote +ZEILE[:SPALTE] DATEI\n",
      "%s: %s ist keine Zeile (und Spalte), gezählt ab 1\n",
      "%s: %s: %s\n",
      "%s: für diesen Benutzer läuft kein Velkrum (keines wartet in %s)\n",
      "%s: Velkrum führt gerade ein Programm aus; es geht zu %s, sobald es beendet ist\n",
      "%s: Velkrum hat die Anforderung abgelehnt: %s\n",
      "%s: --remote erreicht diesen Editor nicht: %s\n",
  };
  return kWords;
}

}  // namespace lang
