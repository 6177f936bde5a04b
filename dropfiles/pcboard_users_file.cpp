#include "dropfiles/pcboard_users_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/binary_record.h"
#include "dropfiles/record_fields.h"

namespace gatepost {

namespace {

constexpr int kPcboardDatLines = 90;

std::string PcboardDatPath(const std::string& pcbSysPath) {
  const char* fromEnvironment = std::getenv("PCBDAT");
  if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  // A non-empty PCBDAT wins. Otherwise the last three characters of the trimmed path become "DAT",
  // e.g. "/bbs/PCBOARD.SYS" gives "/bbs/PCBOARD.DAT".
  std::string path = Trim(pcbSysPath);
  return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "DAT";
}

}  // namespace

bool PcboardDatPresent(const std::string& pcbSysPath) {
  struct stat info {};
  // Any entry at that path counts, not only a regular file.
  return ::stat(ResolvePath(PcboardDatPath(pcbSysPath)).c_str(), &info) == 0;
}

void ReadPcboardDat(const std::string& pcbSysPath) {
  Door.PcbDatPath = PcboardDatPath(pcbSysPath);
  TextFileReader dat(Door.PcbDatPath);
  for (int line = 1; line <= kPcboardDatLines; ++line) {
    std::string text = dat.ReadLine();
    if (line == 29) Door.UsersFilePath = text;
    if (line == 30) Door.CallerLogPath = text;
  }
}

void ReadUsersFileRecord() {
  // Record numbers are 1-based.
  if (Door.UserRecord < 1) RaiseError(kBadRecordNumber);
  // DOS ignores blanks after a file name; a configuration line may carry some.
  std::string path = TrimRight(Door.UsersFilePath);
  if (path.empty()) RaiseError(kBadFileName);
  const std::string resolved = ResolvePath(path);
  int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseFileError(resolved, errno);
  // Zeroed first, so whatever a short read leaves unread stays zero.
  Door.UsersFileRecord.fill(0);
  // Widened to off_t before the multiply; record 3 starts at byte 800.
  off_t offset = static_cast<off_t>(Door.UserRecord - 1) * kUsersFileRecordLength;
  std::size_t done = 0;
  while (done < kUsersFileRecordLength) {
    ssize_t count = ::pread(fd, Door.UsersFileRecord.data() + done, kUsersFileRecordLength - done,
                            offset + static_cast<off_t>(done));
    // A read interrupted by a signal is retried at the same position.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // errno is saved first because close may change it.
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
  // Characters 3 to 4, then 5 to 6, then 1 to 2, joined with hyphens.
  return Mid(yymmdd, 3, 2) + "-" + Right(yymmdd, 2) + "-" + Left(yymmdd, 2);
}

namespace {

// The PCBOARD.SYS kind takes the caller's details; the USERS.SYS kind has them in its own file
// and takes only the dates.
constexpr FieldUses kPcboardSysKind = 1;
// Only the fields left at the default kEveryUse take part in this kind's read: offsets 87, 101 and
// 185.
constexpr FieldUses kUsersSysKind = 2;

void ReadLastDateCalled(RecordBytes record, std::size_t offset) {
  Door.LastDateCalled = RearrangedDate(Trim(GetText(record, offset, 6)));
}

using D = DoorRecord;

// No field has a writer, so nothing here goes back into the users file.
constexpr RecordField kUsersFileFields[] = {
    {25, ReadOnly(TrimmedTextField<&D::CityState, 24>), kPcboardSysKind},
    {61, ReadOnly(TrimmedTextField<&D::WorkPhone, 13>), kPcboardSysKind},
    {74, ReadOnly(TrimmedTextField<&D::HomePhone, 13>), kPcboardSysKind},
    {87, {6, ReadLastDateCalled}},
    {98, ReadOnly(CharField<&D::ExpertMode>), kPcboardSysKind},
    {99, ReadOnly(CharField<&D::DefaultProtocol>), kPcboardSysKind},
    {101, ReadOnly(TextField<&D::LastNewFilesScan, 6>)},
    {107, ReadOnly(ByteField<&D::SecurityLevel>), kPcboardSysKind},
    {108, ReadOnly(Int16Field<&D::TimesOn>), kPcboardSysKind},
    {110, ReadOnly(ByteField<&D::PageLength>), kPcboardSysKind},
    {111, ReadOnly(Int16Field<&D::TotalUploads>), kPcboardSysKind},
    {113, ReadOnly(Int16Field<&D::TotalDownloads>), kPcboardSysKind},
    {123, ReadOnly(TextField<&D::UserComment, 30>), kPcboardSysKind},
    {183, ReadOnly(Int16Field<&D::UsersMinutesUsed>), kPcboardSysKind},
    {185, ReadOnly(TextField<&D::ExpirationDate, 6>)},
};
// The last field ends at 191, inside the 400-byte record.
static_assert(IsFieldTable(kUsersFileFields, kUsersFileRecordLength));

}  // namespace

void TakeUsersFileFields(bool pcboardSysKind) {
  ReadFields(kUsersFileFields, Door.UsersFileRecord,
             pcboardSysKind ? kPcboardSysKind : kUsersSysKind);
}

}  // namespace gatepost
