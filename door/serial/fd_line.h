// What every caller line over file descriptors shares: reads that never block, writes that
// wait for room and never drop bytes, and the far end going away.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "door/serial/caller_line.h"

namespace gatepost {

class FdLine : public CallerLine {
 public:
  // The descriptors stay open when the line closes; a kind that owns them closes them itself.
  FdLine(int readFd, int writeFd);

  void FlushInput() override;
  bool InputWaiting() override;
  int ReadByte() override;
  bool Write(std::string_view bytes) override;
  bool CarrierPresent() override;
  void SetDtr(bool) override {}
  bool HasModem() const override { return false; }
  int PollFd() const override;

 protected:
  // A modem's own word on the carrier; lines without modem lines have none.
  virtual bool ModemCarrier() { return true; }
  bool Gone() const { return gone_; }
  int readFd_;
  int writeFd_;

 private:
  // One read of what is there now; false when nothing came.
  bool TakeIn();
  // Waits (at most a second) until the line takes output again.
  void WaitWritable();
  bool PeerHungUp();

  std::string buffer_;
  std::size_t next_ = 0;
  bool gone_ = false;
  bool readIsSocket_ = false;
  bool writeIsSocket_ = false;
};

}  // namespace gatepost
