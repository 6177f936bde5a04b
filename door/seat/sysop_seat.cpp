#include "door/seat/sysop_seat.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

#include "door/error_log.h"
#include "door/lowlevel/clock.h"
#include "door/lowlevel/cp437.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/lowlevel/wait.h"
#include "door/lowlevel/wait_sources.h"
#include "door/seat/peer_check.h"
#include "door/seat/run_folder.h"
#include "door/seat/screen_model.h"
#include "door/seat/seat_protocol.h"
#include "door/serial/comm_control.h"

namespace gatepost {

namespace {

// Terminals at once; a newcomer past this pushes out one that never said hello.
constexpr std::size_t kMostClients = 8;
// Drawing a terminal has not taken: past this it is too slow and is dropped.
constexpr std::size_t kMostQueued = 1024 * 1024;
// Keys typed ahead of the door: past this a terminal floods and is dropped.
constexpr std::size_t kMostTypedAhead = 4096;
constexpr std::size_t kReadChunk = 4096;
// Drawing that follows other drawing this soon is held and sent with what comes in the rest of
// this time: a caller typing fast costs the door a send per batch, not one per key, and the
// terminal still shows it sooner than an eye can tell.
constexpr long kDrawingBatchMs = 10;
// Held drawing this old goes with the next drawing: a caller still typing then wakes the door
// for its keys alone, not for the batch's timer as well.
constexpr long kDrawingTakesHeldMs = kDrawingBatchMs / 2;
// Held drawing past this goes at once: a screen file is sent as it is drawn.
constexpr std::size_t kMostHeld = 4096;

struct Client {
  int fd = -1;
  int source = 0;
  SeatReader reader;
  std::string queued;
  // Where the drawing last queued begins in `queued` while it is the last message there and
  // none of it has gone: more drawing joins it rather than following with a header of its own.
  std::size_t openDrawing = std::string::npos;
  bool greeted = false;
  bool attached = false;
  bool closing = false;  // said its last and goes once that is sent
  bool lent = false;     // runs the sysop's shell: the door's drawing waits for its end
};

class Seat : public ConsoleMirror {
 public:
  void Mirror(std::string_view utf8) override;

  LocalConsole* console = nullptr;
  ConsoleRedraw redraw;
  // Whether the console is drawn for the seat: the screen, made at its first drawing, is kept
  // only then.
  bool watching = false;
  bool redrawing = false;
  std::unique_ptr<ScreenModel> screen;
  std::string started;
  std::string path;
  int listenFd = -1;
  int listenSource = 0;
  std::vector<std::unique_ptr<Client>> clients;
  Client* typing = nullptr;  // the attached terminal whose keys came last
  LocalTime drawingSent;
  bool drawingEverSent = false;
  int heldDrawingTimer = 0;  // sends the held drawing; 0 when none is held

  void Accept();
  void Serve(Client& client, short revents);
  void Drop(Client& client);
  void Send(Client& client, SeatMessage type, std::string_view payload);
  // Queued only: false when that made the terminal too slow to keep.
  bool Queue(Client& client, SeatMessage type, std::string_view payload);
  void Write(Client& client);
  // The drawing just queued goes now, or with the batch it begins or joins.
  void SendDrawing();
  // What is held goes now, the time it is.
  void SendHeldDrawing(const LocalTime& now);
  void Take(Client& client, const SeatFrame& frame);
  void Forget();
  ScreenModel& Screen();
  bool AnyoneAttached() const;
  void Watch();
  void LookAway();
};

Seat* seat = nullptr;
// The socket's path for the signal handler, fixed once the socket is made.
char signalPath[sizeof(sockaddr_un::sun_path)] = {};

std::string LineKind() {
  if (Door.LocalMode == 1) return "local";
  switch (CurrentLineChoice().kind) {
    case LineChoice::Kind::Stdio:
      return "stdio";
    case LineChoice::Kind::Socket:
    case LineChoice::Kind::Connect:
      return "socket";
    case LineChoice::Kind::Serial:
      break;
  }
  return "serial";
}

std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string InfoPayload(const std::string& started) {
  SeatInfo info;
  info.node = Door.NodeNumber;
  info.title = Cp437CellsToUtf8(Door.DoorTitle);
  info.caller = Cp437CellsToUtf8(Door.UserName);
  info.minutesLeft = Door.MinutesRemaining;
  info.line = LineKind();
  info.started = started;
  return EncodeSeatInfo(info);
}

ScreenModel& Seat::Screen() {
  if (screen == nullptr) screen = std::make_unique<ScreenModel>();
  return *screen;
}

bool Seat::AnyoneAttached() const {
  return std::any_of(clients.begin(), clients.end(), [](const std::unique_ptr<Client>& client) {
    return client->fd >= 0 && client->attached;
  });
}

// A terminal attaches to a console nobody watched: it is drawn again from the door's record.
void Seat::Watch() {
  if (watching) return;
  watching = true;
  redrawing = true;
  console->SetMirror(this);
  redraw.draw();
  console->Flush();
  redrawing = false;
}

// Nobody looks and the console can be drawn again when somebody does: it is not drawn meanwhile.
void Seat::LookAway() {
  if (!watching || redrawing || console == nullptr || console->Present() ||
      redraw.possible == nullptr || redraw.draw == nullptr || !redraw.possible() ||
      AnyoneAttached()) {
    return;
  }
  watching = false;
  console->SetMirror(nullptr);
  screen.reset();
}

void Seat::Mirror(std::string_view utf8) {
  LookAway();
  if (!watching) return;
  Screen().Feed(utf8);
  if (redrawing) return;
  bool queued = false;
  for (const auto& client : clients) {
    if (!client->attached || client->lent) continue;
    for (std::size_t at = 0; at < utf8.size(); at += kLargestSeatMessage) {
      if (!Queue(*client, SeatMessage::kOutput, utf8.substr(at, kLargestSeatMessage))) break;
      queued = true;
    }
  }
  if (queued) SendDrawing();
  std::erase_if(clients, [](const std::unique_ptr<Client>& client) { return client->fd < 0; });
  LookAway();
}

void Seat::SendDrawing() {
  const LocalTime now = TheClock().Now();
  const long since = drawingEverSent ? MillisecondsBetween(drawingSent, now) : kDrawingBatchMs;
  if (heldDrawingTimer != 0) {
    const bool full = std::any_of(clients.begin(), clients.end(), [](const auto& client) {
      return client->queued.size() > kMostHeld;
    });
    if (full || since >= kDrawingTakesHeldMs) SendHeldDrawing(now);
    return;
  }
  if (since >= kDrawingBatchMs) {
    SendHeldDrawing(now);
    return;
  }
  heldDrawingTimer = StartWaitTimer(kDrawingBatchMs - since, [this] {
    heldDrawingTimer = 0;
    SendHeldDrawing(TheClock().Now());
    std::erase_if(clients, [](const std::unique_ptr<Client>& client) { return client->fd < 0; });
    LookAway();
  });
}

void Seat::SendHeldDrawing(const LocalTime& now) {
  if (heldDrawingTimer != 0) CancelWaitTimer(std::exchange(heldDrawingTimer, 0));
  drawingSent = now;
  drawingEverSent = true;
  for (const auto& client : clients) {
    if (client->fd >= 0 && !client->queued.empty()) Write(*client);
  }
}

bool Seat::Queue(Client& client, SeatMessage type, std::string_view payload) {
  if (client.fd < 0) return false;
  const bool drawing = type == SeatMessage::kOutput;
  if (drawing && client.openDrawing != std::string::npos &&
      client.queued.size() - client.openDrawing - kSeatHeaderSize + payload.size() <=
          kLargestSeatMessage) {
    ExtendSeatMessage(client.queued, client.openDrawing, payload);
  } else {
    client.openDrawing = drawing ? client.queued.size() : std::string::npos;
    client.queued += EncodeSeatMessage(type, payload);
  }
  if (client.queued.size() > kMostQueued) {
    Drop(client);
    return false;
  }
  return true;
}

void Seat::Send(Client& client, SeatMessage type, std::string_view payload) {
  if (Queue(client, type, payload)) Write(client);
}

// Never waits: what the terminal does not take now waits for its next turn.
void Seat::Write(Client& client) {
  while (!client.queued.empty()) {
    const ssize_t written =
        ::send(client.fd, client.queued.data(), client.queued.size(), MSG_NOSIGNAL);
    if (written > 0) {
      client.queued.erase(0, static_cast<std::size_t>(written));
      client.openDrawing = std::string::npos;
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      SetWaitSourceEvents(client.source, POLLIN | POLLOUT);
      return;
    } else {
      Drop(client);
      return;
    }
  }
  if (client.closing) {
    Drop(client);
    return;
  }
  SetWaitSourceEvents(client.source, POLLIN);
}

void Seat::Drop(Client& client) {
  if (client.fd < 0) return;
  if (typing == &client) typing = nullptr;
  UnregisterWaitSource(client.source);
  ::close(client.fd);
  client.fd = -1;
}

void Seat::Accept() {
  for (;;) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    auto client = std::make_unique<Client>();
    client->fd = fd;
    Client* raw = client.get();
    client->source = RegisterWaitSource(fd, POLLIN, [this, raw](short revents) {
      Serve(*raw, revents);
      std::erase_if(clients, [](const std::unique_ptr<Client>& one) { return one->fd < 0; });
      LookAway();
    });
    clients.push_back(std::move(client));

    uid_t peer = 0;
    if (!PeerUser(fd, peer) || !PeerMayAttach(peer, ::geteuid())) {
      raw->closing = true;
      Send(*raw, SeatMessage::kRefused, PeerRefusal(peer, ::geteuid()));
    } else if (clients.size() > kMostClients) {
      auto silent = std::find_if(clients.begin(), clients.end(),
                                 [](const std::unique_ptr<Client>& one) { return !one->greeted; });
      if (silent != clients.end() && silent->get() != raw) {
        Drop(**silent);
      } else {
        raw->closing = true;
        Send(*raw, SeatMessage::kRefused, "Too many terminals are attached to this door.");
      }
    }
    std::erase_if(clients, [](const std::unique_ptr<Client>& one) { return one->fd < 0; });
  }
}

void Seat::Serve(Client& client, short revents) {
  if ((revents & POLLOUT) != 0) Write(client);
  if (client.fd < 0) return;
  if ((revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return;
  // One read a turn: a flooding terminal cannot hold the door.
  char buffer[kReadChunk];
  const ssize_t got = ::read(client.fd, buffer, sizeof buffer);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
    Drop(client);
    return;
  }
  if (got < 0 || client.closing) return;
  client.reader.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
  SeatFrame frame;
  for (;;) {
    const SeatReader::Result result = client.reader.Next(frame);
    if (result == SeatReader::Result::kNeedMore) return;
    if (result == SeatReader::Result::kGarbage) {
      Drop(client);
      return;
    }
    Take(client, frame);
    if (client.fd < 0 || client.closing) return;
  }
}

void Seat::Take(Client& client, const SeatFrame& frame) {
  if (!client.greeted) {
    unsigned char version = 0;
    char wants = 0;
    if (frame.type != SeatMessage::kHello || !ParseHello(frame.payload, version, wants)) {
      Drop(client);
      return;
    }
    client.greeted = true;
    if (version != kSeatProtocolVersion) {
      client.closing = true;
      Send(client, SeatMessage::kRefused,
           "This door speaks version " + std::to_string(kSeatProtocolVersion) +
               " of the sysop protocol; install the gatepost-sysop of its toolkit.");
      return;
    }
    Send(client, SeatMessage::kInfo, InfoPayload(started));
    if (wants == kHelloList) {
      client.closing = true;
      Write(client);
      return;
    }
    Watch();
    client.attached = true;
    Send(client, SeatMessage::kOutput, Screen().Replay());
    return;
  }
  if (frame.type != SeatMessage::kKeys || !client.attached) {
    Drop(client);
    return;
  }
  if (Keyboard().PendingBytes() + frame.payload.size() > kMostTypedAhead) {
    Drop(client);
    return;
  }
  Keyboard().Feed(frame.payload);
  typing = &client;
}

// The descriptor travels with the message's header, which goes whole or not at all.
bool SendWithDescriptor(int socket, const std::string& message, int fd) {
  iovec data{const_cast<char*>(message.data()), message.size()};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof fd)] = {};
  msghdr header{};
  header.msg_iov = &data;
  header.msg_iovlen = 1;
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  cmsghdr* passed = CMSG_FIRSTHDR(&header);
  passed->cmsg_level = SOL_SOCKET;
  passed->cmsg_type = SCM_RIGHTS;
  passed->cmsg_len = CMSG_LEN(sizeof fd);
  std::memcpy(CMSG_DATA(passed), &fd, sizeof fd);
  return ::sendmsg(socket, &header, MSG_NOSIGNAL | MSG_DONTWAIT) ==
         static_cast<ssize_t>(message.size());
}

void Seat::Forget() {
  if (heldDrawingTimer != 0) CancelWaitTimer(std::exchange(heldDrawingTimer, 0));
  drawingEverSent = false;
  for (const auto& client : clients) {
    // What is queued gets one more try; nobody is waited for.
    if (client->fd >= 0 && !client->queued.empty()) {
      ssize_t ignored =
          ::send(client->fd, client->queued.data(), client->queued.size(), MSG_NOSIGNAL);
      (void)ignored;
    }
    Drop(*client);
  }
  clients.clear();
  // The name goes while the socket still listens: once closed, another door may take it for
  // a stale one and make its own there, which a later unlink would remove.
  if (!path.empty()) {
    signalPath[0] = '\0';
    ::unlink(path.c_str());
    path.clear();
  }
  if (listenFd >= 0) {
    UnregisterWaitSource(listenSource);
    ::close(listenFd);
    listenFd = -1;
  }
}

}  // namespace

void KeepConsoleForSeat(LocalConsole& console, ConsoleRedraw redraw) {
  static Seat kept;
  seat = &kept;
  seat->console = &console;
  seat->redraw = redraw;
  seat->watching = true;
  console.SetMirror(seat);
}

const ScreenModel* KeptConsoleScreen() {
  return seat != nullptr && seat->watching ? &seat->Screen() : nullptr;
}

void LookAwayFromConsole() {
  if (seat != nullptr) seat->LookAway();
}

void OpenSysopSeat() {
  if (seat == nullptr || seat->listenFd >= 0) return;
  seat->LookAway();
  const std::string folder = RunFolder();
  const std::string refused = PrepareRunFolder(folder, ::geteuid());
  if (!refused.empty()) {
    LogError(kPermissionDenied, 0, "No sysop socket: " + refused,
             "make " + folder + " a folder of " + DoorUserWords() +
                 " that only it may write (mode 0700), or set GATEPOST_RUN_DIR to one: "
                 "gatepost-sysop reaches the door through a socket there. The call goes on "
                 "without it.");
    return;
  }
  // The other doors' sockets are looked at once the caller has a screen to look at.
  AfterFirstScreen([] { SweepStaleSockets(RunFolder()); });
  std::string path;
  std::string why;
  const int fd = ListenOnNodeSocket(folder, Door.NodeNumber, path, why);
  if (fd < 0) {
    LogError(kDeviceIoError, 0, "No sysop socket: " + why);
    return;
  }
  seat->listenFd = fd;
  seat->path = path;
  std::memcpy(signalPath, path.c_str(), path.size() + 1);
  const LocalTime now = TheClock().Now();
  seat->started = TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute);
  seat->listenSource = RegisterWaitSource(fd, POLLIN, [](short) { seat->Accept(); });
}

bool AttachedTerminalTyping() {
  return seat != nullptr && seat->typing != nullptr && Keyboard().LastKeyFed();
}

bool LendToAttachedTerminal(int masterFd) {
  if (!AttachedTerminalTyping()) return false;
  Client& client = *seat->typing;
  seat->Write(client);
  if (client.fd < 0 || !client.queued.empty()) return false;
  if (!SendWithDescriptor(client.fd, EncodeSeatMessage(SeatMessage::kShell, ""), masterFd)) {
    return false;
  }
  client.lent = true;
  return true;
}

void AttachedTerminalBack() {
  if (seat == nullptr) return;
  for (const auto& client : seat->clients) {
    if (!client->lent) continue;
    client->lent = false;
    seat->Send(*client, SeatMessage::kOutput, seat->Screen().Replay());
  }
  std::erase_if(seat->clients, [](const std::unique_ptr<Client>& one) { return one->fd < 0; });
  seat->LookAway();
}

void CloseSysopSeat() {
  if (seat == nullptr) return;
  seat->Forget();
  seat->console->SetMirror(nullptr);
  seat->screen.reset();
  seat = nullptr;
}

void RemoveSeatSocketFromSignal() {
  if (signalPath[0] != '\0') ::unlink(signalPath);
}

}  // namespace gatepost
