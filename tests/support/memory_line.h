// A caller line in memory: what the door sends collects in `sent`; bytes the test queues are
// what the caller types.
#pragma once

#include <deque>
#include <string>

#include "door/serial/caller_line.h"

namespace gatepost::testing {

class MemoryLine : public CallerLine {
 public:
  void Close() override { ++closes; }
  void FlushInput() override { incoming.clear(); }
  bool InputWaiting() override { return !incoming.empty(); }
  int ReadByte() override {
    if (incoming.empty()) return -1;
    // Read as unsigned char so the byte 0xFF returns 255, not the -1 that means empty.
    int byte = static_cast<unsigned char>(incoming.front());
    incoming.pop_front();
    return byte;
  }
  bool Write(std::string_view bytes) override {
    // With carrier off nothing is recorded and the write reports failure.
    if (!carrier) return false;
    sent.append(bytes);
    return true;
  }
  bool CarrierPresent() override { return carrier; }
  // One character per call, in call order: dropping then raising DTR gives "01".
  void SetDtr(bool on) override { dtrChanges += on ? "1" : "0"; }
  bool HasModem() const override { return modem; }
  bool SerialPort() const override { return serialPort; }
  // No descriptor, so a poll has nothing to watch here.
  int PollFd() const override { return -1; }

  void Type(const std::string& bytes) {
    // Queued after earlier keys, and ReadByte takes from the front.
    incoming.insert(incoming.end(), bytes.begin(), bytes.end());
  }

  std::string sent;
  std::deque<char> incoming;
  bool carrier = true;
  bool modem = false;
  bool serialPort = false;
  std::string dtrChanges;
  int closes = 0;
};

}  // namespace gatepost::testing
