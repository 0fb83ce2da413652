// The English words of `velkrum-en --remote`.
#include "lang/edition.h"

namespace lang {

const RemoteCallWords& RemoteCall() {
  static constexpr RemoteCallWords kWords{
      "usage: %s --remote +LINE[:COLUMN] FILE\n",
      "%s: %s is no line (and column) counted from 1\n",
      "%s: %s: %s\n",
      "%s: no Velkrum runs for this user (none listens in %s)\n",
      "%s: Velkrum is busy with a program; it goes to %s once that has ended\n",
      "%s: Velkrum refused the request: %s\n",
      "%s: --remote cannot reach this editor: %s\n",
  };
  return kWords;
}

}  // namespace lang
