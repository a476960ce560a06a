/*
 * Owns a ProductHost over the device manager and, while listening, one Server on top of it. List
 * changes from the manager reach connected clients only when the host's Refresh reports a change
 * and a server exists.
 */
#include "sdk_server/ui/sdk_server_runner.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavlin::sdk {
namespace {

// The settings block carries the screen's size, as when the light page writes it.
devices::ScreenSize PrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {screen->size().width(), screen->size().height()};
}

ProductHostOptions HostOptions(devices::PostFunction post, std::function<void()> profilesChanged) {
  ProductHostOptions options;
  options.post = std::move(post);
  options.profilesChanged = std::move(profilesChanged);
  options.screen = PrimaryScreen;
  return options;
}

}  // namespace

ServerRunner::ServerRunner(devices::DeviceManager& manager, devices::PostFunction post,
                           std::function<void()> profilesChanged)
    : manager_(manager), host_(manager, HostOptions(std::move(post), std::move(profilesChanged))) {
  manager_.SetListChangedHandler([this] {
    if (host_.Refresh() && server_) server_->DeviceListUpdated();
  });
  host_.Refresh();
}

ServerRunner::~ServerRunner() {
  Stop();
  // Cleared only after Stop, because the handler captures this and reaches host_ and server_.
  manager_.SetListChangedHandler({});
}

bool ServerRunner::Start(const ServerOptions& options) {
  Stop();
  server_ = std::make_unique<Server>(host_, options);
  error_.clear();
  if (server_->Start(&error_)) return true;
  // On failure the server is dropped, so Running() is false and Port() is 0, while error_ keeps
  // the reason.
  server_.reset();
  return false;
}

void ServerRunner::Stop() {
  if (server_) server_->Stop();
  // Closing the clients gave back the products they drove.
  server_.reset();
}

}  // namespace tavlin::sdk
