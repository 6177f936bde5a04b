#include <gatepost/comm.h>

#include <csignal>

#include <gatepost/text.h>

#include "door/platform.h"
#include "door/serial/caller_line.h"
#include "door/serial/comm_control.h"
#include "door/serial/line_kinds.h"

namespace gatepost {

namespace {

// The line in use; while `lineOpen` is 0 the operations do nothing. A line the board handed
// over stays across a close so that the next open finds it again. The flags are read by the
// hang-up signal handler.
std::unique_ptr<CallerLine> line;
volatile std::sig_atomic_t lineOpen = 0;
volatile std::sig_atomic_t lineHeld = 0;
std::string lastOpenError;
LineChoice lineChoice;

CallerLine* Open() {
  return lineOpen != 0 ? line.get() : nullptr;
}

CarrierHandler carrierHandler = nullptr;
bool carrierEnabled = false;
bool carrierLatched = false;
bool carrierDispatched = false;

}  // namespace

int OpenComm(int port, int irq, int dataBits, int parity, long speed, int handshake) {
  (void)irq;
  (void)dataBits;
  (void)parity;
  if (lineOpen != 0) return 0;
  lastOpenError.clear();
  if (lineChoice.kind == LineChoice::Kind::Serial && port == 0) return 0;
  if (line == nullptr) line = OpenPlatformLine(lineChoice, port, speed, handshake, lastOpenError);
  if (line == nullptr) return 1;
  lineOpen = 1;
  lineHeld = 1;
  return 0;
}

void CloseComm() {
  if (lineOpen == 0) return;
  lineOpen = 0;
  // The caller's terminal stays raw across a re-open: back in the board's modes it would echo
  // the caller's keys and turn a Ctrl-C into the door's end.
  if (line->HandedOver()) return;
  line->Close();
  line.reset();
}

void ReleaseComm() {
  if (line == nullptr) return;
  lineOpen = 0;
  line->Close();
  line.reset();
}

void FlushInput() {
  if (Open() != nullptr) Open()->FlushInput();
}

int CharsWaiting() {
  ActOnCarrierEvent();
  CallerLine* open = Open();
  if (open == nullptr) return 0;
  bool waiting = open->InputWaiting();
  if (!waiting && !open->CarrierPresent()) LatchCarrierLost();
  return waiting ? 1 : 0;
}

int ReadChar() {
  if (Open() == nullptr) return 0;
  int byte = Open()->ReadByte();
  return byte < 0 ? 0 : byte;
}

void WriteString(std::string_view text) {
  ActOnCarrierEvent();
  CallerLine* open = Open();
  if (open == nullptr || text.empty()) return;
  // A peer that has gone may still take a write (TCP): look at the line first.
  if (!open->CarrierPresent() || !open->Write(text)) LatchCarrierLost();
}

int CarrierAbsent() {
  if (Open() == nullptr) return 0;
  return Open()->CarrierPresent() ? 0 : 1;
}

void SetDtr(int on) {
  if (Open() != nullptr) Open()->SetDtr(on != 0);
}

bool CommOpen() {
  return lineOpen != 0;
}

bool CallerLineHeld() {
  return lineHeld != 0;
}

bool CommHasModem() {
  return Open() != nullptr && Open()->HasModem();
}

int CommPollFd() {
  return Open() != nullptr ? Open()->PollFd() : -1;
}

std::string CommOpenError() {
  return lastOpenError;
}

void BindCarrierEvent(CarrierHandler handler) {
  carrierHandler = handler;
  carrierDispatched = false;
}

void EnableCarrierEvent(bool enabled) {
  carrierEnabled = enabled;
}

bool CarrierEventEnabled() {
  return carrierEnabled;
}

void LatchCarrierLost() {
  carrierLatched = true;
  ActOnCarrierEvent();
}

bool CarrierLostLatched() {
  return carrierLatched;
}

void ActOnCarrierEvent() {
  if (!carrierLatched || !carrierEnabled || carrierDispatched || carrierHandler == nullptr) return;
  carrierDispatched = true;
  carrierHandler();
}

void WatchCarrier() {
  if (Open() != nullptr && !Open()->CarrierPresent()) {
    LatchCarrierLost();
  } else {
    ActOnCarrierEvent();
  }
}

void ResetComm() {
  ReleaseComm();
  line.reset();
  lineOpen = 0;
  lineHeld = 0;
  lastOpenError.clear();
  carrierHandler = nullptr;
  carrierEnabled = false;
  carrierLatched = false;
  carrierDispatched = false;
  ForgetTelnetGreeting();
}

LineChoice ParseLineWords(const std::vector<std::string>& args) {
  LineChoice choice;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string word = UpperCase(args[i]);
    if (word == "STDIO") {
      choice.kind = LineChoice::Kind::Stdio;
    } else if (word == "TELNET") {
      choice.telnet = true;
    } else if (word.rfind("SOCKET:", 0) == 0 && word.size() > 7 && word.size() <= 16) {
      std::string digits = word.substr(7);
      if (digits.find_first_not_of("0123456789") == std::string::npos) {
        long fd = std::stol(digits);
        if (fd <= 65535) {
          choice.kind = LineChoice::Kind::Socket;
          choice.socketFd = static_cast<int>(fd);
        }
      }
    }
  }
  return choice;
}

void SetLineChoice(const LineChoice& choice) {
  lineChoice = choice;
}

const LineChoice& CurrentLineChoice() {
  return lineChoice;
}

bool LineAlwaysRemote() {
  return lineChoice.kind != LineChoice::Kind::Serial;
}

}  // namespace gatepost
