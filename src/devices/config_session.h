// One configuration exchange with a keyboard or a mouse: BeginConfig, its commands, EndConfig. Through
// the wireless receiver the product may leave reach at any moment, so before a command the session asks
// whether it still answers (QueryWirelessOnline): before every command for writes, once before the first
// for reads. The first command that cannot be sent or fails ends the session; its result says why, and
// never success when only part of the exchange took place.
#pragma once

#include <functional>

#include "hid/device_connection.h"

namespace tavlin::devices {

class ConfigSession {
 public:
  enum class Gate { EveryCommand, FirstCommand };

  ConfigSession(hid::DeviceConnection& connection, Gate gate);
  ConfigSession(const ConfigSession&) = delete;
  ConfigSession& operator=(const ConfigSession&) = delete;

  // BeginConfig; false when the session could not be opened.
  bool Open();
  // One command of the session (its status code); skipped, returning false, once the session failed.
  bool Run(const std::function<int()>& command);
  // EndConfig when the session was opened; after a failure only when the product still listens (it
  // reported an error status). The session's result: 1 when every command and the closing succeeded;
  // 0 when nothing was exchanged (not connected, or out of reach before the first command); -101 when
  // the wireless product left reach during the session; otherwise the first failing command's status.
  int Close();

  bool failed() const { return status_ != kOk; }

 private:
  static constexpr int kOk = 1;
  // Whether the product can be sent a command now; records the failure when not.
  bool Reachable();
  bool Fail(int status);

  hid::DeviceConnection& connection_;
  Gate gate_;
  bool opened_ = false;
  bool sentAny_ = false;
  bool asked_ = false;
  int status_ = kOk;
};

}  // namespace tavlin::devices
