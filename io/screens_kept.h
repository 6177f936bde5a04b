// The caller's screen, kept as the door draws it, and the sysop's, so that what the sysop's
// chat, shell and display toggle drew over them can be drawn again as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gatepost {

class ScreenModel;

// From now on (a remote call's start) the caller's screen is kept; it starts blank.
void KeepCallerScreen();

// Both screens and the prompt's state as they stand when the sysop steps in; DrawAgain puts
// them back: the caller's screen, the sysop's (when the local display is on), the cursor and
// colour of each, and where the input's echo goes.
class ScreensTaken {
 public:
  ScreensTaken();
  ~ScreensTaken();
  ScreensTaken(const ScreensTaken&) = delete;
  ScreensTaken& operator=(const ScreensTaken&) = delete;

  void DrawAgain();

 private:
  std::unique_ptr<ScreenModel> caller_;
  std::unique_ptr<ScreenModel> sysop_;
  std::int16_t cursorRow_;
  std::int16_t cursorCol_;
  std::int16_t skipNewLine_;
  std::string inputText_;
};

// The local display is on again: the sysop's text window shows the caller's screen.
void DrawCallerScreenLocally();
// Whether the caller's screen is kept in this call (a remote one).
bool CallerScreenKept();

}  // namespace gatepost
