#include "door/lowlevel/local_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "door/lowlevel/cp437.h"
#include "door/lowlevel/cursor_sequence.h"
#include "door/lowlevel/output_gathering.h"

namespace gatepost {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
// The sequences a screen file draws with, as the DOS console driver knew them: cursor moves
// and positions, erasing, colours, saving and restoring the cursor.
bool DrawingFinal(char byte) {
  switch (byte) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'J':
    case 'K':
    case 'f':
    case 'm':
    case 's':
    case 'u':
      return true;
    default:
      return false;
  }
}

// Parameters a drawing sequence may have.
bool NumbersAlone(std::string_view params) {
  return std::all_of(params.begin(), params.end(),
                     [](char byte) { return (byte >= '0' && byte <= '9') || byte == ';'; });
}

constexpr std::size_t kLongestSequence = 32;

// PC colour order to ANSI colour digits.
constexpr int kAnsiDigit[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How long a terminal may take nothing before the door stops waiting for it.
constexpr int kPatienceMs = 2000;

bool Writable(int fd) {
  pollfd writable{fd, POLLOUT, 0};
  return ::poll(&writable, 1, 0) == 1 && (writable.revents & POLLOUT) != 0;
}

// False when the terminal took nothing for the whole patience: what is left is dropped.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      pollfd writable{fd, POLLOUT, 0};
      if (::poll(&writable, 1, kPatienceMs) == 0) return false;
    } else {
      return true;  // the terminal is gone; the door goes on without it
    }
  }
  return true;
}

std::string Number(int value) {
  return std::to_string(value);
}

// A numeric parameter of an escape sequence. Anything beyond the screen counts as far as the
// screen goes, so an odd screen file cannot push the tracked cursor past the int range.
int Parameter(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = std::min(value * 10 + (c - '0'), 1000);
  }
  return value;
}

}  // namespace

int AttributeOf(int fg, int bg) {
  return (bg & 15) * 16 + (fg & 16) * 8 + (fg & 15);
}

LocalConsole::LocalConsole(int outFd, bool utf8) : outFd_(outFd), utf8_(utf8) {}

void LocalConsole::SetMirror(ConsoleMirror* mirror) {
  const bool drawn = Drawn();
  mirror_ = mirror;
  cursorKnown_ = false;
  if (drawn || !Drawn()) return;
  // Nothing was followed meanwhile: no sequence is half read, no wrap pending, no colour sent.
  sequence_.clear();
  pendingWrap_ = false;
  ForgetShownPen();
  emittedTop_ = 0;
  EmitWindowIfNeeded();
}

void LocalConsole::Send(std::string_view bytes) {
  if (outFd_ < 0) return;
  // A terminal nobody reads (a board's pty that no one looks at) must not stop the call: once
  // it has taken nothing for a while, output is dropped unwaited until it takes output again.
  if (unread_ && !Writable(outFd_)) return;
  unread_ = !WriteAll(outFd_, bytes);
}

void LocalConsole::Emit(std::string_view bytes) {
  cursorKnown_ = false;
  if (GatheringOutput()) {
    gathered_.append(bytes);
    if (gathered_.size() >= kGatheredOutputLimit) Flush();
    return;
  }
  Deliver(bytes);
}

void LocalConsole::Deliver(std::string_view bytes) {
  if (mirror_ != nullptr) mirror_->Mirror(bytes);
  if (!Present()) return;
  if (utf8_) {
    Send(bytes);
  } else {
    Send(Utf8GlyphsToStandIns(bytes));
  }
  // Dropped output may have held the last move or colour.
  if (unread_) {
    cursorKnown_ = false;
    ForgetShownPen();
  }
}

void LocalConsole::Flush() {
  if (gathered_.empty()) return;
  Deliver(gathered_);
  if (gathered_.capacity() > kGatheredOutputLimit) {
    std::string().swap(gathered_);
  } else {
    gathered_.clear();
  }
}

void LocalConsole::ReleaseOutputRoom() {
  if (gathered_.empty()) std::string().swap(gathered_);
}

LocalConsole::Pen LocalConsole::PenOf(int attr) {
  return Pen{kAnsiDigit[attr & 7], kAnsiDigit[(attr >> 4) & 7], (attr & 8) != 0, (attr & 128) != 0};
}

std::string LocalConsole::Sgr(const Pen& pen) {
  // Single digits: the sequence stays short enough to need no allocation.
  std::string sgr = "\x1b[0";
  if (pen.bold) sgr += ";1";
  if (pen.blink) sgr += ";5";
  if (pen.fg >= 0) {
    sgr += ";3";
    sgr += static_cast<char>('0' + pen.fg);
  }
  if (pen.bg >= 0) {
    sgr += ";4";
    sgr += static_cast<char>('0' + pen.bg);
  }
  sgr += 'm';
  return sgr;
}

bool LocalConsole::TakeColour(std::string_view params) {
  Pen pen = pen_;
  for (;;) {
    const std::size_t end = std::min(params.find(';'), params.size());
    const int code = params.substr(0, end).empty() ? 0 : Parameter(params.substr(0, end));
    if (code == 0) {
      pen = Pen{};
    } else if (!pen.known) {
      return false;
    } else if (code == 1 || code == 22) {
      pen.bold = code == 1;
    } else if (code == 5 || code == 25) {
      pen.blink = code == 5;
    } else if ((code >= 30 && code <= 37) || code == 39) {
      pen.fg = code == 39 ? -1 : code - 30;
    } else if ((code >= 40 && code <= 47) || code == 49) {
      pen.bg = code == 49 ? -1 : code - 40;
    } else {
      return false;
    }
    if (end == params.size()) break;
    params.remove_prefix(end + 1);
  }
  pen_ = pen;
  return true;
}

bool LocalConsole::TakeColourAgain(std::string_view sequence) {
  for (const FollowedColour& followed : followedColours_) {
    if (pen_ == followed.from && sequence == followed.sequence) {
      pen_ = followed.to;
      return true;
    }
  }
  return false;
}

void LocalConsole::AppendPen(std::string& out) {
  if (!PenDue()) return;
  shownPen_ = pen_;
  out += Sgr(pen_);
}

void LocalConsole::EmitColoured(std::string_view bytes) {
  if (!PenDue()) {
    Emit(bytes);
    return;
  }
  std::string out;
  AppendPen(out);
  out += bytes;
  Emit(out);
}

void LocalConsole::EmitWindowIfNeeded() {
  if (emittedTop_ == windowTop_ && emittedBottom_ == windowBottom_) return;
  emittedTop_ = windowTop_;
  emittedBottom_ = windowBottom_;
  // Setting the region homes the terminal's cursor; put it back where it stood.
  Emit("\x1b[" + Number(windowTop_) + ";" + Number(windowBottom_) + "r\x1b[" + Number(row_) + ";" +
       Number(col_) + "H");
}

void LocalConsole::TrackLineFeed() {
  if (row_ == windowBottom_) return;  // the window scrolls
  if (row_ < kRows) ++row_;
}

void LocalConsole::ShowGlyph(unsigned char byte, std::string& out) {
  if (pendingWrap_) {
    pendingWrap_ = false;
    col_ = 1;
    TrackLineFeed();
  }
  if (col_ == kColumns) {
    pendingWrap_ = true;
  } else {
    ++col_;
  }
  out += Shown(byte);
}

std::string_view LocalConsole::Shown(unsigned char byte) const {
  return Cp437Glyph(byte);
}

void LocalConsole::TakeControl(unsigned char byte, std::string& out) {
  switch (byte) {
    case 8:
      pendingWrap_ = false;
      if (col_ > 1) --col_;
      break;
    case 9:
      col_ = ((col_ - 1) / 8 + 1) * 8 + 1;
      if (col_ > kColumns) col_ = kColumns;
      break;
    case 10:
      pendingWrap_ = false;
      TrackLineFeed();
      break;
    case 13:
      pendingWrap_ = false;
      col_ = 1;
      break;
    default:
      break;
  }
  out += static_cast<char>(byte);
}

void LocalConsole::ApplySequence(char final, std::string_view params) {
  int first = Parameter(params);
  std::size_t semicolon = params.find(';');
  int second = semicolon == std::string_view::npos ? 0 : Parameter(params.substr(semicolon + 1));
  int count = first < 1 ? 1 : first;
  pendingWrap_ = false;
  switch (final) {
    case 'H':
    case 'f':
      row_ = first < 1 ? 1 : (first > kRows ? kRows : first);
      col_ = second < 1 ? 1 : (second > kColumns ? kColumns : second);
      break;
    case 'A':
      row_ = row_ - count < 1 ? 1 : row_ - count;
      break;
    case 'B':
      row_ = row_ + count > kRows ? kRows : row_ + count;
      break;
    case 'C':
      col_ = col_ + count > kColumns ? kColumns : col_ + count;
      break;
    case 'D':
      col_ = col_ - count < 1 ? 1 : col_ - count;
      break;
    case 's':
      savedRow_ = row_;
      savedCol_ = col_;
      break;
    case 'u':
      row_ = savedRow_;
      col_ = savedCol_;
      break;
    default:
      break;
  }
}

void LocalConsole::AbandonSequence(std::string& out) {
  std::string held;
  held.swap(sequence_);
  for (char c : held)
    ShowGlyph(static_cast<unsigned char>(c), out);
}

bool LocalConsole::ContinueSequence(unsigned char byte, std::string& out) {
  if (sequence_.size() == 1) {
    if (byte == '[') {
      sequence_ += '[';
      return true;
    }
    if (byte == '7' || byte == '8') {
      if (byte == '7') {
        savedRow_ = row_;
        savedCol_ = col_;
      } else {
        row_ = savedRow_;
        col_ = savedCol_;
        // The saved cursor brings its colours back.
        ForgetPen();
      }
      out += sequence_ + static_cast<char>(byte);
      sequence_.clear();
      return true;
    }
    AbandonSequence(out);
    return false;
  }
  if (byte >= 0x20 && byte <= 0x3f) {  // parameter and intermediate bytes
    sequence_ += static_cast<char>(byte);
    if (sequence_.size() > kLongestSequence) AbandonSequence(out);
    return true;
  }
  if (byte >= 0x40 && byte <= 0x7e) {
    std::string_view params = std::string_view(sequence_).substr(2);
    const bool drawing = DrawingFinal(static_cast<char>(byte)) && NumbersAlone(params);
    // Anything else is dropped, as the DOS console driver ignored what it did not know: the
    // terminal never answers, retitles, reports or changes modes for a screen file.
    if (drawing) {
      ApplySequence(static_cast<char>(byte), params);
      out += sequence_ + static_cast<char>(byte);
      if (byte == 'm') ForgetPen();
    }
    sequence_.clear();
    return true;
  }
  AbandonSequence(out);
  return false;
}

void LocalConsole::Take(unsigned char byte, std::string& out) {
  if (!sequence_.empty() && ContinueSequence(byte, out)) return;
  switch (byte) {
    case 0:
      break;
    case 27:
      sequence_ = "\x1b";
      break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 13:
      TakeControl(byte, out);
      break;
    default:
      ShowGlyph(byte, out);
      break;
  }
}

void LocalConsole::Write(std::string_view bytes) {
  if (!Drawn() || bytes.empty()) return;
  // Text may scroll (a line end, a wrap at the last column): the terminal must know the window,
  // and the colour the new line is blanked in.
  EmitWindowIfNeeded();
  std::string out;
  out.reserve(bytes.size());
  AppendPen(out);
  for (char c : bytes)
    Take(static_cast<unsigned char>(c), out);
  Emit(out);
}

void LocalConsole::WriteSequence(std::string_view sequence) {
  if (!Drawn() || sequence.empty()) return;
  if (sequence_.empty() && sequence.back() == 'm' && TakeColourAgain(sequence)) return;
  const bool whole = sequence_.empty() && sequence.size() >= 3 && sequence.starts_with("\x1b[") &&
                     DrawingFinal(sequence.back());
  const std::string_view params = whole ? sequence.substr(2, sequence.size() - 3) : "";
  if (!whole || params.size() + 2 > kLongestSequence || !NumbersAlone(params)) {
    Write(sequence);
    return;
  }
  const char final = sequence.back();
  if (final == 'm') {
    const Pen from = pen_;
    if (TakeColour(params)) {
      FollowedColour& followed = followedColours_[nextFollowed_];
      nextFollowed_ = (nextFollowed_ + 1) % followedColours_.size();
      followed.sequence.assign(sequence);
      followed.from = from;
      followed.to = pen_;
      return;
    }
    // Colours the console does not follow go as they are, after the colour they change; the
    // cursor stays where it was.
    const bool known = cursorKnown_;
    EmitColoured(sequence);
    cursorKnown_ = known && !unread_;
    ForgetPen();
    return;
  }
  const bool position = final == 'H' || final == 'f';
  if (position && CursorKnownAt(row_, col_) &&
      sequence == CursorSequence(row_, col_, final).View()) {
    return;
  }
  EmitWindowIfNeeded();
  ApplySequence(final, params);
  // Erasing blanks in the colour.
  if (final == 'J' || final == 'K') {
    EmitColoured(sequence);
  } else {
    Emit(sequence);
  }
  // A position off the screen puts a larger terminal's cursor elsewhere than the one tracked.
  if (position) {
    cursorKnown_ = !unread_ && sequence == CursorSequence(row_, col_, final).View();
  }
}

void LocalConsole::WriteText(std::string_view bytes) {
  if (!Drawn() || bytes.empty()) return;
  EmitWindowIfNeeded();
  // Plain ASCII on one row moves every terminal's cursor as it moves the one tracked here.
  const bool known = cursorKnown_ && sequence_.empty() &&
                     std::all_of(bytes.begin(), bytes.end(),
                                 [](char byte) { return byte >= 0x20 && byte < 0x7f; });
  const int row = row_;
  std::string out;
  out.reserve(bytes.size());
  AppendPen(out);
  if (!sequence_.empty()) AbandonSequence(out);
  for (char c : bytes)
    ShowGlyph(static_cast<unsigned char>(c), out);
  Emit(out);
  if (known && row_ == row && !pendingWrap_) cursorKnown_ = !unread_;
}

void LocalConsole::NewLine() {
  Write("\r\n");
}

void LocalConsole::MoveCursor(int row, int col) {
  if (!Drawn()) return;
  row = row < 1 ? 1 : (row > kRows ? kRows : row);
  col = col < 1 ? 1 : (col > kColumns ? kColumns : col);
  if (CursorKnownAt(row, col)) return;
  row_ = row;
  col_ = col;
  pendingWrap_ = false;
  Emit(CursorSequence(row_, col_, 'H').View());
  cursorKnown_ = !unread_;
}

void LocalConsole::SetColor(int fg, int bg) {
  attr_ = AttributeOf(fg, bg);
  pen_ = PenOf(attr_);
}

void LocalConsole::SetWindow(int top, int bottom) {
  windowTop_ = top < 1 ? 1 : top;
  windowBottom_ = bottom > kRows ? kRows : bottom;
  if (windowBottom_ < windowTop_) windowBottom_ = windowTop_;
}

void LocalConsole::Clear() {
  if (!Drawn()) return;
  EmitWindowIfNeeded();
  pen_ = shownPen_ = PenOf(attr_);
  std::string bytes = Sgr(pen_);
  if (windowTop_ == 1 && windowBottom_ == kRows) {
    bytes += "\x1b[2J";
  } else {
    for (int row = windowTop_; row <= windowBottom_; ++row) {
      bytes += "\x1b[" + Number(row) + ";1H\x1b[2K";
    }
  }
  row_ = windowTop_;
  col_ = 1;
  pendingWrap_ = false;
  bytes += "\x1b[" + Number(row_) + ";1H";
  Emit(bytes);
}

void LocalConsole::ClearWholeScreen() {
  if (!Drawn()) return;
  EmitWindowIfNeeded();
  row_ = 1;
  col_ = 1;
  pendingWrap_ = false;
  pen_ = shownPen_ = PenOf(attr_);
  Emit(Sgr(pen_) + "\x1b[2J\x1b[1;1H");
}

void LocalConsole::ShowCursor(bool visible) {
  if (Drawn()) Emit(visible ? "\x1b[?25h" : "\x1b[?25l");
}

void LocalConsole::Bell() {
  if (Drawn()) Emit("\a");
}

void LocalConsole::WriteCells(int row, int col, std::string_view bytes, int attr) {
  if (!Drawn()) return;
  row = row < 1 ? 1 : (row > kRows ? kRows : row);
  col = col < 1 ? 1 : (col > kColumns ? kColumns : col);
  std::size_t room = static_cast<std::size_t>(kColumns - col + 1);
  if (bytes.size() > room) bytes = bytes.substr(0, room);
  // Autowrap stays off while the cells are written, so the last column never scrolls the bar.
  std::string out = "\x1b[?7l\x1b[" + Number(row) + ";" + Number(col) + "H" + Sgr(PenOf(attr));
  out += Cp437CellsToUtf8(bytes);
  out += "\x1b[?7h";
  // The console's colour goes back before what it colours next.
  shownPen_ = PenOf(attr);
  pen_ = PenOf(attr_);
  row_ = row;
  col_ = col + static_cast<int>(bytes.size());
  if (col_ > kColumns) col_ = kColumns;
  pendingWrap_ = false;
  out += "\x1b[" + Number(row_) + ";" + Number(col_) + "H";
  Emit(out);
}

void LocalConsole::FillRow(int row, int attr) {
  WriteCells(row, 1, std::string(kColumns, ' '), attr);
}

bool LocalConsole::Size(int& columns, int& rows) const {
  winsize size{};
  if (outFd_ < 0 || ::ioctl(outFd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
      size.ws_row == 0) {
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

void LocalConsole::Start() {
  if (!Drawn()) return;
  windowTop_ = 1;
  windowBottom_ = 23;
  emittedTop_ = 0;
  ForgetShownPen();
  EmitWindowIfNeeded();
}

void LocalConsole::Open() {
  Start();
  ClearWholeScreen();
}

std::string_view LocalConsole::FinishSequence() {
  // Colours reset, autowrap and cursor back, the whole screen scrolling again, the status rows
  // wiped, and the cursor on the line after the door's last text.
  return "\x1b[0m\x1b[?7h\x1b[?25h\x1b"
         "7\x1b[r\x1b[24;1H\x1b[J\x1b"
         "8\r\n";
}

void LocalConsole::Finish(bool endLine) {
  if (!Present()) return;
  // The terminal is handed back (or lent out) at once: nothing stays held.
  FlushGatheredOutput();
  std::string_view finish = FinishSequence();
  Send(endLine ? finish : finish.substr(0, finish.size() - 2));
  cursorKnown_ = false;
  ForgetShownPen();
  windowTop_ = 1;
  windowBottom_ = kRows;
  emittedTop_ = 0;
}

}  // namespace gatepost
