// A console mirror that keeps everything the console draws, as the sysop's seat receives it.
#pragma once

#include <string>
#include <string_view>

#include "door/lowlevel/local_console.h"

namespace gatepost::testing {

class RecordingMirror : public ConsoleMirror {
 public:
  void Mirror(std::string_view utf8) override { drawn += utf8; }
  std::string drawn;
};

}  // namespace gatepost::testing
