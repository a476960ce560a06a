// A private X server (Xvfb) and a private message bus for the tests of this folder, started before the
// application and stopped after it: real input goes through a real X server, and logind's sleep
// signal comes from a bus no one else uses.
#pragma once

#include <sys/types.h>

#include <string>

namespace tavlin::testing {

class PrivateSession {
 public:
  // Starts both and points DISPLAY and DBUS_SYSTEM_BUS_ADDRESS at them; false (with `error` said)
  // when one cannot be started.
  bool Start(std::string& error);
  ~PrivateSession();

  const std::string& BusAddress() const { return busAddress_; }

 private:
  pid_t xServer_ = -1;
  pid_t bus_ = -1;
  std::string busAddress_;
};

}  // namespace tavlin::testing
