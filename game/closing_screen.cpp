#include "closing_screen.h"

#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/text.h>

namespace lagoon {

namespace {

// A name from the configuration file, centred on one line and shown as it is written.
void ShowName(const std::string& name, int colour, int row) {
  gatepost::Door.RawText = 1;
  gatepost::Display(gatepost::Left(gatepost::Trim(name), 80), colour, 0, 0, 0, row, 0, 0, 1);
}

}  // namespace

void ShowClosingLines() {
  using gatepost::Display;
  using gatepost::Door;
  Display("Brought to you by:", 8, 0, 0, 0, 8, 0, 0, 1);
  ShowName(Door.BbsName, 7, 9);
  // A local start reads no configuration file, and so knows no sysop.
  if (gatepost::Trim(Door.SysopName).empty()) return;
  Display("and your sysop", 1, 0, 0, 0, 10, 0, 0, 1);
  ShowName(Door.SysopName, 9, 11);
}

}  // namespace lagoon
