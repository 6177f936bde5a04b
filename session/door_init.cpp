#include <gatepost/door_init.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <gatepost/big_text.h>
#include <gatepost/check_time.h>
#include <gatepost/comm.h>
#include <gatepost/data_files.h>
#include <gatepost/delay.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/dos_version.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/exit_code.h>
#include <gatepost/make_attr.h>
#include <gatepost/runtime_error.h>
#include <gatepost/screen_control.h>
#include <gatepost/sysop_keys.h>
#include <gatepost/text.h>

#include "door/command_line.h"
#include "door/configuration_file.h"
#include "door/error_log.h"
#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/wait.h"
#include "door/seat/sysop_seat.h"
#include "door/serial/comm_control.h"
#include "door/unseen_failure.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/drop_file_kinds.h"
#include "dropfiles/text_rules.h"
#include "dropfiles/write_back.h"
#include "io/screens_kept.h"
#include "session/caller_streams.h"
#include "session/door_help.h"
#include "session/door_started.h"
#include "session/door_watch.h"
#include "session/session_hooks.h"
#include "session/utf8_probe.h"

namespace gatepost {

namespace {

// Error number logged when the caller line cannot be opened.
constexpr int kDeviceUnavailable = 68;

bool doorStarted = false;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

int MinuteOfDay(const LocalTime& time) {
  return time.Hour * 60 + time.Minute;
}

// A line for the sysop; it may name a path or a device from outside, shown as text.
void PrintLine(std::string_view text) {
  Console().WriteText(text);
  Console().NewLine();
}

void CheckDosVersion() {
  int major = 0;
  int minor = 0;
  DosVersion(major, minor);
  if (major >= 3) return;
  LocalConsole& console = Console();
  console.Bell();
  console.ClearWholeScreen();
  console.NewLine();
  PrintLine("This program requires the use of DOS 3.x and above!!");
  console.Bell();
  PauseForLocalKey(5);
  DoorExit("N");
}

void SetEveryStartFields() {
  Door.TimeAdjust = 0;
  Door.CrLf = "\r\n";
  Door.DoorStartMinutes = static_cast<std::int16_t>(MinuteOfDay(TheClock().Now()));
  Door.LastKeyTime = SecondsNow();
  Door.ArrowWords = 0;
  Door.UserInfoWriteBack = 0;
}

// The "/" option. On Linux the configuration path is full of slashes, so the option is looked
// for only in the tail behind the path.
std::int16_t IrqOption(const std::string& upperTail, std::size_t pathEnd) {
  std::size_t slash = upperTail.find('/', pathEnd);
  if (slash == std::string::npos) return 0;
  if (upperTail.find("%IRQ%") != std::string::npos) {
    return ToInt16(NumericValue(Environment("IRQ")));
  }
  char digit = slash + 1 < upperTail.size() ? upperTail[slash + 1] : ' ';
  return static_cast<std::int16_t>(digit >= '0' && digit <= '9' ? digit - '0' : 0);
}

void SetLocalModeDefaults() {
  LocalTime now = TheClock().Now();
  Door.UserName = "SysOp";
  Door.FirstName = "SysOp";
  Door.MinutesLeft = 999;
  Door.TimesOn = 1;
  Door.BbsName = "Local";
  Door.ComPort = 1;
  Door.LocalMode = 1;
  Door.NodeNumber = 1;
  Door.ScreenOn = -1;
  Door.TimeOfCall = TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute);
  Door.TimeOfCallMinutes = static_cast<std::int16_t>(MinuteOfDay(now));
  Door.LastDateCalled = TwoDigits(now.Month) + TwoDigits(now.Day) + TwoDigits(now.Year % 100);
  Door.BaudRate = "LOCAL";
  Door.DteRate = "LOCAL";
  Door.AnsiMode = -1;
  Door.ColorMode = -1;
}

[[noreturn]] void NoConfigurationPath() {
  std::string fix = "start the door with the path of its configuration file as the first word";
  if (DoorHasHelp()) fix += " (" + ProgramName() + " --help shows the command line)";
  ReportUnseenFailure(kBadFileName, "No Configuration file has been specified!", "", fix + ".");
  LocalConsole& console = Console();
  console.ClearWholeScreen();
  console.Bell();
  BigText("ERROR!", "", 8, 20, MakeAttr(12, 0));
  console.MoveCursor(20, 20);
  PrintLine("No Configuration file has been specified!");
  if (DoorHasHelp()) {
    console.MoveCursor(21, 20);
    PrintLine(ProgramName() + " --help shows how to start it.");
  }
  PauseForLocalKey(5);
  EndProgram();
}

// Replaces the first occurrence of a placeholder in both forms of the path: the upper-cased
// one the tests look at and the one as the sysop wrote it, which is the one opened.
void ExpandPlaceholder(std::string& path, std::string& upperPath, std::string_view placeholder,
                       const std::string& value) {
  std::size_t at = upperPath.find(placeholder);
  if (at == std::string::npos) return;
  path.replace(at, placeholder.size(), value);
  upperPath.replace(at, placeholder.size(), value);
}

// The drop file as configuration line 1 names it: the path to open, and the upper-cased form
// the recognition reads.
struct DropFileName {
  std::string path;
  std::string upperPath;
};

DropFileName ConfiguredDropFile(const std::string& line) {
  DropFileName name{Trim(line), ""};
  name.upperPath = UpperCase(name.path);
  ExpandPlaceholder(name.path, name.upperPath, "%PCBDRIVE%", Environment("PCBDRIVE"));
  ExpandPlaceholder(name.path, name.upperPath, "%PCBDIR%", Environment("PCBDIR"));
  return name;
}

// The board's own word for the node's drop file wins over configuration line 1, so that one
// configuration serves every node.
DropFileName DropFileOf(const std::string& configurationLine) {
  std::optional<std::string> named = CommandWordValue("DROPFILE:");
  if (named.has_value()) return {*named, UpperCase(*named)};
  return ConfiguredDropFile(configurationLine);
}

// Lines 1 to 4. Returns the drop-file path in the upper-cased form the recognition reads.
std::string ReadConfiguration(const std::string& configurationPath) {
  TextFileReader& configuration = OpenConfigurationFile(configurationPath);
  const DropFileName dropFile = DropFileOf(configuration.ReadLine());
  Door.DropFilePath = dropFile.path;
  Door.BbsName = Trim(configuration.ReadLine());
  Door.SysopFirstName = Trim(configuration.ReadLine());
  Door.SysopLastName = Trim(configuration.ReadLine());
  Door.SysopName = Door.SysopFirstName + " " + Door.SysopLastName;
  return dropFile.upperPath;
}

// Every kind's name, in the table's order: "USERS.SYS," ... "GTUSER.BBS" "or" "TRIBBS.SYS".
std::vector<std::string> KindWords() {
  std::vector<std::string> words;
  const auto kinds = DropFileKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (i + 1 == kinds.size() && i > 0) words.push_back("or");
    words.push_back(std::string(kinds[i].Name) + (i + 2 < kinds.size() ? "," : ""));
  }
  return words;
}

// The kinds are named in as many lines as it takes to keep each within 72 columns.
[[noreturn]] void UnknownDropFile() {
  constexpr std::size_t kWidth = 72;
  std::string kinds;
  for (const std::string& word : KindWords())
    kinds += (kinds.empty() ? "" : " ") + word;
  ReportUnseenFailure(kBadFileName,
                      "Configuration error!  No drop file of a known kind: " + Door.DropFilePath,
                      "", "name a drop file whose name ends in one of " + kinds + ".");
  LocalConsole& console = Console();
  console.Bell();
  console.NewLine();
  PrintLine("Configuration error!  You must specify the path to one of the following:");
  std::string line;
  for (const std::string& word : KindWords()) {
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      PrintLine(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  PrintLine(line);
  Delay(2);
  EndProgram();
}

void ReadDropFile(const std::string& upperPath) {
  if (!ReadDropFileOfKind(RecogniseDropFile(upperPath))) UnknownDropFile();
}

void FirstNameFallback() {
  if (Door.FirstName.empty()) Door.FirstName = FirstWordOf(Door.UserName);
}

// A line the board handed over carries a caller, so the call is remote for everything that asks;
// a file that marked it local leaves no rate, and boards' own stand-in for a telnet caller's is
// taken then.
void TakeCallAsRemote() {
  Door.LocalMode = 0;
  if (Door.BaudRate != "LOCAL" && !Door.BaudRate.empty()) return;
  const bool dteRate = !Door.DteRate.empty() && Door.DteRate != "LOCAL";
  Door.BaudRate = dteRate ? Door.DteRate : "38400";
}

// A caller line that will not open ends the door at once: the board gets its caller back
// instead of a door talking to nobody.
// What the sysop can check when the caller's line will not open.
std::string CallerLineFix() {
  const LineChoice& choice = CurrentLineChoice();
  switch (choice.kind) {
    case LineChoice::Kind::Socket:
      return "the board must start the door with the caller's connected socket open as "
             "descriptor " +
             std::to_string(choice.socketFd) + " (its placeholder for the socket handle).";
    case LineChoice::Kind::Connect:
      if (!choice.socketPath.empty()) {
        return "the board must listen on the Unix socket " + choice.socketPath +
               " while it starts the door (its placeholder for the socket's path).";
      }
      if (choice.port == 0) return "give CONNECT: the port the board listens on (1 to 65535).";
      return "the board must listen on 127.0.0.1 port " + std::to_string(choice.port) +
             " while it starts the door (its placeholder for the door's port).";
    case LineChoice::Kind::Stdio:
      return "the board must start the door with the caller on its standard input and output, "
             "or name the caller's socket on line 2 of a DOOR32.SYS.";
    case LineChoice::Kind::Serial:
      break;
  }
  return "the drop file names COM" + std::to_string(Door.ComPort) +
         ": give the door its line with STDIO, SOCKET:n or CONNECT:port when the board has no "
         "serial port, or set GATEPOST_COM" +
         std::to_string(Door.ComPort) + " to the port's device and let " + DoorUserWords() +
         " use it.";
}

[[noreturn]] void CallerLineUnavailable() {
  std::string message = "Cannot open the caller line: " + CommOpenError();
  LocalConsole& console = Console();
  if (console.Present()) {
    console.SetColor(12, 0);
    console.Bell();
    console.NewLine();
    PrintLine(message);
    console.SetColor(15, 0);
    PrintLine("  Aborting.......");
    LogError(kDeviceUnavailable, 0, CommOpenError(), CallerLineFix());
  } else {
    ReportUnseenFailure(kDeviceUnavailable, message, CommOpenError(), CallerLineFix());
  }
  SetExitCode(0);
  EndProgram();
}

// The sysop's screen must hold the door's 80x25, or the status bar lands on the text. A local
// call ends there; a remote one goes on for the caller with the local display off.
void CheckLocalScreenSize() {
  int columns = 0;
  int rows = 0;
  if (!Console().Size(columns, rows) || (columns >= 80 && rows >= 25)) return;
  const std::string title = Door.DoorTitle.empty() ? std::string() : Door.DoorTitle + " ";
  const std::string message = title + "needs a terminal of at least 80x25; this one is " +
                              std::to_string(columns) + "x" + std::to_string(rows);
  if (Door.LocalMode == 1) {
    Console().Bell();
    PrintLine(message);
    EndProgram();
  }
  if (Door.ScreenOn == -1) LocalDisplayToggle();
  Console().SetColor(15, 0);
  PrintLine(message);
  Console().SetColor(7, 0);
  PrintLine("The call goes on with the local display off.");
}

void OpenCallerLine() {
  if (OpenComm(Door.ComPort, Door.IrqNumber, 8, 0, 0, 3) != 0) CallerLineUnavailable();
  BindCarrierEvent(CarrierLost);
  EnableCarrierEvent(true);
}

void StartDoor() {
  InstallSessionHooks();
  CheckDosVersion();
  SetEveryStartFields();

  const std::vector<std::string>& args = CommandArgs();
  const std::string configurationPath = args.empty() ? std::string() : Trim(args[0]);
  const std::string upperTail = UpperCase(TrimLeft(CommandTail()));
  Door.CommandTail = upperTail;
  Door.IrqNumber = IrqOption(upperTail, args.empty() ? 0 : TrimLeft(args[0]).size());

  const bool localTail = CommandTailHasLocal();
  if (localTail) {
    SetLocalModeDefaults();
  } else {
    if (configurationPath.empty()) NoConfigurationPath();
    SetConfigurationFolder(FolderOf(configurationPath));
    const std::string upperPath = ReadConfiguration(configurationPath);
    // The write-back's folder is found now, once; a door killed while writing the drop file
    // back may have left its new file half-named there.
    PrepareWriteBack(Door.DropFilePath);
    ReadDropFile(upperPath);
  }

  FirstNameFallback();
  // With the caller on standard input/output or a handed-over socket, a caller is on the line
  // whatever port and rate the drop file names.
  const bool handedLine = CurrentLineChoice().kind != LineChoice::Kind::Serial;
  if (!localTail && handedLine) {
    TakeCallAsRemote();
  } else {
    Door.LocalMode = Door.BaudRate == "LOCAL" ? 1 : 0;
  }

  CheckLocalScreenSize();
  if (Door.LocalMode == 0) {
    KeepCallerScreen();
    OpenCallerLine();
  }
  OpenSysopSeat();
  ClearScreen(0);
  SetDoorWatch(WatchWhileTheDoorWaits);
  doorStarted = true;
}

}  // namespace

bool CallerOnStandardStreams() {
  const LineChoice& choice = CurrentLineChoice();
  const std::vector<std::string>& args = CommandArgs();
  if (choice.named || CommandTailHasLocal() || args.empty()) {
    return choice.kind == LineChoice::Kind::Stdio;
  }
  try {
    TextFileReader configurationFile(Trim(args[0]));
    const DropFileName dropFile = DropFileOf(configurationFile.ReadLine());
    if (RecogniseDropFile(dropFile.upperPath) != kDoor32Sys) return false;
    std::optional<Door32Line> line = PeekDoor32Line(dropFile.path);
    return line.has_value() && line->route == Door32Line::Route::Stdio;
  } catch (const RuntimeError&) {
    return false;  // the start-up reports it
  }
}

void DoorInit() {
  Guarded(TrapGroup::Core, [] { StartDoor(); });
}

bool DoorStarted() {
  return doorStarted;
}

void SetDoorStarted(bool started) {
  doorStarted = started;
}

void CloseConfigurationFile() {
  ForgetConfigurationFile();
}

void DetectAnsi() {
  Guarded(TrapGroup::Core, [] {
    if (Door.LocalMode == 1) {
      Door.AnsiMode = -1;
      return;
    }
    FlushInput();
    WriteString(" ");
    WriteString("\x1b[6n");
    // Up to two seconds for the answer, but no longer than it takes to come: a "[" counts,
    // and the report's closing "R" after it ends the wait.
    constexpr long kAnswerWaitMs = 2000;
    const LocalTime start = TheClock().Now();
    bool answered = false;
    bool reportEnded = false;
    for (;;) {
      while (!reportEnded && CharsWaiting() != 0) {
        const int byte = ReadChar();
        if (byte == '[') {
          answered = true;
        } else if (answered && byte == 'R') {
          reportEnded = true;
        }
      }
      const long left = kAnswerWaitMs - MillisecondsBetween(start, TheClock().Now());
      if (reportEnded || left <= 0) break;
      WaitFor(kWatchCallerInput, left);
    }
    if (answered) {
      Door.AnsiMode = -1;
      FlushInput();
    } else if (Door.AnsiMode == -1 || Door.ColorMode == -1) {
      // Some terminals never answer the probe (C-Kermit, netcat, web terminals): the board's
      // word that the caller has ANSI or colour stands then.
      Door.AnsiMode = -1;
    }
    ChooseCallerCharset(answered);
    LookAwayFromConsole();
  });
}

}  // namespace gatepost
