// A door that asks the caller for a line again and again, as a door's prompt does: the echo of
// keys typed into GetInput, on its own. It ends when the caller hangs up or the door is stopped.
#include <gatepost/gatepost.h>

namespace {

void AskForLines() {
  gatepost::DoorInit();
  gatepost::DetectAnsi();
  gatepost::ClearScreen(0);
  for (;;) {
    gatepost::Display("Type a line: ", 14, 0, 0, 0, 3, 1);
    gatepost::GetInput(60, 0, 15, 0);
    gatepost::ClrEol(3, 1, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return gatepost::RunDoor(argc, argv, AskForLines);
}
