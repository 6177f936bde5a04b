// The door's caller line opened on one end of a socket pair with telnet handling on; the test
// plays the client at the other end.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace gatepost::testing {

class TelnetSocketLine : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void ClientSends(const std::string& bytes);
  // What the door has for itself once the bytes sent so far have arrived (waiting up to
  // `waitMs` for the first of them).
  std::string DoorTakes(int waitMs = 0);
  std::string ClientReceives(int quietMs = 100);

  int door_ = -1;
  int client_ = -1;
};

}  // namespace gatepost::testing
