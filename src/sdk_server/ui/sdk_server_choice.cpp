/*
 * Moves the user's server choice between QSettings, the server's options and the command line. The
 * port is checked against 1-65535 at each step, so a bad stored, typed or passed value falls back
 * to a valid port before it reaches the server.
 */
#include "sdk_server/ui/sdk_server_choice.h"

namespace tavlin::sdk {
namespace {

const QString kEnabled = QStringLiteral("sdk/enabled");
const QString kPort = QStringLiteral("sdk/port");
const QString kAddress = QStringLiteral("sdk/address");
constexpr const char* kLoopback = "127.0.0.1";

}  // namespace

ServerChoice ReadServerChoice(QSettings& settings) {
  ServerChoice choice;
  choice.enabled = settings.value(kEnabled, false).toBool();
  bool number = false;
  // A stored value that is not a number, or that lies outside 1-65535, keeps the ServerChoice
  // default: "abc" or 70000 both read as kDefaultPort.
  const int port = settings.value(kPort, static_cast<int>(kDefaultPort)).toInt(&number);
  if (number && port > 0 && port <= 65535) choice.port = port;
  choice.address = settings.value(kAddress).toString().trimmed();
  return choice;
}

void WriteServerChoice(QSettings& settings, const ServerChoice& choice) {
  settings.setValue(kEnabled, choice.enabled);
  settings.setValue(kPort, choice.port);
  // An empty address removes the key, so the next read gives an empty string, which means the
  // loopback.
  if (choice.address.isEmpty())
    settings.remove(kAddress);
  else
    settings.setValue(kAddress, choice.address);
  settings.sync();
}

std::optional<ServerOptions> ServerOptionsOf(const ServerChoice& choice) {
  if (!choice.enabled) return std::nullopt;
  ServerOptions options;
  options.address = choice.address.isEmpty() ? std::string(kLoopback) : choice.address.toStdString();
  options.port = choice.port > 0 && choice.port <= 65535 ? static_cast<uint16_t>(choice.port) : kDefaultPort;
  return options;
}

bool IsOpenToOthers(const QString& address) {
  const QString trimmed = address.trimmed();
  return !trimmed.isEmpty() && trimmed != QLatin1String(kLoopback);
}

std::optional<int> SdkServerArgument(const QString& argument) {
  if (argument == QLatin1String("--sdk-server")) return static_cast<int>(kDefaultPort);
  if (!argument.startsWith(QLatin1String("--sdk-server="))) return std::nullopt;
  bool number = false;
  // 13 is the length of "--sdk-server="; a bad number after it still switches the server on, at
  // the default port.
  const int port = argument.mid(13).toInt(&number);
  return number && port > 0 && port <= 65535 ? port : static_cast<int>(kDefaultPort);
}

}  // namespace tavlin::sdk
