#include "dropfiles/pcboard_users_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/binary_record.h"

namespace gatepost {

namespace {

constexpr int kPcboardDatLines = 90;

}  // namespace

void ReadPcboardDat(const std::string& pcbSysPath) {
  const char* fromEnvironment = std::getenv("PCBDAT");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
    Door.PcbDatPath = fromEnvironment;
  } else {
    std::string path = Trim(pcbSysPath);
    Door.PcbDatPath = path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "DAT";
  }
  TextFileReader dat(Door.PcbDatPath);
  for (int line = 1; line <= kPcboardDatLines; ++line) {
    std::string text = dat.ReadLine();
    if (line == 29) Door.UsersFilePath = text;
    if (line == 30) Door.CallerLogPath = text;
  }
}

void ReadUsersFileRecord() {
  if (Door.UserRecord < 1) RaiseError(kBadRecordNumber);
  // DOS ignores blanks after a file name; a configuration line may carry some.
  std::string path = TrimRight(Door.UsersFilePath);
  if (path.empty()) RaiseError(kBadFileName);
  const std::string resolved = ResolvePath(path);
  int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(resolved, errno);
  Door.UsersFileRecord.fill(0);
  off_t offset = static_cast<off_t>(Door.UserRecord - 1) * kUsersFileRecordLength;
  std::size_t done = 0;
  while (done < kUsersFileRecordLength) {
    ssize_t count = ::pread(fd, Door.UsersFileRecord.data() + done, kUsersFileRecordLength - done,
                            offset + static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      int error = errno;
      ::close(fd);
      RaiseFileError(resolved, error);
    }
    if (count == 0) break;
    done += static_cast<std::size_t>(count);
  }
  ::close(fd);
}

std::string RearrangedDate(const std::string& yymmdd) {
  return Mid(yymmdd, 3, 2) + "-" + Right(yymmdd, 2) + "-" + Left(yymmdd, 2);
}

void TakeUsersFileFields(bool pcboardSysKind) {
  const auto& record = Door.UsersFileRecord;
  if (pcboardSysKind) {
    Door.CityState = Trim(GetText(record, 25, 24));
    Door.WorkPhone = Trim(GetText(record, 61, 13));
    Door.HomePhone = Trim(GetText(record, 74, 13));
  }
  Door.LastDateCalled = RearrangedDate(Trim(GetText(record, 87, 6)));
  if (pcboardSysKind) {
    Door.ExpertMode = GetChar(record, 98);
    Door.DefaultProtocol = GetChar(record, 99);
  }
  Door.LastNewFilesScan = GetText(record, 101, 6);
  if (pcboardSysKind) {
    Door.SecurityLevel = GetByte(record, 107);
    Door.TimesOn = GetInt16(record, 108);
    Door.PageLength = static_cast<std::int16_t>(GetByte(record, 110));
    Door.TotalUploads = GetInt16(record, 111);
    Door.TotalDownloads = GetInt16(record, 113);
    Door.UserComment = GetText(record, 123, 30);
    Door.UsersMinutesUsed = GetInt16(record, 183);
  }
  Door.ExpirationDate = GetText(record, 185, 6);
}

}  // namespace gatepost
