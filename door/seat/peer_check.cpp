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

bool PeerUser(int fd, uid_t& uid) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  uid = credentials.uid;
  return true;
}

}  // namespace gatepost
