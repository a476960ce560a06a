/*
 * Carries one status through a configuration exchange. Run sends a command only while no failure
 * is recorded and Reachable approves. Fail keeps the first failure, and Close sends EndConfig
 * while keeping that earlier result.
 */
#include "devices/config_session.h"

#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::devices {

namespace {

// A failure after which the product still listens: it answered, with an error status.
bool ProductAnswered(int status) { return status == kStatusDeviceFailed || status == kStatusDeviceRejected; }

}  // namespace

ConfigSession::ConfigSession(hid::DeviceConnection& connection, Gate gate)
    : connection_(connection), gate_(gate) {}

bool ConfigSession::Reachable() {
  // Before any command this reports nothing exchanged; after one, it reports that the product left
  // reach.
  if (!connection_.connected()) return Fail(sentAny_ ? kStatusWirelessUnreachable : kStatusNotExchanged);
  if (!connection_.viaReceiver()) return true;
  // Read sessions query only once; a failed query has already ended the session.
  if (gate_ == Gate::FirstCommand && asked_) return true;
  asked_ = true;
  if (hid::QueryWirelessOnline(connection_)) return true;
  return Fail(sentAny_ ? kStatusWirelessUnreachable : kStatusNotExchanged);
}

bool ConfigSession::Fail(int status) {
  if (status_ == kOk) status_ = status;
  return false;
}

bool ConfigSession::Open() {
  // Open goes through Run, so it is subject to the same reachability gate.
  opened_ = Run([this] { return hid::BeginConfig(connection_); });
  return opened_;
}

bool ConfigSession::Run(const std::function<int()>& command) {
  if (failed() || !Reachable()) return false;
  sentAny_ = true;
  const int status = command();
  return status == kOk || Fail(status);
}

int ConfigSession::Close() {
  if (!opened_) return status_;
  // The product did not answer (unreachable, or nothing sent), so EndConfig is skipped.
  if (failed() && !ProductAnswered(status_)) return status_;
  const int before = status_;
  status_ = kOk;  // let the closing run after an error status
  Run([this] { return hid::EndConfig(connection_); });
  // An earlier error outranks a failing EndConfig; with no earlier error, EndConfig's own status
  // becomes the result.
  if (before != kOk) status_ = before;
  opened_ = false;
  return status_;
}

}  // namespace tavlin::devices
