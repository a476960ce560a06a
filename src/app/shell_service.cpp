/*
 * Exposes the running program on the session bus and decides whether this process is the first
 * instance. ShellService passes each incoming call on to the main window given by SetWindow and
 * re-emits two of the window's signals as its own bus signals. Calls that arrive before a window
 * is set, or after it was destroyed, do nothing, because the QPointer is then null.
 * ClaimSingleInstance publishes the object first, then tries to take the name; when it loses, it
 * withdraws the object and asks the owner to come to the front.
 */
#include "app/shell_service.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>

#include "app/main_wnd.h"

namespace tavlin::app {

ShellService::ShellService(QObject* parent) : QObject(parent) {}

// Qt::UniqueConnection means that calling SetWindow again with the same window connects each
// signal only once.
void ShellService::SetWindow(CMainWnd* window) {
  window_ = window;
  if (!window) return;
  connect(window, &CMainWnd::lightControlStateChanged, this, &ShellService::LightControlState,
          Qt::UniqueConnection);
  connect(window, &CMainWnd::broughtToFront, this, &ShellService::Activated, Qt::UniqueConnection);
}

void ShellService::Activate() { ActivateWithToken(QString()); }
void ShellService::ActivateWithToken(const QString& token) {
  if (window_) window_->Activate(token);
}
void ShellService::Game_Start(int kind, int mode) {
  if (window_) window_->OnGameEvent(kind, mode);
}
void ShellService::Game_End(int kind, int mode) {
  if (window_) window_->OnGameEvent(kind, mode);
}
void ShellService::Game_Kill(int kind, int mode) {
  if (window_) window_->OnGameEvent(kind, mode);
}
void ShellService::Game_Death(int kind, int mode) {
  if (window_) window_->OnGameEvent(kind, mode);
}
void ShellService::LightControlCommand(int command, int on) {
  if (window_) window_->OnLightControlCommand(command, on);
}
// Without a window the reply is an empty byte array, so a bus caller still gets an answer.
QByteArray ShellService::QueryDeviceTable() { return window_ ? window_->DeviceTableBlock() : QByteArray(); }
void ShellService::UpdateStatus(int status, int percent) {
  if (window_) window_->OnUpdateStatus(status, percent);
}
// Passed on only when SetProgramActivation gave a handler; an empty app_id is passed on unchanged.
void ShellService::ActivateProgram(const QString& app_id) {
  if (activateProgram_) activateProgram_(app_id);
}

InstanceRole ClaimSingleInstance(ShellService& service, QDBusConnection bus, const QString& activationToken) {
  if (!bus.isConnected() || !bus.interface()) return InstanceRole::kNoBus;
  const QString name = QString::fromLatin1(kServiceName);
  const QString path = QString::fromLatin1(kServicePath);
  // The object is published before the name, so a call that follows the name finds it.
  bus.registerObject(path, &service, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
  // DontQueueService makes the request fail at once instead of waiting in line for the name.
  // DontAllowReplacement keeps a later process from taking the name over. Any other reply,
  // including an invalid one, is treated as another owner.
  const auto reply = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                      QDBusConnectionInterface::DontAllowReplacement);
  if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
    return InstanceRole::kFirst;
  // The name belongs to another process, so the object published above is withdrawn again.
  bus.unregisterObject(path);
  QDBusInterface first(name, path, QString::fromLatin1(kServiceInterface), bus);
  // QDBus::Block waits for the first instance's answer before going on.
  const QDBusMessage answer = first.call(QDBus::Block, QStringLiteral("ActivateWithToken"), activationToken);
  // A first instance started before an upgrade may know only Activate.
  if (answer.type() == QDBusMessage::ErrorMessage &&
      answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
    first.call(QDBus::Block, QStringLiteral("Activate"));
  // kSecond is returned whether or not either call reached the first instance.
  return InstanceRole::kSecond;
}

}  // namespace tavlin::app
