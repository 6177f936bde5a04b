// HELLO DOOR greets the caller by first name, asks for one line and shows it back. It is
// started as any Gatepost door is:
//
//   hello_door CONFIG [LOCAL | STDIO | SOCKET:n] [TELNET]
//
// CONFIG names the board's drop file, the board and the sysop (see Gatepost's README).
#include <gatepost/gatepost.h>

#include <string>

namespace {

constexpr int kLongestAnswer = 30;
constexpr long kAnswerSeconds = 120;

void HelloDoor() {
  using namespace gatepost;

  // The names the toolkit shows on the status bar and in the goodbye.
  Door.DoorTitle = "HELLO DOOR";
  Door.DoorShortName = "HELLO";
  Door.DoorVersion = " 1.0";

  // Reads the command line, the configuration and the drop file, and opens the caller line.
  DoorInit();
  CloseConfigurationFile();
  DetectAnsi();

  // The colour markup: the text between two "~" shows in light blue.
  Display("Hello, ~" + Door.FirstName + "~!", 15, 0, 0, 0, 0, 0, 1);
  NewLines(1);
  Display("Say something (up to 30 characters): ", 10, 0);
  // Caller and sysop type together; the input ends on Enter, at 30 characters or after two
  // minutes ("-1"). A lost carrier or an idle caller ends the call from inside it.
  GetInput(kLongestAnswer, kAnswerSeconds, 14, 0);
  NewLines(1);
  if (Door.InputText == "-1") {
    Display("No answer is an answer too.", 11, 0, 0, 0, 0, 0, 1);
  } else {
    Display("You said: ", 11, 0);
    // What the caller typed is shown as it stands, markers and all.
    Door.RawText = 1;
    Display(Door.InputText, 14, 0, 0, 0, 0, 0, 1);
  }

  // Goodbye lines, the drop file written back, the caller returned to the board.
  DoorExit("Y");
}

}  // namespace

int main(int argc, char** argv) {
  return gatepost::RunDoor(argc, argv, HelloDoor);
}
