#include "door/serial/comm.h"

#include <utility>

#include "door/serial/caller_line.h"
#include "door/text.h"

namespace gatepost {

namespace {

// The line in use; while `lineOpen` is false the operations do nothing. A line a test put in
// place stays across a close so that the next open finds it again.
std::unique_ptr<CallerLine> line;
bool lineOpen = false;
bool lineInjected = false;
std::string lastOpenError;

CallerLine* Open() { return lineOpen ? line.get() : nullptr; }
LineChoice lineChoice;

CarrierHandler carrierHandler = nullptr;
bool carrierEnabled = false;
bool carrierLatched = false;
bool carrierDispatched = false;

}  // namespace

int OpenComm(int port, int irq, int dataBits, int parity, long speed, int handshake) {
  (void)irq;
  (void)dataBits;
  (void)parity;
  if (lineOpen) return 0;
  lastOpenError.clear();
  if (!lineInjected) line = OpenCallerLine(lineChoice, port, speed, handshake, lastOpenError);
  lineOpen = line != nullptr;
  return lineOpen ? 0 : 1;
}

void CloseComm() {
  if (!lineOpen) return;
  line->Close();
  lineOpen = false;
  if (!lineInjected) line.reset();
}

void UseCallerLine(std::unique_ptr<CallerLine> injected) {
  line = std::move(injected);
  lineInjected = line != nullptr;
  lineOpen = line != nullptr;
}

void FlushInput() {
  if (Open() != nullptr) Open()->FlushInput();
}

int CharsWaiting() {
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
  if (Open() == nullptr || text.empty()) return;
  if (!Open()->Write(text)) LatchCarrierLost();
}

int CarrierAbsent() {
  if (Open() == nullptr) return 0;
  return Open()->CarrierPresent() ? 0 : 1;
}

void SetDtr(int on) {
  if (Open() != nullptr) Open()->SetDtr(on != 0);
}

bool CommOpen() { return lineOpen; }

bool CommHasModem() { return Open() != nullptr && Open()->HasModem(); }

int CommPollFd() { return Open() != nullptr ? Open()->PollFd() : -1; }

std::string CommOpenError() { return lastOpenError; }

void BindCarrierEvent(CarrierHandler handler) {
  carrierHandler = handler;
  carrierDispatched = false;
}

void EnableCarrierEvent(bool enabled) { carrierEnabled = enabled; }

bool CarrierEventEnabled() { return carrierEnabled; }

void LatchCarrierLost() {
  carrierLatched = true;
  ActOnCarrierEvent();
}

bool CarrierLostLatched() { return carrierLatched; }

void ActOnCarrierEvent() {
  if (!carrierLatched || !carrierEnabled || carrierDispatched || carrierHandler == nullptr) return;
  carrierDispatched = true;
  carrierHandler();
}

void WatchCarrier() {
  if (Open() != nullptr && !Open()->CarrierPresent()) LatchCarrierLost();
}

void ResetComm() {
  if (lineOpen) line->Close();
  line.reset();
  lineOpen = false;
  lineInjected = false;
  lastOpenError.clear();
  carrierHandler = nullptr;
  carrierEnabled = false;
  carrierLatched = false;
  carrierDispatched = false;
}

LineChoice ParseLineWords(const std::vector<std::string>& args) {
  LineChoice choice;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string word = UpperCase(args[i]);
    if (word == "STDIO") {
      choice.kind = LineChoice::Kind::Stdio;
    } else if (word == "TELNET") {
      choice.telnet = true;
    } else if (word.rfind("SOCKET:", 0) == 0 && word.size() > 7) {
      bool digits = word.find_first_not_of("0123456789", 7) == std::string::npos;
      if (digits) {
        choice.kind = LineChoice::Kind::Socket;
        choice.socketFd = std::stoi(word.substr(7));
      }
    }
  }
  return choice;
}

void SetLineChoice(const LineChoice& choice) { lineChoice = choice; }

const LineChoice& CurrentLineChoice() { return lineChoice; }

}  // namespace gatepost
