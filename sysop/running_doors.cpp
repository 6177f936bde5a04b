#include "sysop/running_doors.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "door/lowlevel/local_terminal.h"
#include "door/seat/peer_check.h"
#include "door/seat/run_folder.h"
#include "door/seat/shown_text.h"
#include "sysop/door_connection.h"

namespace gatepost::sysop {

namespace {

// How long the doors may take to answer, all together: each answers from its wait, at once.
constexpr int kAnswerMs = 2000;

bool TerminalShowsUtf8() {
  static const bool utf8 = TerminalIsUtf8();
  return utf8;
}

// A door's text as this terminal may show it: glyphs, never controls.
std::string Shown(std::string_view text) {
  return ShownOnTerminal(text, TerminalShowsUtf8());
}

// Filled to `width` characters (on a UTF-8 terminal a glyph of several bytes is one), as
// printf's width fills a text of single bytes.
std::string Padded(std::string text, std::size_t width) {
  std::size_t characters = 0;
  for (char byte : text) {
    const bool continuation = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    characters += continuation && TerminalShowsUtf8() ? 0 : 1;
  }
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

struct Asked {
  RunningDoor door;
  std::unique_ptr<DoorConnection> connection;
  std::optional<SeatFrame> answer;
  bool over = false;  // answered, closed or garbled
};

// Waits for the first message of every door at once, so that a door that does not answer
// costs one bound, not one each.
void AwaitAnswers(std::vector<Asked>& asked) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<Asked*> waiting;
    for (Asked& one : asked) {
      if (one.over || one.connection->fd() < 0) continue;
      fds.push_back(pollfd{one.connection->fd(), POLLIN, 0});
      waiting.push_back(&one);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (waiting.empty() || left.count() <= 0) return;
    if (::poll(fds.data(), fds.size(), static_cast<int>(left.count())) <= 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      Asked& one = *waiting[i];
      const bool open = one.connection->ReadNow();
      SeatFrame frame;
      if (one.connection->Take(frame)) one.answer = frame;
      one.over = one.answer.has_value() || !open || one.connection->Broken();
    }
  }
}

}  // namespace

std::vector<RunningDoor> RunningDoors(const std::string& folder, int node) {
  std::vector<Asked> asked;
  for (const std::string& name : NodeSockets(folder)) {
    Asked one;
    one.door.path = folder + "/" + name;
    one.door.node = NodeOfSocketName(name);
    if (node > 0 && one.door.node != node) continue;
    one.connection = std::make_unique<DoorConnection>(one.door.path, kHelloList);
    if (one.connection->DoorGone()) continue;
    if (one.connection->fd() >= 0) PeerProcess(one.connection->fd(), one.door.pid);
    asked.push_back(std::move(one));
  }
  AwaitAnswers(asked);
  std::vector<RunningDoor> doors;
  for (Asked& one : asked) {
    if (!one.answer) {
      if (one.over) continue;  // closed or garbled: no door of ours
      one.door.answers = false;
    } else if (one.answer->type == SeatMessage::kRefused) {
      one.door.refusal = one.answer->payload;
    } else if (one.answer->type != SeatMessage::kInfo ||
               !ParseSeatInfo(one.answer->payload, one.door.info)) {
      continue;
    }
    doors.push_back(std::move(one.door));
  }
  return doors;
}

std::string DoorLine(const RunningDoor& door) {
  const std::string where =
      std::to_string(door.node) + (door.pid > 0 ? "." + std::to_string(door.pid) : "");
  if (!door.answers) return "node " + where + ": the door does not answer";
  if (!door.refusal.empty()) return "node " + where + ": " + Shown(door.refusal);
  const SeatInfo& info = door.info;
  char minutes[16];
  std::snprintf(minutes, sizeof minutes, "%4d min", info.minutesLeft);
  return "node " + Padded(where, 9) + " " + Padded(Shown(info.title), 20) + " " +
         Padded(Shown(info.caller), 24) + " " + minutes + "  " + Padded(Shown(info.line), 6) +
         " since " + Shown(info.started);
}

}  // namespace gatepost::sysop
