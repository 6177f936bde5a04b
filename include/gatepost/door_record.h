/// @file
/// The one record that the game and every toolkit routine share: what the board told the door
/// about the caller and the call, the door's configuration and mode, the running state of the
/// call, and the names the door gives itself. Flags of the board hold -1 for yes and 0 for no;
/// LocalMode, HangUpOnExit, UserInfoWriteBack and the one-shot switches hold 1 for yes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gatepost {

/// Everything the board told the door, the door's configuration and mode, the call's running
/// state and the door's names; one instance, Door.
struct DoorRecord {
  /// USERINFO.DAT line 11.
  std::int16_t UserInfoLine11 = 0;
  /// DOOR.SYS line 36; USERINFO.DAT line 15; CHAIN.TXT line 2.
  std::string SysopAlias;
  /// PCBOARD.SYS kilobyte field × 1024.
  std::int32_t PcbSysKbytes = 0;
  /// CALLINFO.BBS line 32.
  std::string CallInfoLine32;
  /// SFDOORS.DAT line 10 ("TRUE" = ANSI).
  std::string AnsiText;
  /// DOOR.SYS line 39; USERINFO.DAT line 4.
  std::string AnsiNgFlag;
  /// USERINFO.DAT line 13.
  std::int16_t UserInfoLine13 = 0;
  /// Connect-rate text; exactly "LOCAL" for a local call.
  std::string BaudRate;
  /// Rate between computer and modem.
  std::string DteRate;
  /// The board's whole rate line (DORINFOx.DEF line 5, CHAIN.TXT line 20).
  std::string BaudLine;
  /// DOOR.SYS line 41.
  std::int16_t DefaultColor = 0;
  /// SFDOORS.DAT line 9.
  std::string SfDoorsLine9;
  /// Board name from configuration line 2; "Local" in local mode.
  std::string BbsName;
  /// Board name from the drop file.
  std::string BbsNameDrop;
  /// Caller's birth date.
  std::string BirthDate;
  /// Path of the top-ten list.
  std::string TopTenPath;
  /// Caller-alarm flag, −1/0.
  std::int16_t CallerAlarm = 0;
  /// Caller-log base path (PCBOARD.DAT line 30).
  std::string CallerLogPath;
  /// PCBOARD.SYS byte 12, one character.
  std::string PcbSysByte12;
  /// Caller's town.
  std::string CityState;
  /// USERINFO.DAT line 9.
  std::string UserInfoLine9;
  /// Serial port 1..4; 0 when a DOOR.SYS or CALLINFO.BBS names no known port.
  std::int16_t ComPort = 0;
  /// DOOR.SYS line 23; CALLINFO.BBS line 12.
  std::string ConferencesRegistered;
  /// CALLINFO.BBS line 28.
  std::string CallInfoLine28;
  /// DOOR.SYS line 31; CALLINFO.BBS line 14.
  std::int32_t MaxDailyDownloadK = 0;
  /// USERS.SYS bytes 154..157.
  std::int32_t UsersSysField154 = 0;
  /// CALLINFO.BBS line 27; USERINFO.DAT line 3.
  std::string CallInfoLine27;
  /// USERS.SYS byte 236.
  std::int16_t UsersSysField236 = 0;
  /// Local screen shows the call, −1/0.
  std::int16_t ScreenOn = 0;
  /// SFDOORS.DAT line 25.
  std::int32_t SfDoorsLine25 = 0;
  /// DOOR.SYS line 47; CALLINFO.BBS line 13; SFDOORS.DAT line 26.
  std::int32_t FilesDownloadedToday = 0;
  /// USERINFO.DAT line 17.
  std::int32_t UserInfoLine17 = 0;
  /// USERINFO.DAT line 18.
  std::int32_t UserInfoLine18 = 0;
  /// USERINFO.DAT line 16.
  std::string UserInfoLine16;
  /// CALLINFO.BBS line 36; USERINFO.DAT line 14.
  std::string CallInfoLine36;
  /// DOOR.SYS line 51.
  std::int16_t DoorsOpened = 0;
  /// DORINFOx.DEF line 13.
  std::string DorInfoLine13;
  /// Caller's total downloads.
  std::int32_t TotalDownloads = 0;
  /// Error-correcting connection: 1 or −1 yes, 0 no.
  std::int16_t ErrorCorrecting = 0;
  /// CALLINFO.BBS line 10; USERINFO.DAT line 7.
  std::string CallInfoLine10;
  /// DOOR.SYS line 37.
  std::string EventTime;
  /// The game's short name.
  std::string DoorShortName;
  /// DOOR.SYS line 24; PCBOARD.SYS byte 65.
  std::string ConferenceFrom;
  /// Caller's expert-mode setting.
  std::string ExpertMode;
  /// DOOR.SYS line 25; users file bytes 185..190.
  std::string ExpirationDate;
  /// SFDOORS.DAT line 16.
  std::int32_t SfDoorsLine16 = 0;
  /// Caller's first name; "SysOp" in local mode.
  std::string FirstName;
  /// SFDOORS.DAT line 18.
  std::string SfDoorsLine18;
  /// ANSI sequences are sent, −1/0.
  std::int16_t AnsiMode = 0;
  /// Input accepts character codes 128..255 when non-zero.
  std::int16_t HighAsciiInput = 0;
  /// Caller's home telephone number.
  std::string HomePhone;
  /// IRQ for the serial port, 0 = the port's usual one.
  std::int16_t IrqNumber = 0;
  /// PCBOARD.SYS bytes 80..83.
  std::string PcbSysField80;
  /// USERS.SYS bytes 226..227; USERINFO.DAT line 10.
  std::int16_t UsersSysField226 = 0;
  /// SFDOORS.DAT line 23.
  std::string SfDoorsLine23;
  /// SFDOORS.DAT line 22.
  std::string SfDoorsLine22;
  /// CALLINFO.BBS line 24.
  std::string CallInfoLine24;
  /// Date of the caller's last call, as the kind gives it (mostly MM-DD-YY).
  std::string LastDateCalled;
  /// CALLINFO.BBS line 18 as read.
  std::string LastDateCalledText;
  /// Date of the caller's last new-files scan.
  std::string LastNewFilesScan;
  /// Caller's security level.
  std::int32_t SecurityLevel = 0;
  /// 1 = local call, no serial port; 0 = remote.
  std::int16_t LocalMode = 0;
  /// Time of the call HH:MM.
  std::string TimeOfCall;
  /// TimeOfCall as minutes after midnight.
  std::int16_t TimeOfCallMinutes = 0;
  /// Time of the call in seconds after midnight (SFDOORS.DAT line 15, CHAIN.TXT line 24).
  std::int32_t TimeOfCallSeconds = 0;
  /// CALLINFO.BBS line 11; USERINFO.DAT line 6, as read.
  std::string TimeOfCallText;
  /// SFDOORS.DAT line 20.
  std::string SfDoorsLine20;
  /// DOOR.SYS line 46.
  std::int16_t MaxDailyFiles = 0;
  /// DOOR.SYS line 42.
  std::int16_t TimeCredits = 0;
  /// CALLINFO.BBS line 33.
  std::string CallInfoLine33;
  /// Caller wants colour, −1/0.
  std::int16_t ColorMode = 0;
  /// DOOR.SYS line 52; USERS.SYS bytes 254..257 (low 16 bits).
  std::int16_t MessagesLeft = 0;
  /// USERS.SYS bytes 250..253 (low 16 bits).
  std::int16_t UsersSysField250 = 0;
  /// Caller's full name; "SysOp" in local mode.
  std::string UserName;
  /// DOOR.SYS line 40; DORINFOx.DEF line 6.
  std::string RecordLockingText;
  /// Node number of the board.
  std::int16_t NodeNumber = 0;
  /// SFDOORS.DAT line 19.
  std::string SfDoorsLine19;
  /// Page bell on, −1/0.
  std::int16_t PageBell = 0;
  /// Caller's screen length in lines.
  std::int16_t PageLength = 0;
  /// Numeric value of DOOR.SYS line 3.
  std::int16_t DataBits = 0;
  /// DOOR.SYS line 3; CHAIN.TXT line 30.
  std::string DataBitsText;
  /// Caller's password.
  std::string Password;
  /// DOOR.SYS line 34.
  std::string GenPath;
  /// DOOR.SYS line 33.
  std::string MainPath;
  /// Path of PCBOARD.DAT.
  std::string PcbDatPath;
  /// Printer on, −1/0.
  std::int16_t PrinterOn = 0;
  /// The game's title.
  std::string DoorTitle;
  /// Caller's default transfer protocol.
  std::string DefaultProtocol;
  /// Result of the last input.
  std::string InputText;
  /// TRIBBS.SYS line 15.
  std::string TriBbsLine15;
  /// USERINFO.DAT line 12.
  std::string UserInfoLine12;
  /// SFDOORS.DAT line 8.
  std::int32_t SfDoorsLine8 = 0;
  /// Path of the drop file as configuration line 1 gives it, placeholders expanded.
  std::string DropFilePath;
  /// Sysop's first name (configuration line 3).
  std::string SysopFirstName;
  /// One character: " " (or empty), "N" or "X"; PCBOARD.SYS byte 8.
  std::string SysopNextFlag;
  /// 1 = arrow keys end the input with a word; 0 = arrow keys are sysop keys.
  std::int16_t ArrowWords = 0;
  /// Sysop's last name (configuration line 4).
  std::string SysopLastName;
  /// SysopFirstName + " " + SysopLastName, or TRIBBS.SYS line 18.
  std::string SysopName;
  /// SFDOORS.DAT line 17.
  std::string SfDoorsLine17;
  /// The drop-file kind read at start-up (<gatepost/drop_files.h>), 0 when none was read.
  std::int16_t DropFileType = 0;
  /// Further minutes charged against the caller.
  std::int16_t ExtraMinutesUsed = 0;
  /// PCBOARD.SYS bytes 61..62; SFDOORS.DAT line 14.
  std::int16_t PcbSysField61 = 0;
  /// DOOR.SYS line 45.
  std::string TimeOfLastCall;
  /// Minutes the caller has left now, never below 0.
  std::int16_t MinutesRemaining = 0;
  /// Current minute of the day, +1440 after midnight.
  std::int16_t NowMinutes = 0;
  /// CALLINFO.BBS line 34.
  std::string CallInfoLine34;
  /// Idle limit in seconds (300 in practice).
  std::int16_t KeyboardTimeout = 0;
  /// Number of the caller's calls.
  std::int16_t TimesOn = 0;
  /// Minutes since the time of call (from the drop file at first, then kept current).
  std::int16_t MinutesUsed = 0;
  /// CALLINFO.BBS line 16.
  std::int32_t CallInfoLine16 = 0;
  /// DOOR.SYS line 30; CALLINFO.BBS line 15; SFDOORS.DAT line 28.
  std::int32_t DailyDownloadK = 0;
  /// DOOR.SYS line 49; CHAIN.TXT line 28; SFDOORS.DAT line 30.
  std::int32_t TotalKDownloaded = 0;
  /// DOOR.SYS line 48; CHAIN.TXT line 26; SFDOORS.DAT line 29.
  std::int32_t TotalKUploaded = 0;
  /// USERS.SYS bytes 228..231.
  std::int32_t UsersSysField228 = 0;
  /// USERS.SYS bytes 232..235.
  std::int32_t UsersSysField232 = 0;
  /// Caller's total uploads.
  std::int32_t TotalUploads = 0;
  /// Comment on the caller.
  std::string UserComment;
  /// 1 = the exit also rewrites USERINFO.DAT.
  std::int16_t UserInfoWriteBack = 0;
  /// Caller's record number in the board's user file.
  std::int16_t UserRecord = 0;
  /// Users file path (PCBOARD.DAT line 29).
  std::string UsersFilePath;
  /// The game's version text.
  std::string DoorVersion;
  /// Caller's business or data telephone number.
  std::string WorkPhone;
  /// Minutes-used count from the users file or USERS.SYS.
  std::int16_t UsersMinutesUsed = 0;
  /// 1 while the sysop help line is on the screen.
  std::int16_t HelpLineShown = 0;
  /// 1 while sysop chat runs.
  std::int16_t ChatActive = 0;
  /// Port text of the drop file (DOOR.SYS line 1, DORINFOx.DEF line 4, CALLINFO.BBS line 29) or
  /// Configuration line 5.
  std::string ComPortText;
  /// DOOR.SYS line 2 as read.
  std::string BaudRateText;
  /// The two bytes 13, 10.
  std::string CrLf;
  /// Minutes since the door started.
  std::int16_t MinutesInDoor = 0;
  /// One-shot: the next input ends without a new line.
  std::int16_t SkipNewLine = 0;
  /// The drop file's graphics text ("GR", "Y"/"N", "0"..).
  std::string GraphicsText;
  /// 1 = the door logs the caller off at exit.
  std::int16_t HangUpOnExit = 0;
  /// Seconds after midnight of the last keystroke.
  std::int32_t LastKeyTime = 0;
  /// Minutes the board allows for this call.
  std::int16_t MinutesLeft = 0;
  /// Caller's last name.
  std::string LastName;
  /// Minute of the day the door started.
  std::int16_t DoorStartMinutes = 0;
  /// DOOR.SYS line 18 as read.
  std::string SecondsLeftText;
  /// Minutes taken off (+) or given back (−) by the sysop.
  std::int16_t TimeAdjust = 0;
  /// DropFilePath kept while the DOOR.SYS beside a USERINFO.DAT is used.
  std::string SavedDropFilePath;
  /// DORINFOx.DEF line 2.
  std::string SysopFirstNameDrop;
  /// DORINFOx.DEF line 3.
  std::string SysopLastNameDrop;
  /// DOOR.SYS line 35.
  std::string SysopNameDrop;
  /// One-shot: the next Display shows its text literally.
  std::int16_t RawText = 0;
  /// The door's row on the caller's screen, 1..23.
  std::int16_t CursorRow = 0;
  /// The door's column, 1..80.
  std::int16_t CursorCol = 0;
  /// Code of the last key taken.
  std::int16_t KeyCode = 0;
  /// PCBOARD.SYS record as read, updated at exit.
  std::array<unsigned char, 128> PcbSysRecord{};
  /// Caller's users-file record.
  std::array<unsigned char, 400> UsersFileRecord{};
  /// USERS.SYS record as read, updated at exit.
  std::array<unsigned char, 258> UsersSysRecord{};

  /// The command tail as start-up read it (upper-cased); the exit looks for LOCAL in it.
  std::string CommandTail;
  /// Bytes a board writes after the 128-byte PCBOARD.SYS record or the 258-byte USERS.SYS
  /// record; kept so that the write-back returns them untouched.
  std::string PcbSysExtra;
  /// The same for USERS.SYS.
  std::string UsersSysExtra;
};

/// The program-wide instance.
extern DoorRecord Door;

/// Puts every field back to its initial state: empty texts, zeros, zero bytes.
void ResetDoorRecord();

}  // namespace gatepost
