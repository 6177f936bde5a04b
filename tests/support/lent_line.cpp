/*
 * Lends the test's one caller line to the door. The lending opener hands out LentLine handles that
 * forward every call to whatever line lent holds at that moment, so a line swapped in later
 * reaches handles opened earlier. A handle's Close reaches the line but never frees it.
 */
#include "tests/support/lent_line.h"

#include <string_view>
#include <utility>

#include "door/serial/comm_control.h"

namespace gatepost::testing {

namespace {

std::unique_ptr<CallerLine> lent;

// What the door holds: every call goes to the line lent now.
class LentLine : public CallerLine {
 public:
  void Close() override { lent->Close(); }
  void FlushInput() override { lent->FlushInput(); }
  bool InputWaiting() override { return lent->InputWaiting(); }
  int ReadByte() override { return lent->ReadByte(); }
  bool Write(std::string_view bytes) override { return lent->Write(bytes); }
  bool CarrierPresent() override { return lent->CarrierPresent(); }
  void SetDtr(bool on) override { lent->SetDtr(on); }
  bool HasModem() const override { return lent->HasModem(); }
  int PollFd() const override { return lent->PollFd(); }
  bool HandedOver() const override { return lent->HandedOver(); }
  bool SerialPort() const override { return lent->SerialPort(); }
};

}  // namespace

LineOpener LendingOpener() {
  return [](const LineChoice& choice, int port, long speed, int handshake,
            std::string& error) -> std::unique_ptr<CallerLine> {
    if (lent == nullptr) return OpenCallerLine(choice, port, speed, handshake, error);
    return std::make_unique<LentLine>();
  };
}

void UseCallerLine(std::unique_ptr<CallerLine> line) {
  lent = std::move(line);
  // A null line only drops the previous one; the platform and the comm state stay as they were.
  if (lent == nullptr) return;
  Platform platform = CurrentPlatform();
  platform.openLine = LendingOpener();
  InstallPlatform(std::move(platform));
  if (!CommOpen()) OpenComm(1, 0, 8, 0, 0, 3);
}

void ForgetLentLine() {
  lent.reset();
}

void ResetCallerLine() {
  // The comm reset runs while the lent line still exists, so any call it makes through a handle
  // still finds a line.
  ResetComm();
  ForgetLentLine();
}

}  // namespace gatepost::testing
