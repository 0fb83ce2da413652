#include "host/remote_requests.h"

#include <deque>

#include "host/dos.h"

namespace host {
namespace {

struct RemoteRequests {
  RemoteServer* server = nullptr;
  std::deque<GoToRequest> waiting;
};
RemoteRequests g_requests;

// Refused at once rather than when the program gets to it, so that the
// caller hears of it: a name the program's paths cannot hold.
std::string Take(const GoToRequest& request) {
  char dosName[kDosPathSize];
  if (!DosPathFromHost(request.file.c_str(), dosName, sizeof dosName)) {
    return "the name is longer than the editor's names";
  }
  if (!PostRemoteRequest(request)) return "too many requests waiting";
  return {};
}

}  // namespace

void RemoteRequestsInit() {
  g_requests.waiting.clear();
}

void ServeRemoteRequests(RemoteServer* server) {
  g_requests.server = server;
}

int RemoteRequestDescriptor() {
  return g_requests.server != nullptr ? g_requests.server->Descriptor() : -1;
}

void PollRemoteRequests() {
  if (g_requests.server != nullptr) g_requests.server->Poll(Take);
}

bool PostRemoteRequest(const GoToRequest& request) {
  if (g_requests.waiting.size() >= kMostWaitingRequests) return false;
  g_requests.waiting.push_back(request);
  return true;
}

bool RemoteRequestWaiting() {
  return !g_requests.waiting.empty();
}

bool TakeRemoteRequest(GoToRequest& request) {
  if (g_requests.waiting.empty()) return false;
  request = std::move(g_requests.waiting.front());
  g_requests.waiting.pop_front();
  return true;
}

}  // namespace host
