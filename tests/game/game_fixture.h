// A remote call for the game's tests: the caller's keys are scripted (a pause in the script
// lets an input run into its time-out), the game's screen files lie in the current folder,
// and the caller's screen can be looked at as it stood when any key was taken.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gatepost/check_time.h>
#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>

#include "door/serial/caller_line.h"
#include "game/question_sets.h"
#include "tests/support/door_test.h"
#include "tests/support/occurrences.h"
#include "tests/support/screen.h"

namespace lagoon::testing {

// In a caller's script: type nothing until every input now waiting has timed out.
inline constexpr char kSilence = '\0';
// Longer than the longest time-out of the game's inputs.
inline constexpr std::int32_t kSilenceSeconds = 170;

// The script holds the keys the caller types when the door asks for one, so dropping the keys
// typed ahead leaves it alone. Keys typed ahead arrive when the door shows a given text.
class ScriptedCaller : public gatepost::testing::MemoryLine {
 public:
  void FlushInput() override { typedAhead_.clear(); }
  bool InputWaiting() override {
    return !typedAhead_.empty() || (Ready() && MemoryLine::InputWaiting());
  }
  int ReadByte() override {
    if (!typedAhead_.empty()) {
      keyMarks.push_back(sent.size());
      const auto byte = static_cast<unsigned char>(typedAhead_.front());
      typedAhead_.erase(0, 1);
      return byte;
    }
    if (!Ready()) return -1;
    if (!incoming.empty()) keyMarks.push_back(sent.size());
    return MemoryLine::ReadByte();
  }
  bool Write(std::string_view bytes) override {
    writeTimes.emplace_back(sent.size(), gatepost::SecondsNow());
    const bool written = MemoryLine::Write(bytes);
    for (auto& [shown, keys] : typeAhead_) {
      if (keys.empty() || sent.find(shown) == std::string::npos) continue;
      typedAhead_ += keys;
      keys.clear();
    }
    for (auto& [shown, action] : whenShown_) {
      if (action && sent.find(shown) != std::string::npos) std::exchange(action, nullptr)();
    }
    return written;
  }

  // The caller types these keys as soon as the door has shown the text (once).
  void TypeAheadWhenShown(const std::string& shown, const std::string& keys) {
    typeAhead_.emplace_back(shown, keys);
  }

  // Runs the action as soon as the door has shown the text (once): the sysop typing, say.
  void WhenShown(const std::string& shown, std::function<void()> action) {
    whenShown_.emplace_back(shown, std::move(action));
  }

  std::vector<std::size_t> keyMarks;  // how much had been sent when each key was taken
  std::vector<std::pair<std::size_t, std::int32_t>> writeTimes;  // offset, seconds

 private:
  std::vector<std::pair<std::string, std::string>> typeAhead_;
  std::vector<std::pair<std::string, std::function<void()>>> whenShown_;
  std::string typedAhead_;

  // A silence holds the caller's keys back until its time has passed.
  bool Ready() {
    if (incoming.empty() || incoming.front() != kSilence) return true;
    const std::int32_t now = gatepost::SecondsNow();
    if (silenceStart_ < 0) silenceStart_ = now;
    if (now - silenceStart_ <= kSilenceSeconds) return false;
    incoming.pop_front();
    silenceStart_ = -1;
    return true;
  }
  std::int32_t silenceStart_ = -1;
};

class GameTest : public gatepost::testing::DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    auto caller = std::make_unique<ScriptedCaller>();
    caller_ = caller.get();
    gatepost::testing::UseCallerLine(std::move(caller));
    gatepost::CloseComm();
    line = caller_;
    StartRemoteCall();
    using gatepost::Door;
    Door.ComPort = 1;  // the line the idle watch opens again
    Door.DoorTitle = "LAGOON QUIZ";
    Door.BbsName = "Test Board";
    Door.MinutesLeft = 999;
    Door.MinutesRemaining = 999;
    Door.DoorStartMinutes = 14 * 60 + 5;
    Door.TimeOfCallMinutes = Door.DoorStartMinutes;
    CopyScreenFiles();
    // The scores and bulletins land in the current folder; the shipped questions are asked.
    ::unsetenv("GATEPOST_DATA");
    UseBuiltInQuestionSets();
  }

  // The screen files and QUESTIONS.TXT, as installed beside the game.
  void CopyScreenFiles() {
    const std::string copy = std::string("cp '") + LAGOON_SCREENS_DIR + "'/*.DAT '" +
                             LAGOON_SCREENS_DIR + "/QUESTIONS.TXT' '" + Folder() + "'/";
    ASSERT_EQ(std::system(copy.c_str()), 0);
  }

  // Runs a routine that ends the program; true when it did.
  template <class Routine>
  bool EndsTheProgram(Routine&& routine) {
    try {
      routine();
    } catch (const gatepost::ProgramEnded&) {
      return true;
    }
    return false;
  }

  // What the caller saw after the first `length` bytes sent.
  std::unique_ptr<gatepost::testing::Screen> CallerScreenAfter(std::size_t length) const {
    auto screen = std::make_unique<gatepost::testing::Screen>();
    screen->FeedCp437(caller_->sent.substr(0, length));
    return screen;
  }
  // What the caller saw when the key number `n` (from 0) was taken.
  std::unique_ptr<gatepost::testing::Screen> CallerScreenAtKey(std::size_t n) const {
    EXPECT_LT(n, caller_->keyMarks.size()) << "only " << caller_->keyMarks.size() << " keys taken";
    return CallerScreenAfter(n < caller_->keyMarks.size() ? caller_->keyMarks[n] : 0);
  }
  // What the caller saw just before the last screen clear.
  std::unique_ptr<gatepost::testing::Screen> CallerScreenBeforeLastClear() const {
    return CallerScreenAfter(caller_->sent.rfind("\x1b[2J"));
  }

  // Seconds after midnight when the byte at `offset` was sent.
  std::int32_t SentAt(std::size_t offset) const {
    std::int32_t when = -1;
    for (const auto& [start, seconds] : caller_->writeTimes) {
      if (start > offset) break;
      when = seconds;
    }
    return when;
  }

  std::size_t KeysTaken() const { return caller_->keyMarks.size(); }
  std::size_t Count(const std::string& text) const {
    return static_cast<std::size_t>(gatepost::testing::Occurrences(caller_->sent, text));
  }
  const std::string& Sent() const { return caller_->sent; }

  ScriptedCaller* caller_ = nullptr;
};

}  // namespace lagoon::testing
