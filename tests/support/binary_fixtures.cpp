/*
 * Builds fixed-length byte records for drop-file tests. RecordWriter first fills each record with
 * PatternByte values, and each builder then overwrites only its fields at fixed offsets and
 * returns the bytes. Fields are written in the order chained, so where two overlap the later one
 * wins. PcboardDatText builds CRLF-ended text lines instead.
 */
#include "tests/support/binary_fixtures.h"

namespace gatepost::testing {

char PatternByte(std::size_t offset) {
  // Values cycle from 0x80 to 0xE0 with a period of 97; for example, offset 100 gives 0x80 + 3 =
  // 0x83.
  return static_cast<char>(0x80 + offset % 97);
}

// The record has exactly length bytes and never grows, so every later write must stay inside it.
RecordWriter::RecordWriter(std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    bytes_ += PatternByte(i);
}

RecordWriter& RecordWriter::Text(std::size_t offset, std::size_t width, const std::string& text,
                                 char pad) {
  // Writes exactly width bytes: longer text is cut and shorter text is padded, so Text(0, 2, "Y")
  // stores "Y " with the default pad.
  for (std::size_t i = 0; i < width; ++i)
    bytes_[offset + i] = i < text.size() ? text[i] : pad;
  return *this;
}

RecordWriter& RecordWriter::Int16(std::size_t offset, int value) {
  // Low byte first: 845 (0x034D) is stored as 0x4D then 0x03, and -7 becomes 0xF9 0xFF.
  bytes_[offset] = static_cast<char>(value & 0xFF);
  bytes_[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
  return *this;
}

RecordWriter& RecordWriter::Int32(std::size_t offset, long value) {
  for (std::size_t i = 0; i < 4; ++i) {
    // Four bytes, low byte first: 123456 (0x0001E240) is stored as 0x40 0xE2 0x01 0x00.
    bytes_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return *this;
}

RecordWriter& RecordWriter::Byte(std::size_t offset, int value) {
  // Only the low eight bits are kept, so 200 is stored as the byte 0xC8.
  bytes_[offset] = static_cast<char>(value);
  return *this;
}

std::string PcboardSysBytes(const PcbSysFields& f, const std::string& extra) {
  // Offsets 66 to 79, 112 to 124 and 126 to 127 are never written and keep the pattern; extra
  // follows byte 127.
  RecordWriter record(128);
  record.Text(0, 2, f.screen)
      .Text(2, 2, f.printer)
      .Text(4, 2, f.pageBell)
      .Text(6, 2, f.callerAlarm)
      .Text(8, 1, f.sysopNext, f.pad)
      .Text(9, 2, f.errorCorrecting)
      .Text(11, 1, f.graphics)
      .Byte(12, f.byte12)
      .Text(13, 5, f.dteRate, f.pad)
      .Text(18, 5, f.baudRate, f.pad)
      .Int16(23, f.userRecord)
      .Text(25, 15, f.firstName, f.pad)
      .Text(40, 12, f.password, f.pad)
      .Int16(52, f.timeOfCallMinutes)
      .Int16(54, f.minutesUsed)
      .Text(56, 5, f.timeOfCall)
      .Int16(61, f.field61)
      .Int16(63, f.kilobytes)
      .Byte(65, f.conferenceFrom)
      .Text(80, 4, f.field80, f.pad)
      .Text(84, 25, f.userName, f.pad)
      .Int16(109, f.minutesLeft)
      .Byte(111, f.node)
      .Byte(125, f.comPort);
  return record.bytes() + extra;
}

std::string UsersFileRecordBytes(const UsersFileFields& f) {
  // Offsets 0 to 24 and the gaps between fields keep the pattern, and nothing is appended.
  RecordWriter record(400);
  record.Text(25, 24, f.cityState)
      .Text(61, 13, f.workPhone)
      .Text(74, 13, f.homePhone)
      .Text(87, 6, f.lastDateCalled)
      .Byte(98, f.expertMode)
      .Byte(99, f.defaultProtocol)
      .Text(101, 6, f.lastNewFilesScan)
      .Byte(107, f.securityLevel)
      .Int16(108, f.timesOn)
      .Byte(110, f.pageLength)
      .Int16(111, f.totalUploads)
      .Int16(113, f.totalDownloads)
      .Text(123, 30, f.userComment)
      .Int16(183, f.usersMinutesUsed)
      .Text(185, 6, f.expirationDate);
  return record.bytes();
}

std::string UsersSysBytes(const UsersSysFields& f, const std::string& extra) {
  // Offsets 2 to 39, 189 to 219 and 237 to 249, among others, keep the pattern.
  RecordWriter record(258);
  record.Int16(0, f.word0)
      .Text(40, 26, f.userName, f.pad)
      .Text(66, 25, f.cityState, f.pad)
      .Text(91, 13, f.password, f.pad)
      .Text(104, 14, f.workPhone, f.pad)
      .Text(118, 14, f.homePhone, f.pad)
      .Int16(132, f.dayNumber)
      .Text(134, 6, f.timeOfCall)
      .Byte(140, f.expertByte)
      .Byte(141, f.defaultProtocol)
      .Int16(145, f.securityLevel)
      .Int16(147, f.timesOn)
      .Byte(149, f.pageLength)
      .Int16(150, f.totalUploads)
      .Int16(152, f.totalDownloads)
      .Int32(154, f.field154)
      .Text(158, 31, f.userComment, f.pad)
      .Int16(220, f.usersMinutesUsed)
      .Int16(224, f.word224)
      .Int16(226, f.field226)
      .Int32(228, f.field228)
      .Int32(232, f.field232)
      .Byte(236, f.field236)
      .Int32(250, f.field250)
      .Int32(254, f.messagesLeft);
  return record.bytes() + extra;
}

std::string PcboardDatText(const std::string& usersFile, const std::string& callerLog, int lines) {
  std::string text;
  for (int line = 1; line <= lines; ++line) {
    if (line == 29) {
      text += usersFile;
    } else if (line == 30) {
      text += callerLog;
    } else {
      text += "LINE " + std::to_string(line);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace gatepost::testing
