// The call's plain view of the door record, its folders and its time.
#include <gatepost/door.h>

#include <gatepost/data_files.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/status_line.h>

#include "door/serial/comm_control.h"
#include "face/door_text.h"

namespace gatepost {

std::string Key::text() const {
  return isCharacter() ? Utf8Of(character) : std::string();
}

Caller Call::caller() const {
  UpdateTimeFields();
  Caller caller;
  caller.name = Utf8FromCp437(Door.UserName);
  caller.firstName = Utf8FromCp437(Door.FirstName);
  caller.handle = Utf8FromCp437(Door.SysopAlias);
  caller.node = Door.NodeNumber;
  caller.minutesLeft = std::chrono::minutes(Door.MinutesRemaining);
  caller.ansi = Door.AnsiMode == -1;
  caller.colour = Door.ColorMode == -1;
  caller.characterSet = CallerUsesUtf8() ? CharacterSet::Utf8 : CharacterSet::Cp437;
  caller.local = Door.LocalMode == 1;
  caller.boardName = Utf8FromCp437(Door.BbsName);
  caller.sysopName = Utf8FromCp437(Door.SysopName);
  return caller;
}

std::chrono::minutes Call::timeLeft() const {
  UpdateTimeFields();
  return std::chrono::minutes(Door.MinutesRemaining);
}

void Call::onTimeRunningOut(std::function<void()> callback) {
  timeRunningOut_ = std::move(callback);
  warned_ = false;
}

void Call::watchTimeRunningOut() {
  UpdateTimeFields();
  // The time watch ends the call below two minutes.
  if (warned_ || !timeRunningOut_ || Door.MinutesRemaining > 2) return;
  warned_ = true;
  timeRunningOut_();
}

std::string Call::dataFolder() const {
  return SharedDataFolder();
}

std::string Call::configPath() const {
  return ConfigurationPath();
}

void Call::exitToBoard() {
  DoorExit("Y");
}

}  // namespace gatepost
