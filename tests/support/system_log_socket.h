// A datagram socket standing in for the system log's /dev/log: the door's lines sent to the
// system log while it is there arrive here.
#pragma once

#include <string>
#include <vector>

namespace gatepost::testing {

class SystemLogSocket {
 public:
  explicit SystemLogSocket(const std::string& path);
  ~SystemLogSocket();
  SystemLogSocket(const SystemLogSocket&) = delete;
  SystemLogSocket& operator=(const SystemLogSocket&) = delete;

  // The messages that have arrived, whole, in order.
  std::vector<std::string> Messages();
  // Their texts after "ident[pid]: ", when every one has the system log's form for the ident.
  std::vector<std::string> Lines(const std::string& ident);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace gatepost::testing
