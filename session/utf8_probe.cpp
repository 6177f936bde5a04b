#include "session/utf8_probe.h"

#include <string>

#include <gatepost/comm.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"

namespace gatepost {

namespace {

// At the start of the row: the probe character, then the request for the cursor position.
constexpr std::string_view kProbe = "\r\xEF\xBB\xBF\x1b[6n";
// Back to the start of the row, which is cleared of the probe's glyphs.
constexpr std::string_view kWipe = "\r\x1b[K";
constexpr long kReplyWaitMs = 2000;
// A terminal counting from 1 (or from 0) that drew no glyph is left before this column.
constexpr int kFirstColumnAfterGlyphs = 3;

// More than a report takes; a caller typing meanwhile cannot make the door keep more, nor keep
// it from looking at the time.
constexpr std::size_t kKeptReply = 32;
constexpr int kBytesPerLook = 64;

// What the terminal sends until a whole report is in or the wait is over.
std::string AwaitCursorReport() {
  std::string reply;
  const LocalTime start = TheClock().Now();
  for (;;) {
    for (int taken = 0; taken < kBytesPerLook && CharsWaiting() != 0; ++taken) {
      reply += static_cast<char>(ReadChar());
      if (reply.back() == 'R' && ReportedColumn(reply).has_value()) return reply;
      if (reply.size() > kKeptReply) reply.erase(0, reply.size() - kKeptReply / 2);
    }
    const long left = kReplyWaitMs - MillisecondsBetween(start, TheClock().Now());
    if (left <= 0) return reply;
    if (CharsWaiting() != 0) continue;  // more is in already: no waiting
    WaitFor(kWatchCallerInput, left);
  }
}

bool TerminalDrawsUtf8() {
  FlushInput();
  WriteString(kProbe);
  const std::optional<int> column = ReportedColumn(AwaitCursorReport());
  WriteString(kWipe);
  return column.has_value() && *column < kFirstColumnAfterGlyphs;
}

// The number at `at`, moving past it; -1 when there is no digit there.
int NumberAt(std::string_view bytes, std::size_t& at) {
  int value = -1;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
    value = (value < 0 ? 0 : value) * 10 + (bytes[at] - '0');
    if (value > 9999) value = 9999;
    ++at;
  }
  return value;
}

}  // namespace

std::optional<int> ReportedColumn(std::string_view bytes) {
  std::optional<int> column;
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
       at = bytes.find("\x1b[", at)) {
    at += 2;
    std::size_t next = at;
    if (NumberAt(bytes, next) < 0 || next >= bytes.size() || bytes[next] != ';') continue;
    ++next;
    const int found = NumberAt(bytes, next);
    if (found >= 0 && next < bytes.size() && bytes[next] == 'R') column = found;
  }
  return column;
}

void ChooseCallerCharset(bool terminalAnswers) {
  switch (CurrentLineChoice().charset) {
    case CallerCharset::Utf8:
      UseUtf8ForCaller();
      break;
    case CallerCharset::Cp437:
      break;
    case CallerCharset::Ask:
      if (terminalAnswers && TerminalDrawsUtf8()) UseUtf8ForCaller();
      break;
  }
}

}  // namespace gatepost
