/// @file
/// The error trap: every run-time failure ends the run the same way, with a message for the
/// sysop on the local screen and one line appended to GATEPOST.ERR. Each group of routines has
/// its own trap; the innermost group's trap handles a failure.
#pragma once

#include <cstddef>
#include <string>

#include <gatepost/runtime_error.h>

namespace gatepost {

/// The groups of routines, each with its trap.
enum class TrapGroup {
  Core,          ///< start-up, exit, time checks, file display, other routines, input, sysop keys
  ScreenOutput,  ///< Display, colours, screen control, status and help lines
  ClearToEol,    ///< ClrEol
  Readers,       ///< drop-file readers
  Writers,       ///< drop-file writers
  Game,          ///< the game's own steps
};

/// The sysop's message for an error number ("Undefined error" for numbers not in the table).
std::string ErrorMessage(int number);

/// "Gatepost: ERROR #  62  in Line 0  ON 12-05-1993 AT 09:15:00" and CR LF.
std::string ErrorTrapLogLine(int number, int line, const std::string& date,
                             const std::string& time);
/// The exit routine's form of the line, with " AT LINE ".
std::string DoorExitLogLine(int number, int line, const std::string& date, const std::string& time);

/// The line logged under an error when its cause is known: two blanks, the cause made one
/// printable line of at most kLongestCause characters, CR LF. Empty without a cause.
std::string ErrorCauseLine(const std::string& cause);
/// The longest cause logged; a longer one is cut and ends in "...".
inline constexpr std::size_t kLongestCause = 200;
/// The line after it when the sysop's remedy is known: "  What to do: " and the remedy, made
/// one printable line of at most kLongestFix characters, CR LF. Empty without one.
std::string ErrorFixLine(const std::string& fix);
/// The longest remedy logged; a longer one is cut and ends in "...".
inline constexpr std::size_t kLongestFix = 400;

/// The log file, in the current folder.
inline constexpr const char* kErrorLogName = "GATEPOST.ERR";

/// Appends the error's line, its cause's line and its remedy's line, where they are known, to
/// the log in one write, and sends each line to the system log too. A log that cannot be
/// written is passed over (the system log says so): the program ends all the same.
void LogError(int number, int line, const std::string& cause = std::string(),
              const std::string& fix = std::string());

/// Shows the message (and the cause and the remedy, where known), logs the error and ends the
/// program with exit code 0.
[[noreturn]] void ErrorTrap(int& number, int& line, const std::string& cause = std::string(),
                            const std::string& fix = std::string());
/// The trap of a group for a failure: the Core group first shows the big ERROR banner. An
/// error without a remedy of its own gets the one known for the toolkit's files.
[[noreturn]] void RunGroupTrap(TrapGroup group, const RuntimeError& error);

/// The error number still pending when the program ends (0 when none).
int PendingErrorNumber();
/// Its line.
int PendingErrorLine();
/// Records the pending error.
void SetPendingError(int number, int line);

/// Runs a routine's body under its group's trap.
template <class Body>
void Guarded(TrapGroup group, Body&& body) {
  try {
    body();
  } catch (const RuntimeError& error) {
    RunGroupTrap(group, error);
  }
}

}  // namespace gatepost
