#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavlin::app {

// The desktop's own keyboard (0) and mouse (1) settings, which the device pages offer
// beside the device's settings.
struct DesktopCommand {
  QString program;
  QStringList arguments;
};

// The first settings program of the desktops we know that is installed (`findExecutable`
// returns its path or an empty string); nothing for other values of `which`.
std::optional<DesktopCommand> DesktopSettingsCommand(
    int which, const std::function<QString(const QString&)>& findExecutable);

// Starts the desktop's settings program detached; false when none was found or started.
bool OpenDesktopDeviceSettings(int which);

}  // namespace tavlin::app
