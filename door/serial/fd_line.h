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
  // `nonBlocking`: reads and writes on them never block (the line's own open file
  // descriptions); otherwise only sockets are taken to be so.
  FdLine(int readFd, int writeFd, bool nonBlocking = false);

  void FlushInput() override;
  bool InputWaiting() override;
  int ReadByte() override;
  bool Write(std::string_view bytes) override;
  bool CarrierPresent() override;
  void SetDtr(bool) override {}
  bool HasModem() const override { return false; }
  int PollFd() const override;
  int ReadFd() const override { return gone_ ? -1 : readFd_; }
  int WriteFd() const override { return gone_ ? -1 : writeFd_; }

 protected:
  // A modem's own word on the carrier; lines without modem lines have none.
  virtual bool ModemCarrier() { return true; }
  bool Gone() const { return gone_; }
  int readFd_;
  int writeFd_;

 private:
  // One read of what is there now; false when nothing came.
  bool TakeIn();
  bool PeerHungUp();
  // Sends what it can of `bytes` without waiting; the count sent, -1 when the line has gone.
  long SendSome(const char* bytes, std::size_t count);

  std::string buffer_;
  std::size_t next_ = 0;
  // Output the line has not taken yet, from `queuedSent_` on. Output sent while earlier output
  // waits (the words of a call ending meanwhile) queues behind it.
  std::string queued_;
  std::size_t queuedSent_ = 0;
  bool gone_ = false;
  bool outputDropped_ = false;
  bool readIsSocket_ = false;
  bool writeIsSocket_ = false;
  bool nonBlocking_ = false;
};

}  // namespace gatepost
