/*
 * Decides who may use a door's Unix socket. The peer's user id is read with SO_PEERCRED and must
 * equal the door's or be root (0), and a refused peer is told both ids.
 */
#include "door/seat/peer_check.h"

#include <sys/socket.h>

namespace gatepost {

bool PeerMayAttach(uid_t peer, uid_t door) {
  return peer == door || peer == 0;
}

std::string PeerRefusal(uid_t peer, uid_t door) {
  return "This door runs as user " + std::to_string(door) + "; user " + std::to_string(peer) +
         " may not attach to it.";
}

namespace {

// PeerUser and PeerProcess both read this one record of the peer's credentials, which holds its
// pid, uid and gid.
bool PeerCredentials(int fd, ucred& credentials) {
  socklen_t size = sizeof credentials;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0;
}

}  // namespace

bool PeerUser(int fd, uid_t& uid) {
  ucred credentials{};
  if (!PeerCredentials(fd, credentials)) return false;
  uid = credentials.uid;
  return true;
}

bool PeerProcess(int fd, pid_t& pid) {
  ucred credentials{};
  if (!PeerCredentials(fd, credentials)) return false;
  pid = credentials.pid;
  return true;
}

}  // namespace gatepost
