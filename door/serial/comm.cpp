#include <gatepost/comm.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <utility>

#include <gatepost/text.h>

#include "door/lowlevel/output_gathering.h"
#include "door/lowlevel/wait.h"
#include "door/platform.h"
#include "door/serial/caller_line.h"
#include "door/serial/comm_control.h"
#include "door/serial/line_kinds.h"
#include "door/serial/start_raw.h"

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
// The caller's terminal speaks UTF-8: every line in use gets the UTF-8 layer on top.
bool callerUtf8 = false;
bool lineTranslated = false;
CallerOutputWatch outputWatch = nullptr;

void TranslateWhenAsked() {
  if (!callerUtf8 || line == nullptr || lineTranslated) return;
  line = WithUtf8(std::move(line));
  lineTranslated = true;
}

void DropLine() {
  line.reset();
  lineTranslated = false;
}

CallerLine* Open() {
  return lineOpen != 0 ? line.get() : nullptr;
}

// The digits after a word's colon, -1 when they are not a number up to `largest`.
int WordNumber(const std::string& digits, long largest) {
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  long value = std::stol(digits);
  return value <= largest ? static_cast<int>(value) : -1;
}

CarrierHandler carrierHandler = nullptr;
bool carrierEnabled = false;
bool carrierLatched = false;
bool carrierDispatched = false;

// The last wait's word on the carrier, good until the next write.
bool carrierAnswered = false;
// Bytes held while output is gathered.
std::string gathered;
// Live CallerOutputAtOnce guards.
int sendAtOnce = 0;

// One look at the carrier per write at most, none when a wait has just answered it: a peer
// that has gone may still take a write (TCP).
void Send(CallerLine& open, std::string_view text) {
  const bool present = carrierAnswered || open.CarrierPresent();
  carrierAnswered = false;
  if (!present || !open.Write(text)) LatchCarrierLost();
}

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
  TranslateWhenAsked();
  lineOpen = 1;
  lineHeld = 1;
  carrierAnswered = false;
  return 0;
}

void CloseComm() {
  if (lineOpen == 0) return;
  FlushCommOutput();
  lineOpen = 0;
  // The caller's terminal stays raw across a re-open: back in the board's modes it would echo
  // the caller's keys and turn a Ctrl-C into the door's end.
  if (line->HandedOver()) return;
  line->Close();
  DropLine();
}

void ReleaseComm() {
  if (line == nullptr) return;
  FlushCommOutput();
  lineOpen = 0;
  line->Close();
  DropLine();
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

void WatchCallerOutput(CallerOutputWatch watch) {
  outputWatch = watch;
}

CallerOutputWatch CallerOutputWatched() {
  return outputWatch;
}

void WriteString(std::string_view text) {
  ActOnCarrierEvent();
  CallerLine* open = Open();
  if (open == nullptr || text.empty()) return;
  const bool gathering = GatheringOutput();
  if (gathering && sendAtOnce == 0 && gathered.size() + text.size() < kGatheredOutputLimit) {
    if (outputWatch != nullptr) outputWatch(text);
    gathered.append(text);
    return;
  }
  // Bytes that go now (an echo) leave before the door notes them: what was held before them
  // was noted when it was held, so the watch still sees the bytes in the order they are sent.
  if (gathering && !gathered.empty()) {
    gathered.append(text);
    FlushCommOutput();
  } else {
    Send(*open, text);
  }
  if (outputWatch != nullptr) outputWatch(text);
}

void FlushCommOutput() {
  if (gathered.empty()) return;
  std::string out;
  out.swap(gathered);
  if (Open() != nullptr) Send(*Open(), out);
  // A screen file's worth of bytes is not kept for the rest of the call.
  if (out.capacity() <= kGatheredOutputLimit) {
    out.clear();
    out.swap(gathered);
  }
}

std::size_t CommOutputRoom() {
  return gathered.capacity();
}

void ReleaseCommOutputRoom() {
  if (gathered.empty()) std::string().swap(gathered);
}

CallerOutputAtOnce::CallerOutputAtOnce() {
  ++sendAtOnce;
}

CallerOutputAtOnce::~CallerOutputAtOnce() {
  --sendAtOnce;
}

int CarrierAbsent() {
  if (Open() == nullptr) return 0;
  if (carrierAnswered) return 0;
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

bool CommIsSerialPort() {
  return Open() != nullptr && Open()->SerialPort();
}

int CommPollFd() {
  return Open() != nullptr ? Open()->PollFd() : -1;
}

int CommReadFd() {
  return Open() != nullptr ? Open()->ReadFd() : -1;
}

int CommWriteFd() {
  return Open() != nullptr ? Open()->WriteFd() : -1;
}

bool CommCarrierNeedsLooks() {
  return Open() != nullptr && Open()->CarrierNeedsLooks();
}

void NoteCarrierAnswered() {
  carrierAnswered = true;
}

std::string CommOpenError() {
  return lastOpenError;
}

void UseUtf8ForCaller() {
  callerUtf8 = true;
  TranslateWhenAsked();
}

bool CallerUsesUtf8() {
  return callerUtf8;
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
  outputWatch = nullptr;
  ForgetModesFoundAtStart();
  DropLine();
  callerUtf8 = false;
  lineOpen = 0;
  lineHeld = 0;
  lastOpenError.clear();
  carrierHandler = nullptr;
  carrierEnabled = false;
  carrierLatched = false;
  carrierDispatched = false;
  carrierAnswered = false;
  gathered.clear();
  SetCallEnding(false);
  ForgetTelnetGreeting();
}

LineChoice ParseLineWords(const std::vector<std::string>& args) {
  LineChoice choice;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string word = UpperCase(args[i]);
    if (word == "STDIO") {
      choice.kind = LineChoice::Kind::Stdio;
      choice.named = true;
    } else if (word == "TELNET") {
      choice.telnet = true;
    } else if (word == "UTF8") {
      choice.charset = CallerCharset::Utf8;
    } else if (word == "CP437") {
      choice.charset = CallerCharset::Cp437;
    } else if (word.rfind("SOCKET:", 0) == 0) {
      int fd = WordNumber(word.substr(7), 65535);
      if (fd >= 0) {
        choice.kind = LineChoice::Kind::Socket;
        choice.socketFd = fd;
        choice.named = true;
      }
    } else if (word.rfind("CONNECT:", 0) == 0) {
      // A port that is no port still names the line: the call then ends as one whose line
      // cannot be opened, rather than looking for its caller elsewhere.
      choice.kind = LineChoice::Kind::Connect;
      choice.named = true;
      // A path (as the sysop wrote it, not upper-cased) names a Unix stream socket.
      const std::string target = args[i].substr(8);
      if (target.find('/') != std::string::npos) {
        choice.socketPath = target;
      } else {
        choice.port = std::max(WordNumber(word.substr(8), 65535), 0);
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

bool CarriesACaller(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  return ::isatty(fd) != 0 || S_ISSOCK(info.st_mode) || S_ISFIFO(info.st_mode);
}

}  // namespace gatepost
