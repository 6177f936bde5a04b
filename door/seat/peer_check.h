// Who may attach to a door: the user it runs as, and root.
#pragma once

#include <sys/types.h>

#include <string>

namespace gatepost {

bool PeerMayAttach(uid_t peer, uid_t door);
// What a refused client is told.
std::string PeerRefusal(uid_t peer, uid_t door);
// The user at the other end of a connected Unix socket; false when the system does not say.
bool PeerUser(int fd, uid_t& uid);
// The process at the other end (for a socket connected to a listening one, the process that
// listens); false when the system does not say.
bool PeerProcess(int fd, pid_t& pid);

}  // namespace gatepost
