/*
 * Carries a call from start to exit. StartGame loads the questions, shows the title, turns away a
 * terminal without ANSI and asks for colour; it then hands over to MainMenu, which runs menu
 * passes forever. Each pass reads one key and goes to a question set, help, the scores or quit.
 * Every step runs inside Guarded with the Game trap group. SavedColorMode keeps the colour setting
 * from before the colour question, and LeaveGame puts it back before DoorExit "N"; DoorExit "Y" is
 * used only where the caller is turned away.
 */
#include "game_flow.h"

#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/show_file.h>
#include <gatepost/text.h>

#include "closing_screen.h"
#include "load_questions.h"
#include "question_sets.h"
#include "score_board.h"
#include "scores_file.h"

namespace lagoon {

// Stays 0 until StartGame records the caller's setting.
std::int16_t SavedColorMode = 0;

namespace {

using gatepost::Display;
using gatepost::Door;
using gatepost::TrapGroup;

[[noreturn]] void TurnAwayWithoutAnsi() {
  gatepost::ClearScreen(0);
  Display("This Door requires ANSI.SYS compatibility!", 15, 0, 0, 0, 1, 1, 1);
  Display("Returning you to Reality!", 15, 0, 0, 0, 12, 24, 1);
  gatepost::Delay(3);
  gatepost::DoorExit("Y");
}

// Any answer but N, the time-out included, switches colour on.
void AskForColour() {
  Display("You will need to be in Color Mode to play this game.", 15, 0, 0, 1, 10, 0, 1, 1);
  Display("Type Y to switch to Color or N to return to BBS [Y/n] > ", 15, 0, 0, 0, 12, 0, 0, 1);
  gatepost::GetInput(1, kMenuTimeout, 0, 0);
  if (gatepost::UpperCase(Door.InputText) == "N") gatepost::DoorExit("Y");
  Door.ColorMode = -1;
}

void MenuPass() {
  gatepost::ShowFile("MENU.DAT", 0, 0);
  Display("T*}he} C*}hoice} i*}s} Y*}ours}: ", 15, 0, 0, 0, 20, 8);
  gatepost::GetInput(1, kMenuTimeout, 0, 0);
  const std::string choice = gatepost::UpperCase(Door.InputText);
  // The digit becomes the set number, e.g. "2" gives set 2.
  if (choice == "1" || choice == "2" || choice == "3") {
    PlayQuestionSet(choice[0] - '0');
  } else if (choice == "H") {
    ShowHelp();
  } else if (choice == "S") {
    ShowTopScores();
  } else if (choice == "Q") {
    QuitGame();
  } else {
    // The message stays for two seconds, then that part of the line is cleared so the next pass
    // shows a clean prompt.
    Display("is an Invalid selection!", 12, 0, 0, 1, 20, 31);
    gatepost::Delay(2);
    gatepost::ClrEol(20, 29, 0);
  }
}

}  // namespace

void StartGame() {
  gatepost::Guarded(TrapGroup::Game, [] {
    LoadQuestions();
    gatepost::ClearScreen(0);
    gatepost::ShowFile("RESOURCE.DAT", 0, 0);
    gatepost::Delay(2);
    gatepost::ClearScreen(0);
    // The title screen comes first, so even a caller without ANSI sees it before being turned
    // away.
    if (Door.AnsiMode == 0) TurnAwayWithoutAnsi();
    // Taken before AskForColour can change ColorMode.
    SavedColorMode = Door.ColorMode;
    if (Door.ColorMode == 0) AskForColour();
  });
  // Called outside the guarded block; each menu pass gets a guard of its own.
  MainMenu();
}

void MainMenu() {
  for (;;)
    gatepost::Guarded(TrapGroup::Game, MenuPass);
}

void ShowHelp() {
  gatepost::Guarded(TrapGroup::Game, [] {
    gatepost::ShowFile("H.DAT", 0, 0);
    gatepost::Delay(1);
    gatepost::ShowFile("HELP.DAT", 1, 0);
  });
}

void ShowTopScores() {
  gatepost::Guarded(TrapGroup::Game, [] {
    gatepost::ClearScreen(0);
    const auto records = ReadScores();
    if (records) DrawScoreBoard(ScoreBoard(*records));
    // The board is drawn only when ReadScores gives records, but the wait for Enter happens either
    // way.
    gatepost::PressEnter();
    gatepost::ClearScreen(0);
  });
}

void QuitGame() {
  gatepost::Guarded(TrapGroup::Game, [] {
    gatepost::ShowFile("Q.DAT", 0, 0);
    gatepost::Delay(1);
    gatepost::ClearScreen(0);
    ShowClosingLines();
    gatepost::Delay(3);
    gatepost::ClearScreen(0);
  });
  // The exit runs after the guarded closing screen, as a step of its own.
  LeaveGame();
}

void LeaveGame() {
  gatepost::Guarded(TrapGroup::Game, [] {
    gatepost::ClearScreen(0);
    Door.ColorMode = SavedColorMode;
  });
  gatepost::DoorExit("N");
}

}  // namespace lagoon
