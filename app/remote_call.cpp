/*
 * Both ends of a go-to request between two runs of the program. RunRemoteCall is the calling end:
 * it checks the arguments, resolves the file, sends the request and turns the outcome into a
 * message and an exit code. ListenForRequests sets up the receiving end and hands it to the PC's
 * waits, and StopListening takes it away again.
 */
#include "app/remote_call.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/command_line_args.h"
#include "app/shell_lines.h"
#include "host/pc.h"
#include "host/remote_requests.h"
#include "lang/edition.h"

namespace app {
namespace {

// Long enough for a program that waits for keys to answer at once; one
// that runs a tool answers when it is back, and the caller need not wait.
constexpr std::chrono::milliseconds kAnswerWait{2000};

enum RemoteExit : int {
  kDelivered = 0,
  kNoProgram = 1,
  kBadArguments = 2,
  kRefused = 3,
};

// One line on standard error: the program's name, then the words.
void Say(const char* words, std::initializer_list<std::string> values) {
  const std::string line = std::string(lang::ProgramName()) + ": " + FillIn(words, values) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

bool IsRemoteCall(int count, const char* const* arguments) {
  return count >= 2 && std::strcmp(arguments[1], "--remote") == 0;
}

int RunRemoteCall(int count, const char* const* arguments) {
  const lang::RemoteCallWords& words = lang::RemoteCall();
  // The count includes the program's name: program, --remote, place, file.
  if (count != 4 || !IsPlaceArgument(arguments[2])) {
    std::fputs((FillIn(words.usage, {lang::ProgramName()}) + "\n").c_str(), stderr);
    return kBadArguments;
  }
  const PlaceArgument place = ParsePlaceArgument(arguments[2]);
  // Lines and columns count from 1, so a zero in either ends the call before the file is looked
  // at.
  if (place.line == 0 || place.column == 0) {
    Say(words.badPlace, {arguments[2]});
    return kBadArguments;
  }
  std::string problem;
  host::GoToRequest request;
  // Resolved before sending, because the receiving program may have another working directory. An
  // empty name means failure, with the reason in problem.
  request.file = host::CallerFile(arguments[3], problem);
  if (request.file.empty()) {
    Say(words.noFile, {arguments[3], problem});
    return kBadArguments;
  }
  request.line = place.line;
  request.column = place.column;
  const host::ChannelFolder folder = host::FindChannelFolder(false);
  if (!folder.problem.empty()) {
    Say(words.noProgram, {folder.path});
    return kNoProgram;
  }
  const host::SendOutcome outcome =
      host::SendGoToRequest(folder.path, request, host::OwnInstanceTag().place, kAnswerWait);
  switch (outcome.kind) {
    case host::SendOutcome::Kind::Delivered:
      return kDelivered;
    // The request is held and not lost, so the exit code is that of a delivery and a script has no
    // cause to send it again.
    case host::SendOutcome::Kind::Waiting:
      Say(words.waiting, {request.file});
      return kDelivered;
    case host::SendOutcome::Kind::Refused:
      Say(words.refused, {outcome.detail});
      return kRefused;
    // Leaves the switch for the message and code shared with a missing channel folder.
    case host::SendOutcome::Kind::NoProgram:
      break;
  }
  Say(words.noProgram, {folder.path});
  return kNoProgram;
}

std::unique_ptr<host::RemoteServer> ListenForRequests() {
  const host::ChannelFolder folder = host::FindChannelFolder(true);
  std::string problem = folder.problem;
  std::unique_ptr<host::RemoteServer> server;
  // Listening is tried only when the folder gave no problem; either step's reason ends up in the
  // one message below.
  if (problem.empty())
    server = host::RemoteServer::Listen(folder.path, host::OwnInstanceTag(), problem);
  if (server == nullptr) {
    host::PcDiagnostic(std::string(lang::ProgramName()) + ": " +
                       FillIn(lang::RemoteCall().noChannel, {problem}) + "\n");
  }
  // The waits get a bare pointer while the caller owns the server. A null is passed on too, and
  // the run then goes on without requests.
  host::ServeRemoteRequests(server.get());
  return server;
}

void StopListening(std::unique_ptr<host::RemoteServer>& server) {
  // The waits must let go of the pointer before reset destroys the server. On a server already
  // gone reset does nothing, so the end hook and the normal end of a run can both come here.
  host::ServeRemoteRequests(nullptr);
  server.reset();
}

}  // namespace app
