// The one record that the game and every toolkit routine share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gatepost {

struct DoorRecord {
  std::int16_t UserInfoLine11 = 0;
  std::string SysopAlias;
  std::int32_t PcbSysKbytes = 0;
  std::string CallInfoLine32;
  std::string AnsiText;
  std::string AnsiNgFlag;
  std::int16_t UserInfoLine13 = 0;
  std::string BaudRate;
  std::string DteRate;
  std::string BaudLine;
  std::int16_t DefaultColor = 0;
  std::string SfDoorsLine9;
  std::string BbsName;
  std::string BbsNameDrop;
  std::string BirthDate;
  std::string TopTenPath;
  std::int16_t CallerAlarm = 0;
  std::string CallerLogPath;
  std::string PcbSysByte12;
  std::string CityState;
  std::string UserInfoLine9;
  std::int16_t ComPort = 0;
  std::string ConferencesRegistered;
  std::string CallInfoLine28;
  std::int32_t MaxDailyDownloadK = 0;
  std::int32_t UsersSysField154 = 0;
  std::string CallInfoLine27;
  std::int16_t UsersSysField236 = 0;
  std::int16_t ScreenOn = 0;
  std::int32_t SfDoorsLine25 = 0;
  std::int32_t FilesDownloadedToday = 0;
  std::int32_t UserInfoLine17 = 0;
  std::int32_t UserInfoLine18 = 0;
  std::string UserInfoLine16;
  std::string CallInfoLine36;
  std::int16_t DoorsOpened = 0;
  std::string DorInfoLine13;
  std::int32_t TotalDownloads = 0;
  std::int16_t ErrorCorrecting = 0;
  std::string CallInfoLine10;
  std::string EventTime;
  std::string DoorShortName;
  std::string ConferenceFrom;
  std::string ExpertMode;
  std::string ExpirationDate;
  std::int32_t SfDoorsLine16 = 0;
  std::string FirstName;
  std::string SfDoorsLine18;
  std::int16_t AnsiMode = 0;
  std::int16_t HighAsciiInput = 0;
  std::string HomePhone;
  std::int16_t IrqNumber = 0;
  std::string PcbSysField80;
  std::int16_t UsersSysField226 = 0;
  std::string SfDoorsLine23;
  std::string SfDoorsLine22;
  std::string CallInfoLine24;
  std::string LastDateCalled;
  std::string LastDateCalledText;
  std::string LastNewFilesScan;
  std::int32_t SecurityLevel = 0;
  std::int16_t LocalMode = 0;
  std::string TimeOfCall;
  std::int16_t TimeOfCallMinutes = 0;
  std::int32_t TimeOfCallSeconds = 0;
  std::string TimeOfCallText;
  std::string SfDoorsLine20;
  std::int16_t MaxDailyFiles = 0;
  std::int16_t TimeCredits = 0;
  std::string CallInfoLine33;
  std::int16_t ColorMode = 0;
  std::int16_t MessagesLeft = 0;
  std::int16_t UsersSysField250 = 0;
  std::string UserName;
  std::string RecordLockingText;
  std::int16_t NodeNumber = 0;
  std::string SfDoorsLine19;
  std::int16_t PageBell = 0;
  std::int16_t PageLength = 0;
  std::int16_t DataBits = 0;
  std::string DataBitsText;
  std::string Password;
  std::string GenPath;
  std::string MainPath;
  std::string PcbDatPath;
  std::int16_t PrinterOn = 0;
  std::string DoorTitle;
  std::string DefaultProtocol;
  std::string InputText;
  std::string TriBbsLine15;
  std::string UserInfoLine12;
  std::int32_t SfDoorsLine8 = 0;
  std::string DropFilePath;
  std::string SysopFirstName;
  std::string SysopNextFlag;
  std::int16_t ArrowWords = 0;
  std::string SysopLastName;
  std::string SysopName;
  std::string SfDoorsLine17;
  std::int16_t DropFileType = 0;
  std::int16_t ExtraMinutesUsed = 0;
  std::int16_t PcbSysField61 = 0;
  std::string TimeOfLastCall;
  std::int16_t MinutesRemaining = 0;
  std::int16_t NowMinutes = 0;
  std::string CallInfoLine34;
  std::int16_t KeyboardTimeout = 0;
  std::int16_t TimesOn = 0;
  std::int16_t MinutesUsed = 0;
  std::int32_t CallInfoLine16 = 0;
  std::int32_t DailyDownloadK = 0;
  std::int32_t TotalKDownloaded = 0;
  std::int32_t TotalKUploaded = 0;
  std::int32_t UsersSysField228 = 0;
  std::int32_t UsersSysField232 = 0;
  std::int32_t TotalUploads = 0;
  std::string UserComment;
  std::int16_t UserInfoWriteBack = 0;
  std::int16_t UserRecord = 0;
  std::string UsersFilePath;
  std::string DoorVersion;
  std::string WorkPhone;
  std::int16_t UsersMinutesUsed = 0;
  std::int16_t HelpLineShown = 0;
  std::int16_t ChatActive = 0;
  std::string ComPortText;
  std::string BaudRateText;
  std::string CrLf;
  std::int16_t MinutesInDoor = 0;
  std::int16_t SkipNewLine = 0;
  std::string GraphicsText;
  std::int16_t HangUpOnExit = 0;
  std::int32_t LastKeyTime = 0;
  std::int16_t MinutesLeft = 0;
  std::string LastName;
  std::int16_t DoorStartMinutes = 0;
  std::string SecondsLeftText;
  std::int16_t TimeAdjust = 0;
  std::string SavedDropFilePath;
  std::string SysopFirstNameDrop;
  std::string SysopLastNameDrop;
  std::string SysopNameDrop;
  std::int16_t RawText = 0;
  std::int16_t CursorRow = 0;
  std::int16_t CursorCol = 0;
  std::int16_t KeyCode = 0;
  std::array<unsigned char, 128> PcbSysRecord{};
  std::array<unsigned char, 400> UsersFileRecord{};
  std::array<unsigned char, 258> UsersSysRecord{};

  // The command tail as start-up read it (upper-cased); the exit looks for LOCAL in it.
  std::string CommandTail;
  // Bytes a board writes after the 128-byte PCBOARD.SYS record or the 258-byte USERS.SYS
  // record; kept so that the write-back returns them untouched.
  std::string PcbSysExtra;
  std::string UsersSysExtra;
};

// The program-wide instance.
extern DoorRecord Door;

// Puts every field back to its initial state: empty texts, zeros, zero bytes.
void ResetDoorRecord();

}  // namespace gatepost
