#include "game/scores_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "door/door_record.h"
#include "door/error_trap.h"
#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "door/runtime_error.h"
#include "door/text.h"
#include "game/game_files.h"
#include "game/game_log.h"
#include "game/score_board.h"

namespace lagoon {

namespace {

using gatepost::RuntimeError;

[[noreturn]] void RaiseErrno(int error) {
  gatepost::RaiseError(gatepost::ErrorNumberFromErrno(error));
}

// The scores file, open and locked until the object goes.
class LockedFile {
 public:
  LockedFile(const std::string& path, int flags, int lock) {
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd_ < 0) RaiseErrno(errno);
    while (::flock(fd_, lock) != 0) {
      if (errno != EINTR) Fail(errno);
    }
  }
  ~LockedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  std::string ReadAll() {
    std::string bytes;
    char buffer[8192];
    for (;;) {
      const ssize_t count = ::pread(fd_, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
      if (count == 0) return bytes;
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) Fail(errno);
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
  }

  // All or nothing: a failed write leaves the file at its old length.
  void Append(const std::string& bytes) {
    struct stat before {};
    if (::fstat(fd_, &before) != 0) Fail(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) {
        const int error = errno;
        if (::ftruncate(fd_, before.st_size) != 0) Fail(errno);
        Fail(error);
      }
      done += static_cast<std::size_t>(written);
    }
    ::fsync(fd_);
  }

 private:
  [[noreturn]] void Fail(int error) {
    ::close(fd_);
    fd_ = -1;
    RaiseErrno(error);
  }

  int fd_ = -1;
};

std::string TimeStamp() {
  const gatepost::LocalTime now = gatepost::TheClock().Now();
  using gatepost::TwoDigits;
  return std::to_string(now.Year) + "-" + TwoDigits(now.Month) + "-" + TwoDigits(now.Day) + " " +
         TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + ":" + TwoDigits(now.Second);
}

void Log(const RuntimeError& error, const std::string& path, const std::string& what) {
  LogGameFault(error.Number, path + ": " + what + ": " + gatepost::ErrorMessage(error.Number));
}

void WriteBulletins(const std::vector<ScoreRecord>& records) {
  const auto board = BulletinBoard(records, gatepost::DateText() + " at " + gatepost::TimeText());
  for (const auto& [name, bytes] : {std::pair{kAnsiBulletinName, AnsiBulletin(board)},
                                    std::pair{kPlainBulletinName, PlainBulletin(board)}}) {
    const std::string path = DataFilePath(name);
    try {
      gatepost::WriteFileSafely(path, bytes);
    } catch (const RuntimeError& error) {
      Log(error, path, "the bulletin cannot be written");
    }
  }
}

}  // namespace

void RecordFinishedSet(int set, int right, int questions) {
  const ScoreRecord record{TimeStamp(), set, right, questions, gatepost::Door.UserName};
  const std::string path = DataFilePath(kScoresFileName);
  try {
    LockedFile file(path, O_RDWR | O_APPEND | O_CREAT, LOCK_EX);
    file.Append(ScoreLine(record));
    WriteBulletins(ParseScores(file.ReadAll()));
  } catch (const RuntimeError& error) {
    Log(error, path, "the score cannot be kept");
  }
}

std::vector<ScoreRecord> ReadScores() {
  const std::string path = DataFilePath(kScoresFileName);
  try {
    LockedFile file(path, O_RDONLY, LOCK_SH);
    return ParseScores(file.ReadAll());
  } catch (const RuntimeError& error) {
    if (error.Number != gatepost::kFileNotFound) Log(error, path, "the scores cannot be read");
  }
  return {};
}

}  // namespace lagoon
