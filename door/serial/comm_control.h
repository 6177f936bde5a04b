// What the toolkit itself does with the caller line beyond the eight operations of
// <gatepost/comm.h>: where the caller is, the line's state, and the carrier-lost event.
#pragma once

#include <cstddef>

#include <string>
#include <string_view>
#include <vector>

#include <gatepost/comm.h>

namespace gatepost {

// The end of the run: the line, open or set aside, goes back as it was found.
void ReleaseComm();

// Whether the line is open.
bool CommOpen();
// Whether a line has been open in this run, re-opens included (safe in a signal handler).
bool CallerLineHeld();
// Whether the line is a serial device with a modem (the only line that hears "ATH1").
bool CommHasModem();
// Whether the open line is a serial port, not a pseudo-terminal, socket or standard
// input/output.
bool CommIsSerialPort();
// The descriptor a wait may block on for incoming bytes, -1 when none (or when bytes are
// already buffered and no wait is wanted).
int CommPollFd();
// The line's descriptors whatever is buffered, for a wait to see a hang-up on; -1 when none.
int CommReadFd();
int CommWriteFd();
// Whether the carrier can go without the descriptors showing it (a modem's carrier line).
bool CommCarrierNeedsLooks();
// A wait that polled the line saw no hang-up: the next carrier test needs no look of its own.
// The answer holds until the next write to the line.
void NoteCarrierAnswered();
// Every text the door sends the caller from now on (in the PC character set, before any
// telnet or UTF-8 translation) also goes to the watch, in the order sent: held text when it is
// held, text sent at once after it has gone. nullptr stops it.
using CallerOutputWatch = void (*)(std::string_view text);
void WatchCallerOutput(CallerOutputWatch watch);
CallerOutputWatch CallerOutputWatched();
// Sends the caller's bytes held while output is gathered.
void FlushCommOutput();
// The room held output has grown to, in bytes, and giving it back when none is held (the door
// goes idle).
std::size_t CommOutputRoom();
void ReleaseCommOutputRoom();
// While one lives, what the door sends the caller leaves at once (with what was held before
// it) rather than at the next wait: a typed key's echo goes out before the sysop's screen is
// drawn.
class CallerOutputAtOnce {
 public:
  CallerOutputAtOnce();
  ~CallerOutputAtOnce();
  CallerOutputAtOnce(const CallerOutputAtOnce&) = delete;
  CallerOutputAtOnce& operator=(const CallerOutputAtOnce&) = delete;
};
// Why the last OpenComm failed, for the sysop: names the line and the reason.
std::string CommOpenError();

// From now on the line speaks UTF-8 with the caller (re-opens included): the door's bytes
// 128..255 go out as their glyphs, the caller's characters come in as PC characters.
void UseUtf8ForCaller();
bool CallerUsesUtf8();

// The carrier-lost event: the line latches it; the door acts on it at its next step by
// running the bound handler once, unless the event is disabled.
using CarrierHandler = void (*)();
void BindCarrierEvent(CarrierHandler handler);
void EnableCarrierEvent(bool enabled);
bool CarrierEventEnabled();
void LatchCarrierLost();
bool CarrierLostLatched();
// Runs the bound handler when the event is latched and enabled (at most once).
void ActOnCarrierEvent();
// Called between the seconds of a long pause: looks whether the line has gone and acts.
void WatchCarrier();

// Forgets the line and the carrier event, as at program start (tests start every case so).
void ResetComm();

// The caller's character set: the PC's own (CP437), or UTF-8, which the line translates to and
// from; Ask leaves it to the start-up's probe of the caller's terminal.
enum class CallerCharset { Ask, Cp437, Utf8 };

// Where the caller is, from the command-tail words after the configuration path (STDIO,
// SOCKET:n, CONNECT:port or CONNECT:/path/of/a/unix/socket, TELNET, UTF8, CP437), or from the
// drop file when no word names the line.
struct LineChoice {
  enum class Kind { Serial, Stdio, Socket, Connect };
  Kind kind = Kind::Serial;
  int socketFd = -1;
  bool telnet = false;
  int port = 0;              // Connect: the loopback port, 0 when the word held none
  std::string socketPath{};  // Connect: the Unix stream socket's path, instead of a port
  bool named = false;        // a word of the tail named the line; it wins over the drop file
  CallerCharset charset = CallerCharset::Ask;
};
LineChoice ParseLineWords(const std::vector<std::string>& args);
void SetLineChoice(const LineChoice& choice);
const LineChoice& CurrentLineChoice();
// With the caller on standard input/output or a socket a caller is on the line whatever the
// drop file's port and rate say: the call is remote.
bool LineAlwaysRemote();

// Whether a descriptor can carry a caller: a terminal, a socket or a pipe. A board that gives
// the door /dev/null (or a file) as standard input hands the caller over some other way.
bool CarriesACaller(int fd);

}  // namespace gatepost
