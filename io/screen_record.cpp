#include "io/screen_record.h"

#include <cstdint>
#include <vector>

#include "door/lowlevel/cp437.h"

namespace gatepost {

namespace {

// The escape sequences that matter to a cut; any other (a cursor move within the row, erasing
// in the row, one the model ignores) leaves plain text plain.
enum class Mark : std::uint8_t {
  kModes,    // colour, autowrap or the cursor shown
  kRegion,   // the scroll region: it moves the cursor too
  kRestore,  // the saved cursor back, with its colour
  kSave,     // the cursor saved where it stands
  kMove,     // anything else that moves the cursor off its row or draws elsewhere
};

struct Marked {
  std::size_t from;
  std::size_t to;
  Mark mark;
};

// The log read as the model reads it, up to where it ends between sequences or a sequence
// begins that this reading does not follow (a control or a non-ASCII byte in it, or one the
// model gives up on for its length): from there the model itself must read it.
struct Reading {
  std::vector<Marked> marks;
  std::size_t end = 0;
  bool followed = true;
};

bool Final(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

Mark MarkOf(std::string_view params, char final) {
  if (!params.empty() && params[0] == '?') return Mark::kModes;
  switch (final) {
    case 'm':
      return Mark::kModes;
    case 'r':
      return Mark::kRegion;
    case 's':
      return Mark::kSave;
    case 'u':
      return Mark::kRestore;
    default:
      return Mark::kMove;
  }
}

// Whether a sequence leaves the text on the cursor's row: cursor forward and back, erase in
// line, and the private modes that are no autowrap or cursor switch.
bool WithinRow(std::string_view params, char final) {
  if (!params.empty() && params[0] == '?') return final != 'h' && final != 'l';
  return final == 'C' || final == 'D' || final == 'K';
}

Reading Read(std::string_view log) {
  Reading reading;
  constexpr std::size_t kLongest = 32;  // the model drops a sequence that grows past this
  std::size_t at = 0;
  for (;;) {
    const std::size_t escape = log.find('\x1b', at);
    reading.end = escape == std::string_view::npos ? log.size() : escape;
    if (escape == std::string_view::npos || escape + 1 == log.size()) return reading;
    const auto second = static_cast<unsigned char>(log[escape + 1]);
    if (second != '[') {
      if (second < 0x20 || second >= 0x7f) {
        reading.followed = false;
        return reading;
      }
      if (second == '7') reading.marks.push_back({escape, escape + 2, Mark::kSave});
      if (second == '8') reading.marks.push_back({escape, escape + 2, Mark::kRestore});
      at = escape + 2;
      continue;
    }
    std::size_t last = escape + 2;
    for (; last < log.size() && !Final(static_cast<unsigned char>(log[last])); ++last) {
      const auto byte = static_cast<unsigned char>(log[last]);
      if (byte < 0x20 || byte > 0x3f || last - escape + 1 > kLongest) {
        reading.followed = false;
        return reading;
      }
    }
    if (last == log.size()) return reading;
    const std::string_view params = log.substr(escape + 2, last - escape - 2);
    if (!WithinRow(params, log[last]))
      reading.marks.push_back({escape, last + 1, MarkOf(params, log[last])});
    at = last + 1;
  }
}

// The latest place, just after a carriage return, from which the rest of what was read is
// plain text holding enough line feeds to scroll every row away; 0 when there is none.
std::size_t LatestCut(std::string_view log, const Reading& reading) {
  std::size_t mark = reading.marks.size();
  int lineFeeds = 0;
  for (std::size_t at = reading.end; at > 0; --at) {
    if (mark > 0 && reading.marks[mark - 1].to == at) {
      const Marked& marked = reading.marks[--mark];
      if (marked.mark != Mark::kModes) lineFeeds = 0;
      at = marked.from + 1;
      continue;
    }
    const char byte = log[at - 1];
    if (byte == '\n') ++lineFeeds;
    if (byte == '\r' && lineFeeds >= ScreenRecord::kLinesThatClear) return at;
  }
  return 0;
}

}  // namespace

ScreenRecord::ScreenRecord(std::size_t compactAt) : compactAt_(compactAt) {}

void ScreenRecord::Add(std::string_view cp437) {
  log_.append(cp437);
  if (log_.size() > compactAt_) Compact();
}

const ScreenModel& ScreenRecord::Screen() {
  Fold(log_.size());
  return model_;
}

void ScreenRecord::Fold(std::size_t count) {
  model_.Feed(Cp437UpperHalfToUtf8(std::string_view(log_).substr(0, count)));
  log_.erase(0, count);
}

void ScreenRecord::Compact() {
  // A sequence the model was left in the middle of is its own to finish.
  std::size_t settled = 0;
  while (settled < log_.size() && !model_.Settled())
    model_.Feed(Cp437UpperHalfToUtf8(std::string_view(log_).substr(settled++, 1)));
  log_.erase(0, settled);

  const std::string_view log = log_;
  const Reading reading = Read(log);
  const std::size_t cut = reading.followed ? LatestCut(log, reading) : 0;
  if (cut == 0) {
    Fold(reading.followed ? reading.end : log_.size());
    return;
  }
  // The saved cursor's place needs the screen: the model reads up to the last save in full,
  // and after it only the sequences that set modes.
  std::size_t from = 0;
  for (const Marked& marked : reading.marks) {
    if (marked.mark == Mark::kSave && marked.to <= cut) from = marked.to;
  }
  ScreenModel modes = model_;
  modes.Feed(Cp437UpperHalfToUtf8(log.substr(0, from)));
  for (const Marked& marked : reading.marks) {
    if (marked.from < from || marked.to > cut || marked.mark == Mark::kMove) continue;
    modes.Feed(log.substr(marked.from, marked.to - marked.from));
  }
  if (!modes.WholeScreenScrolls()) {
    Fold(reading.end);
    return;
  }
  modes.ForgetCells();
  model_ = modes;
  log_.erase(0, cut);
}

}  // namespace gatepost
