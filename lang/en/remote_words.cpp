// The English words of `velkrum-en --remote`.
#include "lang/edition.h"

namespace lang {
namespace {

// The two {} of noFile differ only by position, so a rewording must keep the order in which the
// values go in.
constexpr RemoteCallWords kWords = {
    .usage = "usage: {} --remote +LINE[:COLUMN] FILE",
    .badPlace = "{} is no line (and column) counted from 1",
    .noFile = "{}: {}",
    .noProgram = "no Velkrum runs for this user (none listens in {})",
    .waiting = "Velkrum is busy with a program; it goes to {} once that has ended",
    .refused = "Velkrum refused the request: {}",
    .noChannel = "--remote cannot reach this editor: {}",
};

}  // namespace

// Refers to a constant of static storage; callers have nothing to free.
const RemoteCallWords& RemoteCall() {
  return kWords;
}

}  // namespace lang
