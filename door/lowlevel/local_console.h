// The sysop's screen: an 80x25 text screen on the controlling terminal. Rows 1..23 scroll as
// the text window; rows 24..25 hold the status bar. The terminal interprets the ANSI sequences
// the door writes, so the console stream passes them through; the PC character set is shown
// as its glyphs on a UTF-8 terminal. Without a terminal every call does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace gatepost {

// Where a copy of the console's drawing goes (the terminals attached to the door), always as
// UTF-8 whatever the console's own terminal shows.
class ConsoleMirror {
 public:
  virtual ~ConsoleMirror() = default;
  virtual void Mirror(std::string_view utf8) = 0;
};

class LocalConsole {
 public:
  // outFd -1: no terminal; a non-blocking one is never waited for long. utf8: show CP437 bytes as
  // their UTF-8 glyphs; otherwise the bytes go as they are, but for visible stand-ins of those the
  // terminal would take as controls.
  LocalConsole(int outFd = -1, bool utf8 = true);
  virtual ~LocalConsole() = default;

  virtual bool Present() const { return outFd_ >= 0; }
  // The drawing goes somewhere: to the terminal, or to a mirror.
  bool Drawn() const { return Present() || mirror_ != nullptr; }
  // Null: nobody but the console's own terminal looks. A console drawn again after nobody looked
  // starts its stream afresh and tells the window again; what it shows is drawn anew by the
  // caller.
  void SetMirror(ConsoleMirror* mirror);
  // The terminal's size in character cells; false when there is no terminal or it does not say.
  bool Size(int& columns, int& rows) const;

  // The console stream (the DOS console device): the door's own sequences and screen files.
  // The terminal interprets what a DOS console driver did (cursor moves and positions, erasing,
  // colours, saving the cursor) and acts on BEL, BS, TAB, LF and CR; any other sequence is
  // dropped, and every other byte shows as its glyph, so no outside text can make the terminal
  // answer, retitle itself or change its modes.
  void Write(std::string_view bytes);
  // One whole sequence of the door's own (a position, a colour), taken as Write takes it but
  // without reading it a byte at a time.
  void WriteSequence(std::string_view sequence);
  // Text from outside (a name from the drop file, the caller's typing): every byte shows as
  // its glyph, control bytes too.
  void WriteText(std::string_view bytes);
  // Ends the line in the window, scrolling it when at its bottom row.
  void NewLine();
  void MoveCursor(int row, int col);
  // Text colours 0..15; 16..31 blink. Backgrounds 0..7 (8..15 blink as well).
  void SetColor(int fg, int bg);
  // The scrolling text window, rows top..bottom (1..23 normally, 1..25 while drawing the bar).
  void SetWindow(int top, int bottom);
  // Clears the rows of the window in the current colour; cursor to the window's first row.
  void Clear();
  // Clears all 25 rows, the status rows too; cursor to the top-left corner.
  void ClearWholeScreen();
  void ShowCursor(bool visible);
  void Bell();

  // Writes characters straight into cells (the video BIOS way): every byte is a glyph, the
  // window never scrolls, the cursor ends after the text. attr is a PC attribute byte.
  void WriteCells(int row, int col, std::string_view bytes, int attr);
  // Row filled with 80 blanks in the attribute.
  void FillRow(int row, int attr);

  // Where the console's cursor is, 1-based.
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  int WindowTop() const { return windowTop_; }
  int WindowBottom() const { return windowBottom_; }

  // First and last words to the terminal: set the window up (Start keeps the screen, Open
  // clears it for the door); put everything back, ending with a line end unless the terminal
  // is only lent (to the sysop's shell, which starts on a cleared screen).
  void Start();
  void Open();
  void Finish(bool endLine = true);
  // The reset sequence that Finish sends, for use from a signal handler.
  static std::string_view FinishSequence();
  // Sends what is held while output is gathered.
  void Flush();
  // The room held output has grown to, in bytes, and giving it back when none is held (the
  // door goes idle).
  std::size_t OutputRoom() const { return gathered_.capacity(); }
  void ReleaseOutputRoom();

 protected:
  // Every byte the console sends goes through here, to the terminal.
  virtual void Send(std::string_view bytes);

 private:
  // Every byte of the console's drawing: held while output is gathered, else sent.
  void Emit(std::string_view bytes);
  // The drawing (UTF-8) to the mirror and, in its character set, to the terminal.
  void Deliver(std::string_view bytes);
  void EmitWindowIfNeeded();
  // The console stream, a byte at a time: what goes to the terminal is appended to `out`,
  // and the cursor is tracked as the terminal moves it.
  void Take(unsigned char byte, std::string& out);
  bool ContinueSequence(unsigned char byte, std::string& out);
  void AbandonSequence(std::string& out);
  void ApplySequence(char final, std::string_view params);
  void TakeControl(unsigned char byte, std::string& out);
  void ShowGlyph(unsigned char byte, std::string& out);
  std::string_view Shown(unsigned char byte) const;
  void TrackLineFeed();

  // A drawing colour as the terminal holds it: ANSI colour digits, -1 for the terminal's own
  // default, and bold and blink; not known after colours the console does not follow.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool known = true;
    // A pen not known equals none, itself neither.
    bool operator==(const Pen& other) const {
      return known && other.known && fg == other.fg && bg == other.bg && bold == other.bold &&
             blink == other.blink;
    }
  };
  static Pen PenOf(int attr);
  static std::string Sgr(const Pen& pen);
  // A colour sequence's parameters taken into pen_; false for any it does not follow.
  bool TakeColour(std::string_view params);
  // A colour sequence lately followed, again from the pen it was taken from: the pen it gave,
  // without reading it anew (an echo sets its colour and resets it for every key). False
  // otherwise.
  bool TakeColourAgain(std::string_view sequence);
  // The colour the next drawing is in, ahead of it in `out`, when the terminals hold another: a
  // colour is sent only with what it colours (glyphs, erasing, a scroll), so colours set and
  // set back between two echoes send nothing.
  void AppendPen(std::string& out);
  // Bytes whose look the colour decides, after the colour when it is due.
  void EmitColoured(std::string_view bytes);
  bool PenDue() const { return pen_.known && !(pen_ == shownPen_); }
  void ForgetShownPen() { shownPen_.known = false; }
  // After colours passed through as they are.
  void ForgetPen() { pen_.known = shownPen_.known = false; }

  int outFd_;
  bool utf8_;
  bool unread_ = false;  // the terminal took nothing for a while
  ConsoleMirror* mirror_ = nullptr;
  std::string gathered_;
  int row_ = 1;
  int col_ = 1;
  bool pendingWrap_ = false;
  int savedRow_ = 1;
  int savedCol_ = 1;
  int windowTop_ = 1;
  int windowBottom_ = 23;
  int emittedTop_ = 0;
  int emittedBottom_ = 0;
  int attr_ = 7;
  // The colour the drawing is in, and the one its terminals were last sent: neither known until
  // the door sets one.
  Pen pen_{.known = false};
  Pen shownPen_{.known = false};
  std::string sequence_;  // an escape sequence begun in the stream
  struct FollowedColour {
    std::string sequence;
    Pen from{.known = false};
    Pen to;
  };
  std::array<FollowedColour, 2> followedColours_;
  std::size_t nextFollowed_ = 0;
  // The terminal's cursor stands at row_, col_ with no wrap pending, as the bytes emitted since
  // the last move put it (colours, and plain ASCII on one row) and they reached the terminal:
  // another move there would change nothing (an echo moves there for the caller's screen and
  // the bar).
  bool cursorKnown_ = false;
  bool CursorKnownAt(int row, int col) const {
    return cursorKnown_ && !pendingWrap_ && row == row_ && col == col_;
  }
};

// The platform's console (door/platform.h); one without a terminal unless another is installed.
LocalConsole& Console();

// The PC attribute byte of a colour pair (see MakeAttr).
int AttributeOf(int fg, int bg);

}  // namespace gatepost
