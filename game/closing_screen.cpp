#include "closing_screen.h"

#include <gatepost/display.h>

namespace lagoon {

void ShowClosingLines() {
  using gatepost::Display;
  Display("Brought to you by:", 8, 0, 0, 0, 8, 0, 0, 1);
  Display(kPublisherBoard, 7, 0, 0, 0, 9, 0, 0, 1);
  Display("Call", 1, 0, 0, 0, 10, 0, 0, 1);
  Display(kPublisherNumbers, 9, 0, 0, 0, 11, 0, 0, 1);
}

}  // namespace lagoon
