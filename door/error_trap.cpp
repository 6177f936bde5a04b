/*
 * Handles run-time errors that end the run. RunGroupTrap and ErrorTrap show the error on the local
 * console, record it as pending, append it to the error log, set exit code 0 and end the program.
 * ReportUnseenFailure logs failures when no local console is present. Each log entry is a header
 * line followed by optional cause and fix lines, each ending in CR LF.
 */
#include <gatepost/error_trap.h>

#include <unistd.h>

#include <map>

#include <gatepost/big_text.h>
#include <gatepost/delay.h>
#include <gatepost/exit_code.h>
#include <gatepost/make_attr.h>
#include <gatepost/text.h>

#include "door/error_fixes.h"
#include "door/error_log.h"
#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/serial/comm_control.h"
#include "door/unseen_failure.h"

namespace gatepost {

namespace {

// The last error ErrorTrap handled; both stay 0 until SetPendingError runs.
int pendingNumber = 0;
int pendingLine = 0;

std::string LogLine(int number, int line, const char* lineWords, const std::string& date,
                    const std::string& time) {
  // Builds "Gatepost: ERROR # <n><words><line> ON <date> AT <time>"; the two public wrappers
  // differ only in the words between the number and the line.
  return "Gatepost: ERROR # " + PrintForm(number) + lineWords + PrintForm(line) + " ON " + date +
         " AT " + time + "\r\n";
}

// One line of the log whatever the text holds: a drop-file line may carry control bytes or be
// as long as a hostile board cares to make it.
std::string OneLogLine(const std::string& text, std::size_t longest) {
  std::string shown;
  for (char byte : text.substr(0, longest)) {
    const auto code = static_cast<unsigned char>(byte);
    // Bytes below 32 and DEL become '?', so a CR LF inside a cause cannot split the entry. Text
    // longer than `longest` is cut and marked, so with longest 5, "ab\ncdefg" gives "ab?cd...".
    shown += code < 32 || code == 127 ? '?' : byte;
  }
  if (text.size() > longest) shown += "...";
  return shown;
}

}  // namespace

std::string ErrorMessage(int number) {
  static const std::map<int, std::string> kMessages = {
      {1, "NEXT without FOR"},    {2, "Syntax Error"},           {3, "RETURN without GOSUB"},
      {4, "Out of DATA"},         {5, "Illegal Function Call"},  {6, "Overflow"},
      {7, "Out of Memory"},       {9, "Subscript out of range"}, {10, "Duplicate Definition"},
      {11, "Division by Zero"},   {13, "Type Mismatch"},         {14, "Out of String Space"},
      {24, "Device Timeout"},     {26, "FOR without NEXT"},      {29, "WHILE without WEND"},
      {30, "WEND without WHILE"}, {50, "FIELD overflow"},        {52, "Bad File Number"},
      {53, "File not found"},     {54, "Bad File Mode"},         {55, "File already OPEN"},
      {57, "Device I/O Error"},   {58, "File Already Exists"},   {61, "Disk Full"},
      {62, "Input Past End"},     {63, "Bad record number"},     {64, "Bad file name"},
      {68, "Device unavailable"}, {70, "Permission denied"},     {75, "Path/File access error"},
      {76, "Path not found"},
  };
  auto found = kMessages.find(number);
  // Numbers missing from the table, 0 among them, give "Undefined error".
  return found == kMessages.end() ? "Undefined error" : found->second;
}

std::string ErrorTrapLogLine(int number, int line, const std::string& date,
                             const std::string& time) {
  return LogLine(number, line, " in Line", date, time);
}

std::string ErrorCauseLine(const std::string& cause) {
  if (cause.empty()) return std::string();
  // The two-space indent sets the cause apart from the header line of the same entry.
  return "  " + OneLogLine(cause, kLongestCause) + "\r\n";
}

std::string ErrorFixLine(const std::string& fix) {
  if (fix.empty()) return std::string();
  return "  What to do: " + OneLogLine(fix, kLongestFix) + "\r\n";
}

std::string DoorExitLogLine(int number, int line, const std::string& date,
                            const std::string& time) {
  return LogLine(number, line, " AT LINE ", date, time);
}

int PendingErrorNumber() {
  return pendingNumber;
}
int PendingErrorLine() {
  return pendingLine;
}

void SetPendingError(int number, int line) {
  pendingNumber = number;
  pendingLine = line;
}

void LogError(int number, int line, const std::string& cause, const std::string& fix) {
  WriteErrorLog(ErrorTrapLogLine(number, line, DateText(), TimeText()) + ErrorCauseLine(cause) +
                ErrorFixLine(fix));
}

void ReportUnseenFailure(int number, const std::string& reason, const std::string& cause,
                         const std::string& fix) {
  // Nothing is reported here while a local console is present. The reason goes to standard error
  // only when the caller's line is not standard I/O.
  if (Console().Present()) return;
  if (CurrentLineChoice().kind != LineChoice::Kind::Stdio) {
    const std::string line = reason + "\n";
    ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
  }
  // With no cause, the reason takes its place, so the log still says what failed; the line number
  // is 0.
  LogError(number, 0, cause.empty() ? reason : cause, fix);
}

void ErrorTrap(int& number, int& line, const std::string& cause, const std::string& fix) {
  // The pending error is recorded before any console output or logging takes place.
  SetPendingError(number, line);
  LocalConsole& console = Console();
  console.SetColor(28, 0);
  console.Bell();
  console.NewLine();
  console.Write(ErrorMessage(number));
  console.SetColor(15, 0);
  console.Write("  Aborting.......");
  console.NewLine();
  for (const std::string& shown : {ErrorCauseLine(cause), ErrorFixLine(fix)}) {
    if (shown.empty()) continue;
    console.SetColor(7, 0);
    // A cause names paths and lines from outside: shown as text.
    console.WriteText(shown.substr(0, shown.size() - 2));
    console.NewLine();
  }
  PauseForLocalKey(2);
  console.Bell();
  LogError(number, line, cause, fix);
  SetExitCode(0);
  EndProgram();
}

void RunGroupTrap(TrapGroup group, const RuntimeError& error) {
  int number = error.Number;
  int line = error.Line;
  // Only the Core group clears the console and shows the large ERROR! banner before the common
  // trap.
  if (group == TrapGroup::Core) {
    LocalConsole& console = Console();
    console.Clear();
    BigText("ERROR!", "", 8, 15, MakeAttr(12, 0));
    PauseForLocalKey(5);
  }
  // A fix carried by the error takes precedence; KnownFix is asked only when that fix is empty.
  ErrorTrap(number, line, error.Cause, error.Fix.empty() ? KnownFix(group, error) : error.Fix);
}

}  // namespace gatepost
