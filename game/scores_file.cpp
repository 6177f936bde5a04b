#include "scores_file.h"

#include <fcntl.h>
#include <sys/file.h>

#include <string>
#include <utility>

#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/time_of_day.h>

#include "game_files.h"
#include "game_log.h"
#include "plain_files.h"
#include "score_board.h"

namespace lagoon {

namespace {

using gatepost::RuntimeError;

// "1994-01-15 14:05:00" from "01-15-1994" and "14:05:00".
std::string TimeStamp() {
  const std::string date = gatepost::DateText();
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + " " +
         gatepost::TimeText();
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
      ReplaceFile(path, bytes);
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
