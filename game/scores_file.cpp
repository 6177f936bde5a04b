#include "scores_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/shared_file.h>
#include <gatepost/time_of_day.h>

#include "game_files.h"
#include "game_log.h"
#include "score_board.h"

namespace lagoon {

namespace {

using gatepost::RemoveReplacementLeftovers;
using gatepost::ReplaceSharedFile;
using gatepost::RuntimeError;
using gatepost::SharedFile;
using gatepost::SharedFileBusy;
using gatepost::SharedFolder;

// Below the score of the set and the top-scores board alike.
constexpr int kBusyRow = 20;

// "1994-01-15 14:05:00" from "01-15-1994" and "14:05:00".
std::string TimeStamp() {
  const std::string date = gatepost::DateText();
  return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + " " +
         gatepost::TimeText();
}

// A folder the game may not write is the sysop's to open up: the scores folder is shared by
// every node.
std::string FolderFix(const RuntimeError& error) {
  switch (error.Number) {
    case gatepost::kPermissionDenied:
    case gatepost::kFileNotFound:
    case gatepost::kPathNotFound:
    case gatepost::kDiskFull:
      return "let the user of every node write to " + DataFolder() +
             " (GATEPOST_DATA, else the configuration file's folder): the game keeps the "
             "scores and the bulletins there.";
    default:
      return std::string();
  }
}

void Log(const RuntimeError& error, const std::string& path, const std::string& what) {
  LogGameFault(error.Number, path + ": " + what + ": " + gatepost::ErrorMessage(error.Number),
               FolderFix(error));
}

void TellBusy(const std::string& text) {
  gatepost::Display(text, 12, 0, 0, 0, kBusyRow, 0, 0, 1);
}

void WriteBulletins(const SharedFolder& folder, const std::vector<ScoreRecord>& records) {
  const auto board = BulletinBoard(records, gatepost::DateText() + " at " + gatepost::TimeText());
  for (const auto& [name, bytes] : {std::pair{kAnsiBulletinName, AnsiBulletin(board)},
                                    std::pair{kPlainBulletinName, PlainBulletin(board)}}) {
    try {
      ReplaceSharedFile(folder, name, bytes);
    } catch (const RuntimeError& error) {
      Log(error, folder.PathOf(name), "the bulletin cannot be written");
    }
  }
}

}  // namespace

void RecordFinishedSet(int set, int right, int questions) {
  const ScoreRecord record{TimeStamp(), set, right, questions, gatepost::Door.UserName};
  const std::string path = DataFilePath(kScoresFileName);
  try {
    const SharedFolder folder(DataFolder());
    SharedFile file(folder, kScoresFileName, SharedFile::Access::kAppend);
    file.Append(ScoreLine(record));
    WriteBulletins(folder, ParseScores(file.ReadEnd(kMostScoresBytes, kMostScoresLines)));
  } catch (const SharedFileBusy& error) {
    Log(error, path, "the score cannot be kept");
    TellBusy("The scores are busy on another node: this result could not be kept.");
  } catch (const RuntimeError& error) {
    Log(error, path, "the score cannot be kept");
  }
}

std::optional<std::vector<ScoreRecord>> ReadScores() {
  const std::string path = DataFilePath(kScoresFileName);
  try {
    const SharedFolder folder(DataFolder());
    SharedFile file(folder, kScoresFileName, SharedFile::Access::kRead);
    return ParseScores(file.ReadEnd(kMostScoresBytes, kMostScoresLines));
  } catch (const SharedFileBusy& error) {
    Log(error, path, "the scores cannot be read");
    TellBusy("The scores are busy on another node just now: please try again later.");
    return std::nullopt;
  } catch (const RuntimeError& error) {
    if (error.Number != gatepost::kFileNotFound) Log(error, path, "the scores cannot be read");
  }
  return std::vector<ScoreRecord>{};
}

void RemoveScoresLeftovers() {
  try {
    const SharedFolder folder(DataFolder());
    // Asked first: the first exception a static program raises keeps its sorted table of
    // every function's unwind entry (27 kB) on the heap for the rest of the call.
    struct stat info {};
    if (::fstatat(folder.Fd(), kScoresFileName, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    const SharedFile guard(folder, kScoresFileName, SharedFile::Access::kExclusive,
                           SharedFile::Wait::kNone);
    RemoveReplacementLeftovers(folder, kAnsiBulletinName);
    RemoveReplacementLeftovers(folder, kPlainBulletinName);
  } catch (const RuntimeError&) {
    // No scores yet, or a node writing them: there is nothing to sweep, or it is not the time.
  }
}

}  // namespace lagoon
