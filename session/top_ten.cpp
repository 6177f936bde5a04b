/*
 * Offers the caller the door's top ten list, all under the Core trap guard. A "Y" ask lets the
 * caller decline first. A bulletin named after the door's short name, when present, gives in its
 * first line the list's path, kept in Door.TopTenPath. ShowList then shows 14 lines of that file,
 * each in its line's colour, and waits for Enter.
 */
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/file_exists.h>
#include <gatepost/get_input.h>
#include <gatepost/runtime_error.h>
#include <gatepost/screen_control.h>
#include <gatepost/show_file.h>
#include <gatepost/text.h>
#include <gatepost/toolkit_extras.h>

#include "door/files.h"

namespace gatepost {

namespace {

constexpr int kListLines = 14;
// A shorter bulletin cannot hold a path worth opening.
constexpr std::size_t kSmallestBulletin = 10;

int ListLineColour(int line) {
  switch (line) {
    case 1:
      return 15;
    case 2:
      return 10;
    case 3:
      return 14;
    case 4:
      return 12;
    case kListLines:
      return 14;
    default:
      return 11;
  }
}

// False when the caller says no.
bool CallerWantsList() {
  const std::string question = "Would you like to see the Top Ten List? [Y/n] > ";
  if (Door.AnsiMode == -1) {
    Display(question, 14, 0, 0, 0, 11, 0, 0, 1);
  } else {
    Display(std::string(16, ' ') + question, 14, 0, 0, 0, 11, 1);
  }
  GetInput(1, 0, 10, 0);
  // Any answer but N, an empty one included, counts as yes.
  return UpperCase(Door.InputText) != "N";
}

// False when the bulletin was broken: it is deleted and the caller told so.
bool ReadBulletin(const std::string& bulletin) {
  TextFileReader reader(bulletin);
  if (reader.ByteSize() < kSmallestBulletin) {
    const std::string path = ResolvePath(bulletin);
    // A failed delete raises a file error, which the Core guard around OfferTopTen takes over.
    if (::unlink(path.c_str()) != 0) RaiseFileError(path, errno);
    NewLines(2);
    Display("Sorry, couldn't find the Top Ten List!", 12, 0, 0, 1, 0, 0, 1, 1);
    PressEnter();
    return false;
  }
  Door.TopTenPath = reader.ReadLine();
  return true;
}

void ShowList() {
  ClearScreen(0);
  TextFileReader list(Door.TopTenPath);
  for (int line = 1; line <= kListLines; ++line) {
    Display(list.ReadLine(), ListLineColour(line), 0, 0, 0, 0, 0, 1);
  }
  PressEnter();
}

}  // namespace

void OfferTopTen(const std::string& ask) {
  Guarded(TrapGroup::Core, [&] {
    ClearScreen(0);
    if (UpperCase(ask) == "Y" && !CallerWantsList()) return;
    const std::string bulletin = Trim(Door.DoorShortName) + ".BUL";
    // With no bulletin present, whatever path Door.TopTenPath already holds is the one shown.
    if (FileExists(bulletin) != 0 && !ReadBulletin(bulletin)) return;
    ShowList();
  });
}

}  // namespace gatepost
