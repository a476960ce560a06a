// The products of the device list follow the program in front (ProgramFollower): the profile strip of
// each page shows and makes the switch and keeps the product's bindings ("ProgramBindings.json").
// The sources: the X server's active window (when the program runs on an X server), the activated
// toplevel of a wlroots compositor, GameMode's games and whatever reports through ActivateProgram (the
// session bus method). A product that arrives while a program is followed follows it too.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "programs/program_bindings.h"
#include "programs/program_follower.h"
#include "programs/wayland_active_toplevel.h"
#include "programs/x11_active_window.h"

namespace tavlin::devices {
class DeviceListUi;
class CTessaroUSBDevicePage;
}  // namespace tavlin::devices

namespace tavlin::programs::ui {

class GameModeSource;

// A deadline on the Qt event loop.
class QtDeadline : public Deadline {
 public:
  QtDeadline();
  void Arm(std::chrono::milliseconds delay, std::function<void()> due) override;
  void Cancel() override { timer_.stop(); }

 private:
  QTimer timer_;
  std::function<void()> due_;
};

class ProgramFollowing : public QObject {
  Q_OBJECT
 public:
  explicit ProgramFollowing(devices::DeviceListUi& devices,
                            std::chrono::milliseconds settleDelay = ProgramFollower::kSettleDelay);
  ~ProgramFollowing() override;

  // Watches the X server's active window when there is one; false when there is none.
  bool StartX11(const char* display = nullptr);
  // Watches a wlroots compositor's activated toplevel when there is one that lists them; false otherwise.
  bool StartWayland(const char* display = nullptr);
  // Listens for games GameMode takes on (its daemon may start later); false without a session bus.
  bool StartGameMode();
  // Ends every source's thread (before the devices are released).
  void Stop();

  // The session bus method: `appId` is in front; empty: no program of its naming is.
  void ActivateProgram(const QString& appId);
  void Report(ProgramSource source, ProgramIdentity program);
  ProgramFollower& Follower() { return follower_; }

  // A product switched for a program in front (not when its hand-chosen profile came back): its page
  // and the profile's name.
  std::function<void(devices::CTessaroUSBDevicePage& page, const std::string& profileName)> switchedForProgram;

 private:
  class PageProduct;
  std::vector<ProgramProduct*> Products();
  // The watch thread's report, handed to the UI thread; none arrives once this object is gone.
  std::function<void(ProgramIdentity)> PostedReport(ProgramSource source);
  void Arrived(devices::CTessaroUSBDevicePage& page);

  devices::DeviceListUi& devices_;
  QtDeadline deadline_;
  ProgramFollower follower_;
  std::vector<std::unique_ptr<PageProduct>> products_;
  std::unique_ptr<X11ActiveWindow> x11_;
  std::unique_ptr<WaylandActiveToplevel> wayland_;
  std::unique_ptr<GameModeSource> gameMode_;
};

}  // namespace tavlin::programs::ui
