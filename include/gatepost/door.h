/// @file
/// The modern face of Gatepost: a door written as one function over a Call, with plain types,
/// UTF-8 text and no globals.
///
/// @code
/// #include <gatepost/door.h>
///
/// int main(int argc, char** argv) {
///   return gatepost::Run(argc, argv, [](gatepost::Call& call) {
///     call.print("Hello, " + call.caller().firstName + "!");
///     call.newLine();
///   });
/// }
/// @endcode
///
/// The face is a thin layer over the classic routines (<gatepost/gatepost.h>): the same start-up,
/// the same status bar and sysop hot keys, the same time, idle and carrier watch, the same drop
/// file written back at the end. Text given to it is UTF-8; the caller sees it in the character
/// set of their terminal, whichever of CP437 and UTF-8 that is.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gatepost {

/// The sixteen colours of a PC screen, in their classic order.
enum class Colour {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

/// The characters the caller's terminal shows.
enum class CharacterSet {
  Cp437,  ///< the PC's own set (an ANSI-BBS terminal such as SyncTERM)
  Utf8,   ///< UTF-8 (xterm, PuTTY, most terminals of today)
};

/// What the board told the door about the caller and the call, in plain types.
struct Caller {
  std::string name;       ///< full name, as the board keeps it
  std::string firstName;  ///< the first word of the name
  /// The caller's handle (alias), from the drop-file kinds that carry one (DOOR32.SYS,
  /// DOOR.SYS, CHAIN.TXT, USERINFO.DAT); empty when the drop file has none.
  std::string handle;
  int node = 0;                                     ///< the board's node number
  std::chrono::minutes minutesLeft{0};              ///< the caller's time left on the board
  bool ansi = false;                                ///< the terminal takes ANSI sequences
  bool colour = false;                              ///< the caller wants colour
  CharacterSet characterSet = CharacterSet::Cp437;  ///< what the terminal shows
  bool local = false;     ///< a local call at the sysop's console, no caller line
  std::string boardName;  ///< the board's name, as the configuration gives it
  std::string sysopName;  ///< the sysop's name
};

/// Text with the classic colour markup: a pair of one of the markers ~ ` @ ^ | { } shows the
/// text between them in colour 9..15 (~ light blue, ` light green, @ light cyan, ^ light red,
/// | light magenta, { yellow, } white); a '*' in front takes 8 off, a '%' makes it blink.
struct Markup {
  std::string text;  ///< UTF-8, markers and all
};

/// The keys that are not characters, decoded from the sequences callers' terminals send.
enum class NamedKey {
  Character,  ///< not a named key: Key::character holds the character
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Enter,
  Esc,
  Backspace,  ///< Backspace (8) and DEL (127): terminals send either for the Backspace key
};

/// One key from the caller or the sysop: a character or a named key.
struct Key {
  NamedKey name = NamedKey::Character;  ///< the named key, or NamedKey::Character
  char32_t character = 0;               ///< the character when name is NamedKey::Character

  /// A character key.
  static Key Char(char32_t c) { return Key{NamedKey::Character, c}; }
  /// A named key.
  static Key Named(NamedKey n) { return Key{n, 0}; }
  /// True for a character key.
  bool isCharacter() const { return name == NamedKey::Character; }
  /// The character as UTF-8; empty for a named key.
  std::string text() const;

  /// The same key: the same name and, for characters, the same character.
  friend bool operator==(const Key& a, const Key& b) {
    return a.name == b.name && a.character == b.character;
  }
  /// Different keys.
  friend bool operator!=(const Key& a, const Key& b) { return !(a == b); }
};

/// How Call::line() reads a line.
struct LineOptions {
  /// The most characters the line takes; further characters are passed over until Enter.
  std::size_t max = 60;
  /// How long the caller may take over the whole line; nothing comes back after it.
  std::chrono::seconds timeout{120};
  /// Shown for each typed character instead of the character (a password), when set.
  std::optional<char32_t> mask;
  Colour colour = Colour::Yellow;     ///< the echo's colour
  Colour background = Colour::Black;  ///< the echo's background
};

/// The names the status bar and the goodbye show.
struct DoorNames {
  std::string title = "A GATEPOST DOOR";  ///< shown in the goodbye ("Thank you for using ...")
  std::string shortName = "DOOR";         ///< shown on the status bar
  std::string version = "1.0";            ///< shown on the status bar
};

/// One call: the caller, the screen and the keyboard on both sides of the line.
///
/// Every input (key(), line(), choose()) serves the sysop's hot keys, keeps the status bar,
/// and watches the carrier, the caller's time and the idle limit as the classic GetInput does:
/// a caller who hangs up, stays idle too long or runs out of time ends the call from inside it,
/// and the input does not return.
class Call {
 public:
  /// A call on the line start-up opened; Run makes the one a door gets.
  Call();
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  /// The caller and the call, as the drop file gave them, the time left as of now.
  Caller caller() const;

  /// Shows text exactly as given, in the current colour: no markup. "\n" ends a line (a
  /// "\r" before it is dropped); text reaching the 80th column goes on at the next row.
  void print(std::string_view text);
  /// Shows text with the colour markup; unmarked text takes the current colour.
  void print(const Markup& text);
  /// Shows text exactly as given in a colour, and leaves the current colour as it was.
  void print(std::string_view text, Colour fg, Colour bg = Colour::Black);
  /// Sets the current colour for the text that follows.
  void colour(Colour fg, Colour bg = Colour::Black);
  /// Moves the cursor to a row (1..23) and a column (1..80); values outside are brought in.
  void at(int row, int col);
  /// Clears the screen in the current background; the cursor goes to the top left.
  void clear();
  /// Clears the cursor's row; the cursor goes to its first column.
  void clearLine();
  /// Ends the line: the cursor goes to the first column of the next row.
  void newLine(int count = 1);

  /// One key, without echo; nothing when `timeout` passes first (0: only a key already typed).
  std::optional<Key> key(std::chrono::seconds timeout);
  /// A line of text with echo, ended by Enter; nothing when the time-out passes first (an empty
  /// line is an empty string, never nothing).
  std::optional<std::string> line(const LineOptions& options = {});
  /// Waits for one of `keys` (compared case-blind) and returns it as written in `keys`.
  char choose(std::string_view keys);

  /// The caller's time left, as the status bar shows it.
  std::chrono::minutes timeLeft() const;
  /// Called once, from inside an input, when the caller has a minute left before the toolkit
  /// ends the call for lack of time (the status bar then shows two minutes).
  void onTimeRunningOut(std::function<void()> callback);

  /// The folder a door keeps its shared files in: the one GATEPOST_DATA names, else the folder
  /// of the configuration file, else the current folder.
  std::string dataFolder() const;
  /// The configuration file's path as given on the command line; empty for a local start.
  std::string configPath() const;

  /// Ends the call with the goodbye and the drop file written back.
  [[noreturn]] void exitToBoard();

 private:
  std::optional<Key> nextKey(std::optional<std::chrono::milliseconds> timeout);
  void watchTimeRunningOut();
  Colour fg_ = Colour::LightGrey;
  Colour bg_ = Colour::Black;
  std::function<void()> timeRunningOut_;
  bool warned_ = false;
};

/// Runs a door: start-up from the command line, the configuration and the drop file as the
/// classic RunDoor and DoorInit do, then `door`. When it returns the caller goes back to the
/// board with the goodbye and the drop file written back. An exception escaping it ends the
/// call through the error trap, its what() under the error's line in GATEPOST.ERR. Returns the
/// exit code for main to return.
int Run(int argc, char** argv, std::function<void(Call&)> door);
/// The same, with the door's names for the status bar and the goodbye.
int Run(int argc, char** argv, const DoorNames& names, std::function<void(Call&)> door);

}  // namespace gatepost
