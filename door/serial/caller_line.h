// One kind of caller line; the comm operations work on the one that is open.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "door/serial/comm_control.h"

namespace gatepost {

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Gives the line back as it was found (settings, modes); never hangs up.
  virtual void Close() = 0;
  virtual void FlushInput() = 0;
  // Takes in what can be read now without waiting; true when a byte is waiting.
  virtual bool InputWaiting() = 0;
  // The next received byte, -1 when none.
  virtual int ReadByte() = 0;
  // Sends every byte, waiting while the line holds output back; false when the line is gone.
  virtual bool Write(std::string_view bytes) = 0;
  // False once the far end has gone (carrier dropped, peer closed, hang-up signal).
  virtual bool CarrierPresent() = 0;
  virtual void SetDtr(bool on) = 0;
  virtual bool HasModem() const = 0;
  // The descriptor a wait blocks on, -1 when none or when bytes are already buffered.
  virtual int PollFd() const = 0;
  // The descriptors the caller's bytes come in on and the door's go out on, whatever is
  // buffered; -1 when there is none or the line has gone. A wait watches them for a hang-up.
  virtual int ReadFd() const { return -1; }
  virtual int WriteFd() const { return -1; }
  // True when the carrier can go without the descriptors showing it (a modem's carrier line):
  // then a wait must look at it now and then.
  virtual bool CarrierNeedsLooks() const { return false; }
  // A line the board handed over (standard input/output, a socket) is not the door's to
  // re-open: across a close and open in one run it stays as the door set it, and goes back
  // at the end of the run.
  virtual bool HandedOver() const { return false; }
  // A serial port (not a pseudo-terminal, socket or standard input/output): the only line the
  // idle spell's close and re-open is for; on the others it would only hold the caller's keys.
  virtual bool SerialPort() const { return false; }
};

// Opens the line the choice names. On failure returns null and says why in `error`.
std::unique_ptr<CallerLine> OpenCallerLine(const LineChoice& choice, int port, long speed,
                                           int handshake, std::string& error);

}  // namespace gatepost
