#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace tavlin::app {

class CMainWnd;

inline constexpr char kServiceName[] = "org.tavlin.Corvanta";
inline constexpr char kServicePath[] = "/org/tavlin/Corvanta";
inline constexpr char kServiceInterface[] = "org.tavlin.Corvanta";

// The program on the session bus. Owning the service name makes this process the one
// running instance; other programs send it game events, lighting-control commands and
// device-table queries, and the updater its status.
class ShellService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.tavlin.Corvanta")
 public:
  explicit ShellService(QObject* parent = nullptr);
  void SetWindow(CMainWnd* window);
  // Where ActivateProgram's reports go; nowhere until set.
  void SetProgramActivation(std::function<void(const QString& appId)> activate) {
    activateProgram_ = std::move(activate);
  }

 public slots:
  void Activate();
  // As Activate, with the activation token the desktop launched the caller with (a second start), so that
  // a Wayland desktop lets the window come to the front; an empty token is Activate.
  void ActivateWithToken(const QString& token);
  void Game_Start(int kind, int mode);
  void Game_End(int kind, int mode);
  void Game_Kill(int kind, int mode);
  void Game_Death(int kind, int mode);
  void LightControlCommand(int command, int on);
  QByteArray QueryDeviceTable();
  void UpdateStatus(int status, int percent);
  // `app_id` (an executable name, application id or window class) is in front now, for desktops whose
  // active window the program cannot see itself; empty: no program it named is.
  void ActivateProgram(const QString& app_id);

 signals:
  // Kind 1 (the only one): the lighting-control flag is now `on`.
  void LightControlState(int kind, int on);
  // The window came to the front (after the first discovery pass, or on Activate).
  void Activated();

 private:
  QPointer<CMainWnd> window_;
  std::function<void(const QString&)> activateProgram_;
};

enum class InstanceRole {
  kFirst,   // this process owns the service name
  kSecond,  // another process owns it and was asked to come to the front
  kNoBus,   // no session bus: runs alone, unreachable by other programs
};

// Publishes `service` and claims the service name. When another instance holds it, asks it to come to
// the front with `activationToken` (this process's XDG_ACTIVATION_TOKEN) and returns kSecond.
InstanceRole ClaimSingleInstance(ShellService& service, QDBusConnection bus = QDBusConnection::sessionBus(),
                                 const QString& activationToken = QString());

}  // namespace tavlin::app
