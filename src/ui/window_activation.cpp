#include "ui/window_activation.h"

#include <QGuiApplication>
#include <QWidget>

namespace tavlin::ui {

namespace {
bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
}  // namespace

void ActivateWindow(QWidget& window, const QString& activationToken) {
  // Qt's Wayland plugin takes the token from the environment when it activates a window, and clears it
  // there; it is cleared here too in case the compositor offers no activation at all, so that no program
  // started later inherits a spent token.
  const bool handOver = !activationToken.isEmpty() && OnWayland();
  if (handOver) qputenv(kActivationTokenVariable, activationToken.toUtf8());
  window.activateWindow();
  if (handOver) qunsetenv(kActivationTokenVariable);
}

}  // namespace tavlin::ui
