// Test records for the boards that keep binary drop files, built from field values: a
// PCBOARD.SYS, a users-file record, a USERS.SYS and a PCBOARD.DAT. Bytes no field names hold
// a pattern of their own, so that a test sees any byte the door should not have touched.
#pragma once

#include <cstdint>
#include <string>

namespace gatepost::testing {

// A fixed-layout record written field by field.
class RecordWriter {
 public:
  explicit RecordWriter(std::size_t length);
  // The text cut at the width, padded with the pad character.
  RecordWriter& Text(std::size_t offset, std::size_t width, const std::string& text,
                     char pad = ' ');
  RecordWriter& Int16(std::size_t offset, int value);
  RecordWriter& Int32(std::size_t offset, long value);
  RecordWriter& Byte(std::size_t offset, int value);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The pattern byte at an offset of a record before any field is written.
char PatternByte(std::size_t offset);

struct PcbSysFields {
  std::string screen = "-1", printer = " 0", pageBell = " 0", callerAlarm = "-1";
  std::string sysopNext = " ";
  std::string errorCorrecting = "-1";
  std::string graphics = "Y";
  char byte12 = 'Q';
  std::string dteRate = "38400", baudRate = "14400";
  int userRecord = 2;
  std::string firstName = "JOHN";
  std::string password = "SECRET";
  int timeOfCallMinutes = 845;
  int minutesUsed = 7;
  std::string timeOfCall = "14:05";
  int field61 = 300;
  int kilobytes = 512;
  char conferenceFrom = '4';
  std::string field80 = "AB12";
  std::string userName = "JOHN SMITH";
  int minutesLeft = 60;
  int node = 3;
  char comPort = '2';
  char pad = ' ';  // what the texts are padded with
};
// The 128-byte record, followed by the bytes today's boards add after it.
std::string PcboardSysBytes(const PcbSysFields& fields, const std::string& extra = "");

struct UsersFileFields {
  std::string cityState = "SPRINGFIELD, IL";
  std::string workPhone = "555-0100", homePhone = "555-0199";
  std::string lastDateCalled = "930115";
  char expertMode = 'Y', defaultProtocol = 'Z';
  std::string lastNewFilesScan = "931224";
  int securityLevel = 110;
  int timesOn = 42;
  int pageLength = 23;
  int totalUploads = 12, totalDownloads = 34;
  std::string userComment = "LIKES TRIVIA";
  int usersMinutesUsed = 40;
  std::string expirationDate = "941231";
};
std::string UsersFileRecordBytes(const UsersFileFields& fields);

struct UsersSysFields {
  int word0 = 1234;
  std::string userName = "JANE DOE";
  std::string cityState = "SHELBYVILLE, IL";
  std::string password = "HIDDEN";
  std::string workPhone = "555-0200", homePhone = "555-0299";
  int dayNumber = 34300;
  std::string timeOfCall = "13:00 ";
  int expertByte = 1;
  char defaultProtocol = 'X';
  int securityLevel = 120;
  int timesOn = 77;
  int pageLength = 24;
  int totalUploads = 5, totalDownloads = 6;
  long field154 = 123456;
  std::string userComment = "PLAYS EVERY DAY";
  int usersMinutesUsed = 40;
  int word224 = 4321;
  int field226 = -7;
  long field228 = 100000, field232 = -200000;
  int field236 = 200;
  long field250 = -3;
  long messagesLeft = 9;
  char pad = ' ';
};
// The 258-byte record, followed by any bytes the board adds after it.
std::string UsersSysBytes(const UsersSysFields& fields, const std::string& extra = "");

// A PCBOARD.DAT of the given number of lines, naming the users file on line 29 and the caller
// log on line 30.
std::string PcboardDatText(const std::string& usersFile, const std::string& callerLog,
                           int lines = 90);

}  // namespace gatepost::testing
