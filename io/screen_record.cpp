#include "io/screen_record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "door/lowlevel/cp437.h"

namespace gatepost {

namespace {

constexpr int kLastColumn = ScreenModel::kColumns - 1;
constexpr std::size_t kLines = ScreenRecord::kLinesThatClear;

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

// A place to cut the log, with the cursor's column there; `at` 0 is none.
struct Cut {
  std::size_t at = 0;
  int col = 0;
  bool pendingWrap = false;
};

bool Final(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// The leading digits of a sequence's parameter (the first, or the one after the first ';'), as
// the model reads them.
int LeadingNumber(std::string_view params, bool second = false) {
  std::size_t at = 0;
  if (second) {
    at = params.find(';');
    if (at == std::string_view::npos) return 0;
    ++at;
  }
  int value = 0;
  for (; at < params.size() && params[at] >= '0' && params[at] <= '9'; ++at)
    value = std::min(value * 10 + (params[at] - '0'), 1000);
  return value;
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

// How many bytes from `at` on are glyphs (no control, no DEL), eight at a time where it can.
std::size_t GlyphRun(const char* at, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const char* const from = at;
  for (std::uint64_t eight = 0; end - at >= 8; at += 8) {
    std::memcpy(&eight, at, 8);
    const std::uint64_t del = eight ^ (kOnes * 0x7f);
    // A byte below 32 (a high one never is) or a DEL stops the run.
    if ((((eight - kOnes * 0x20) & ~eight) | ((del - kOnes) & ~del)) & kHigh) break;
  }
  while (at < end && static_cast<unsigned char>(*at) >= 0x20 && *at != 0x7f)
    ++at;
  return static_cast<std::size_t>(at - from);
}

// The log read as the model reads it, following the cursor's column (from the model's own at
// the log's start; lost at a restore of a cursor saved before it until a carriage return) to
// find the
// latest place after which plain text advances the cursor line enough times to scroll every
// row away. It stops where the log ends between sequences, or where a sequence begins that
// this reading does not follow (a control or a non-ASCII byte in it, or one the model gives up
// on for its length): from there the model itself must read it.
class Reading {
 public:
  Reading(std::string_view log, const ScreenModel& model)
      : log_(log),
        col_(model.CursorCol() - 1),
        pendingWrap_(model.WrapPending()),
        autowrap_(model.Autowrap()) {
    Read();
  }

  std::vector<Marked> marks;
  std::size_t end = 0;
  bool followed = true;
  Cut cut;
  // Where the line advances of the plain text the log ends in begin: kept when there is no
  // cut yet, they may make one with what comes next.
  std::size_t lastPlainFrom = std::string_view::npos;

 private:
  void Read();
  void Plain(std::size_t from, std::size_t to);
  void Glyphs(std::size_t at, std::size_t count);
  void Sequence(std::size_t from, std::size_t last);
  void LineAdvance(std::size_t at) {
    lines_[count_ % kLines] = {at, col_, pendingWrap_};
    ++count_;
  }
  void Moved(Mark mark, std::string_view params, char final);
  // Plain text ends: the last place in it that had enough line advances after it is a cut.
  void EndPlain() {
    if (count_ >= kLines) cut = lines_[count_ % kLines];
    count_ = 0;
  }

  std::string_view log_;
  bool known_ = true;  // whether the column is followed
  int col_;
  bool pendingWrap_;
  bool autowrap_;
  bool savedKnown_ = false;  // the saved cursor's column, when saved in this log
  int savedCol_ = 0;
  std::array<Cut, kLines> lines_{};  // the latest line advances of this plain text
  std::size_t count_ = 0;
};

void Reading::Read() {
  constexpr std::size_t kLongest = 32;  // the model drops a sequence that grows past this
  std::size_t at = 0;
  for (;;) {
    const std::size_t escape = log_.find('\x1b', at);
    end = escape == std::string_view::npos ? log_.size() : escape;
    Plain(at, end);
    if (escape == std::string_view::npos || escape + 1 == log_.size()) break;
    const auto second = static_cast<unsigned char>(log_[escape + 1]);
    if (second != '[') {
      if (second < 0x20 || second >= 0x7f) {
        followed = false;
        return;
      }
      if (second == '7' || second == '8') {
        const Mark mark = second == '7' ? Mark::kSave : Mark::kRestore;
        marks.push_back({escape, escape + 2, mark});
        EndPlain();
        Moved(mark, "", second);
      }
      at = escape + 2;
      continue;
    }
    std::size_t last = escape + 2;
    for (; last < log_.size() && !Final(static_cast<unsigned char>(log_[last])); ++last) {
      const auto byte = static_cast<unsigned char>(log_[last]);
      if (byte < 0x20 || byte > 0x3f || last - escape + 1 > kLongest) {
        followed = false;
        return;
      }
    }
    if (last == log_.size()) break;
    Sequence(escape, last);
    at = last + 1;
  }
  if (count_ > 0) lastPlainFrom = lines_[count_ < kLines ? 0 : count_ % kLines].at;
  EndPlain();
}

void Reading::Sequence(std::size_t from, std::size_t last) {
  const std::string_view params = log_.substr(from + 2, last - from - 2);
  const char final = log_[last];
  const bool privateMode = !params.empty() && params[0] == '?';
  if (privateMode && (final == 'h' || final == 'l') && LeadingNumber(params.substr(1)) == 7)
    autowrap_ = final == 'h';
  if (WithinRow(params, final)) {
    if (privateMode) return;
    pendingWrap_ = false;
    const int count = std::max(LeadingNumber(params), 1);
    if (final == 'C') col_ = std::min(col_ + count, kLastColumn);
    if (final == 'D') col_ = std::max(col_ - count, 0);
    return;
  }
  const Mark mark = MarkOf(params, final);
  marks.push_back({from, last + 1, mark});
  if (mark == Mark::kModes) return;
  EndPlain();
  // Every sequence but a colour or a private mode ends a pending wrap.
  pendingWrap_ = false;
  Moved(mark, params, final);
}

// The column after a sequence that ends plain text (an ESC 7 or ESC 8 as its final).
void Reading::Moved(Mark mark, std::string_view params, char final) {
  switch (mark) {
    case Mark::kSave:
      savedKnown_ = known_;
      savedCol_ = col_;
      break;
    case Mark::kRestore:
      known_ = savedKnown_;
      col_ = savedCol_;
      pendingWrap_ = false;
      break;
    case Mark::kRegion: {
      // As the model takes it: a region of fewer than two rows changes nothing.
      const int top = std::max(LeadingNumber(params), 1) - 1;
      const int second = LeadingNumber(params, true);
      const int bottom =
          (second < 1 ? ScreenModel::kRows : std::min(second, ScreenModel::kRows)) - 1;
      if (top < bottom) col_ = 0;
      break;
    }
    default:
      if (final == 'H' || final == 'f')
        col_ = std::clamp(LeadingNumber(params, true), 1, ScreenModel::kColumns) - 1;
      break;
  }
}

void Reading::Plain(std::size_t from, std::size_t to) {
  for (std::size_t at = from; at < to;) {
    if (!known_) {
      const void* found = std::memchr(log_.data() + at, '\r', to - at);
      if (found == nullptr) return;
      at = static_cast<std::size_t>(static_cast<const char*>(found) - log_.data());
      known_ = true;
    }
    const std::size_t glyphs = GlyphRun(log_.data() + at, log_.data() + to);
    if (glyphs > 0) {
      Glyphs(at, glyphs);
      at += glyphs;
      continue;
    }
    switch (log_[at]) {
      case '\b':
        pendingWrap_ = false;
        if (col_ > 0) --col_;
        break;
      case '\t':
        col_ = std::min((col_ / 8 + 1) * 8, kLastColumn);
        break;
      case '\n':
        LineAdvance(at);
        pendingWrap_ = false;
        break;
      case '\r':
        pendingWrap_ = false;
        col_ = 0;
        break;
      default:
        break;
    }
    ++at;
  }
}

// Glyphs written from the cursor on: a pending wrap advances the line before the next one.
void Reading::Glyphs(std::size_t at, std::size_t count) {
  while (count > 0) {
    if (pendingWrap_) {
      LineAdvance(at);
      pendingWrap_ = false;
      col_ = 0;
    }
    const std::size_t room = static_cast<std::size_t>(ScreenModel::kColumns - col_);
    if (count < room) {
      col_ += static_cast<int>(count);
      return;
    }
    at += room;
    count -= room;
    col_ = kLastColumn;
    pendingWrap_ = autowrap_;
    // Without autowrap the rest of them are written over the last column.
    if (!autowrap_) return;
  }
}

}  // namespace

ScreenRecord::ScreenRecord(std::size_t compactAt) : compactAt_(compactAt), limit_(compactAt) {}

void ScreenRecord::Add(std::string_view cp437) {
  log_.append(cp437);
  if (log_.size() <= limit_) return;
  Compact();
  limit_ = std::max(compactAt_, 2 * log_.size());
  // A screen file's worth of room is not kept for the rest of the call.
  if (log_.capacity() > 2 * limit_) log_.shrink_to_fit();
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
  const Reading reading(log, model_);
  const Cut cut = reading.followed ? reading.cut : Cut{};
  if (cut.at == 0) {
    // Line advances that may yet make a cut are kept while they are few bytes.
    std::size_t fold = reading.followed ? reading.end : log_.size();
    if (reading.followed && reading.lastPlainFrom < fold &&
        fold - reading.lastPlainFrom <= compactAt_ / 2)
      fold = reading.lastPlainFrom;
    Fold(fold);
    return;
  }
  // The saved cursor's place needs the screen: the model reads up to the last save in full,
  // and after it only the sequences that set modes.
  std::size_t from = 0;
  for (const Marked& marked : reading.marks) {
    if (marked.mark == Mark::kSave && marked.to <= cut.at) from = marked.to;
  }
  ScreenModel modes = model_;
  modes.Feed(Cp437UpperHalfToUtf8(log.substr(0, from)));
  for (const Marked& marked : reading.marks) {
    if (marked.from < from || marked.to > cut.at || marked.mark == Mark::kMove) continue;
    modes.Feed(log.substr(marked.from, marked.to - marked.from));
  }
  if (!modes.WholeScreenScrolls()) {
    Fold(reading.end);
    return;
  }
  modes.ForgetCells(cut.col, cut.pendingWrap);
  model_ = modes;
  log_.erase(0, cut.at);
}

}  // namespace gatepost
