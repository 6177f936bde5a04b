// HELLO DOOR greets the caller by first name, asks for one line and shows it back. It is
// started as any Gatepost door is:
//
//   hello_door CONFIG [LOCAL | STDIO | SOCKET:n] [TELNET] [UTF8 | CP437]
//
// CONFIG names the board's drop file, the board and the sysop (see Gatepost's README).
#include <gatepost/door.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

using gatepost::Colour;

void HelloDoor(gatepost::Call& call) {
  const gatepost::Caller caller = call.caller();
  // Text is shown as written, in the colour given; the caller's name is never taken for markup.
  call.print("Hello, ", Colour::White);
  call.print(caller.firstName, Colour::LightBlue);
  call.print("!\n", Colour::White);
  // The colour markup, where the door wants it: the text between two "~" shows in light blue,
  // between two "`" in light green.
  call.print(gatepost::Markup{"Welcome to ~HELLO DOOR~, a `Gatepost` door.\n"});
  call.print("Say something (up to 30 characters): ", Colour::LightGreen);

  // Caller and sysop type together; typing stops at 30 characters and the line waits for
  // Enter, two minutes at most. A lost carrier or an idle caller ends the call from inside it.
  gatepost::LineOptions answer;
  answer.max = 30;
  answer.timeout = std::chrono::minutes(2);
  const std::optional<std::string> said = call.line(answer);
  if (!said) {
    call.print("No answer is an answer too.\n", Colour::LightCyan);
  } else {
    call.print("You said: ", Colour::LightCyan);
    call.print(*said + "\n", Colour::Yellow);
  }
  call.print("You have " + std::to_string(call.timeLeft().count()) + " minutes left.\n");
  // Returning sends the caller back to the board: goodbye lines, the drop file written back.
}

}  // namespace

int main(int argc, char** argv) {
  // The names the status bar and the goodbye show.
  return gatepost::Run(argc, argv, gatepost::DoorNames{"HELLO DOOR", "HELLO", "1.0"}, HelloDoor);
}
