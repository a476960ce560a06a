// Whether the lighting-control server runs, as the user chose in the settings window and the program's
// settings keep it ("sdk/enabled", "sdk/port", "sdk/address" in tavlin.conf). Off by default; it listens
// on the loopback unless the user typed another address.
#pragma once

#include <QSettings>
#include <QString>
#include <optional>

#include "sdk_server/sdk_server.h"

namespace tavlin::sdk {

struct ServerChoice {
  bool enabled = false;
  int port = kDefaultPort;
  QString address;  // empty: the loopback

  bool operator==(const ServerChoice&) const = default;
};

ServerChoice ReadServerChoice(QSettings& settings);
void WriteServerChoice(QSettings& settings, const ServerChoice& choice);
// What the server listens on; nothing when it is off. A port outside 1-65535 is the default one.
std::optional<ServerOptions> ServerOptionsOf(const ServerChoice& choice);
// An address other than the loopback lets other computers drive the products: the page warns.
bool IsOpenToOthers(const QString& address);

// "--sdk-server" and "--sdk-server=PORT" switch the server on for one run; nothing for other arguments.
std::optional<int> SdkServerArgument(const QString& argument);

}  // namespace tavlin::sdk
