#pragma once
// The requests to go to a place that wait for the program: taken from the
// program's socket whenever the PC waits for or polls the keyboard
// (host/pc.h), or put here by the headless backend's script, and taken out
// by the program when it is ready to act on them.
#include <cstddef>

#include "host/remote_channel.h"
#include "host/remote_request.h"

namespace host {

// More than anyone sends before the program is back from a tool; a request
// beyond them is refused.
inline constexpr std::size_t kMostWaitingRequests = 16;

// Forgets the waiting requests (a new run of the program starts without).
void RemoteRequestsInit();

// The server whose requests the PC's waits take, or null for none; it stays
// the caller's.
void ServeRemoteRequests(RemoteServer* server);
// The served socket's descriptor, for a wait to end on; -1 without one.
int RemoteRequestDescriptor();
// Takes what the served socket has received (the PC's waits call it).
void PollRemoteRequests();

// Queues a request as the socket does; false (and nothing queued) when the
// queue is full.
bool PostRemoteRequest(const GoToRequest& request);
bool RemoteRequestWaiting();
// The request that came first; false when none waits.
bool TakeRemoteRequest(GoToRequest& request);

}  // namespace host
