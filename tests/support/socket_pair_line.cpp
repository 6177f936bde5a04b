/*
 * Hands one end of a Unix stream socket pair to the door's comm layer through SetLineChoice, opens
 * the line, and returns both ends to the test.
 */
#include "tests/support/socket_pair_line.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include <gatepost/comm.h>

namespace gatepost::testing {

SocketPair OpenLineOnSocketPair(bool telnet, CallerCharset charset) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) {
    ADD_FAILURE() << "no socket pair";
    return {};
  }
  LineChoice choice{LineChoice::Kind::Socket, ends[0], telnet};
  choice.charset = charset;
  SetLineChoice(choice);
  EXPECT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0) << CommOpenError();
  return {ends[0], ends[1]};
}

}  // namespace gatepost::testing
