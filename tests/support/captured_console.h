// A local console whose every byte goes into a text instead of a terminal.
#pragma once

#include <string>
#include <string_view>

#include "door/lowlevel/local_console.h"

namespace gatepost::testing {

class CapturedConsole : public LocalConsole {
 public:
  explicit CapturedConsole(std::string& sink, bool utf8 = true)
      : LocalConsole(-1, utf8), sink_(sink) {}
  bool Present() const override { return true; }

 protected:
  void Send(std::string_view bytes) override { sink_.append(bytes); }

 private:
  std::string& sink_;
};

}  // namespace gatepost::testing
