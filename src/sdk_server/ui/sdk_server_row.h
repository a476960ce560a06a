// The settings window's lighting-control row: "sdk_server_switch", "sdk_server_port" and
// "sdk_server_address" show the kept choice; each change the user makes is handed on at once.
// "sdk_server_warning" warns while an address other than the loopback is typed, and says so when the
// server cannot listen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "sdk_server/ui/sdk_server_choice.h"

namespace tavlin::sdk {

class ServerRow : public QObject {
 public:
  // `chosen` applies a choice; false when the server cannot listen as chosen.
  ServerRow(QWidget* root, const ServerChoice& current, std::function<bool(const ServerChoice&)> chosen);

 private:
  ServerChoice Read() const;
  void Apply();
  void ShowWarning(bool listening);

  QPointer<QWidget> switch_;
  QPointer<QWidget> port_;
  QPointer<QWidget> address_;
  QPointer<QWidget> warning_;
  ServerChoice shown_;
  std::function<bool(const ServerChoice&)> chosen_;
};

}  // namespace tavlin::sdk
