// The four records a log-off leaves in the board's caller log.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/lowlevel/clock.h"

namespace gatepost {

namespace {

constexpr std::size_t kRecordLength = 64;
constexpr std::size_t kTextLength = kRecordLength - 2;

std::string CallerLogFile() {
  // DOS ignores blanks after a file name; a configuration line may carry some.
  std::string path = TrimRight(Door.CallerLogPath);
  if (Door.NodeNumber > 0) path += std::to_string(Door.NodeNumber);
  return path;
}

std::string Record(const std::string& text) {
  std::string record = Left(text, kTextLength);
  record.resize(kTextLength, ' ');
  return record + "\r\n";
}

std::string LogOffRecords() {
  LocalTime now = TheClock().Now();
  std::string date =
      TwoDigits(now.Month) + "-" + TwoDigits(now.Day) + "-" + TwoDigits(now.Year % 100);
  std::string time = TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute);
  return Record("      Logged off from (" + Door.DoorTitle + ")") +
         Record("      Minutes Used:" + TrimRight(PrintForm(Door.MinutesUsed))) +
         Record(date + " (" + time + ") (" + std::to_string(Door.NodeNumber) + ") " +
                Trim(Door.UserName) + " Off Normally") +
         Record(std::string(kTextLength, '*'));
}

// Reads or writes every byte at an offset; false with errno set on failure.
bool ReadFully(int fd, std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count =
        ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  return true;
}

bool WriteFully(int fd, const std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// Each record goes to record number (length / 64) + 1: the first one lands on the record
// boundary at or below the end, over any partial record a crash left there, and the rest
// follow it. The lock keeps two nodes from writing into each other's records; a failure puts
// the file back as it was, so no partial record is ever left behind.
void WriteRecordsAtEnd(const std::string& path, const std::string& records) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) RaiseFileError(path, errno);
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    RaiseFileError(path, error);
  }
  off_t length = info.st_size;
  off_t start = length / static_cast<off_t>(kRecordLength) * static_cast<off_t>(kRecordLength);
  std::string partial(static_cast<std::size_t>(length - start), '\0');
  if (!ReadFully(fd, partial, start)) {
    int error = errno;
    ::close(fd);
    RaiseFileError(path, error);
  }
  if (!WriteFully(fd, records, start) || ::fsync(fd) != 0) {
    int error = errno;
    WriteFully(fd, partial, start);
    if (::ftruncate(fd, length) == 0) ::fsync(fd);
    ::close(fd);
    RaiseFileError(path, error);
  }
  ::close(fd);
}

}  // namespace

// A board without PCBOARD.DAT names no caller log: there is none to add to.
void AppendCallerLog() {
  if (Trim(Door.CallerLogPath).empty()) return;
  Guarded(TrapGroup::Writers,
          [] { WriteRecordsAtEnd(ResolvePath(CallerLogFile()), LogOffRecords()); });
}

}  // namespace gatepost
