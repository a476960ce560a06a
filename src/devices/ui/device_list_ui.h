#pragma once

// The device list of the main window: discovery (hidraw or the simulator) feeding the device manager on
// the UI thread, the list items in "device_select_layout", the pages in "device_switch" and the power
// displays in "device_power_switch".

#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <map>
#include <memory>
#include <vector>

#include "devices/device_list_host.h"
#include "devices/device_manager.h"
#include "devices/ui/device_option_ui.h"
#include "devices/ui/device_page_ui.h"
#include "hid/discovery.h"
#include "hid/discovery.h"
#include "hid/hid_backend.h"
#include "hid/runtime_table.h"
#include "ui/device_list.h"

namespace tavlin::sdk {
class ServerRunner;
}

namespace tavlin::devices {

class DeviceListUi final : public app::DeviceList, public DeviceListHost {
 public:
  // `backend` outlives the list.
  DeviceListUi(hid::HidBackend& backend, DeviceManagerOptions options = {});
  ~DeviceListUi() override;
  DeviceListUi(const DeviceListUi&) = delete;
  DeviceListUi& operator=(const DeviceListUi&) = delete;

  // The window whose "device_select_layout", "device_switch" and "device_power_switch" the list fills;
  // given before Start. `attachNotifications` hands each new page to the window's notifier.
  void AttachWindow(QWidget* root, std::function<void(QWidget*)> attachNotifications = {});

  // Adds a listener called with each page once it is made (the mouse's and keyboard's at Start, the
  // others on their first arrival), before its driver takes its stored profile.
  void AddPageCreated(std::function<void(CTessaroUSBDevicePage& page)> created) {
    pageCreated_.push_back(std::move(created));
  }

  // app::DeviceList
  void Start(std::function<void()> firstPassDone) override;
  int PresentCount() const override;
  app::ShellDevice* Current() override;
  void SelectRelative(int step) override;
  // A hidden window stops the power reads and the live repaints of every product.
  void SetWindowHidden(bool hidden) override;
  // The window is active or under the pointer: the drivers repaint their pages on each light tick.
  void SetFocusFlag(bool focused) override;
  void SetLightControl(bool followHost) override;
  void AdoptSameMode() override;
  void SystemResumed() override;
  std::vector<app::DeviceClassRow> ClassRows() const override;
  std::vector<std::uint32_t> FirmwareVersions() const override;
  std::vector<std::string> InputNodes() const override;
  devices::AudioListeners AudioListeners() override;
  void Release() override;

  // DeviceListHost
  bool CreateDevicePage(size_t position, size_t classRow, UsbDeviceDriver& driver) override;
  TimerHost& Timers(size_t position) override { return items_.at(position).option->Timers(); }
  void ShowListItem(size_t position, bool visible, bool select) override;
  void ShowNoDevice(bool shown) override;
  void SetSeveralListed(bool several) override;
  void RepaintSelectPanel(size_t position) override;
  void ReleaseDevicePage(size_t position) override;

  // The lighting-control server over the listed products, from Start until Release; none stops it. May
  // be given before or after Start. False, with the reason in SdkServerError(), when it cannot listen.
  bool SetSdkServer(std::optional<sdk::ServerOptions> options) override;
  std::string SdkServerError() const;
  uint16_t SdkServerPort() const;

  // For tests and the window.
  DeviceManager* Manager() { return manager_.get(); }
  size_t ItemCount() const { return items_.size(); }
  CDeviceOptionUI* Option(size_t position) const { return items_.at(position).option; }
  // The product's page, built if it was not yet (a page is otherwise built when first shown).
  CTessaroUSBDevicePage* Page(size_t position) const;
  std::optional<size_t> PositionOfClass(size_t classRow) const;

 private:
  struct Item {
    QPointer<CDeviceOptionUI> option;
    QPointer<CTessaroUSBDevicePage> page;
    QPointer<ui::CMpDevicePowerUI> power;
  };

  void Post(std::function<void()> task);
  // Supported products this user may not open, named with the udev rule that lets them.
  void ShowAccessProblems(const std::vector<hid::AccessProblem>& problems);

  hid::HidBackend& backend_;
  DeviceManagerOptions options_;
  hid::RuntimeTable table_;
  QObject postTarget_;  // queued work dies with it
  std::function<void(QWidget*)> attachNotifications_;
  std::vector<std::function<void(CTessaroUSBDevicePage&)>> pageCreated_;
  QPointer<QWidget> listArea_;
  QPointer<QStackedWidget> pages_;
  QPointer<QStackedWidget> powers_;
  QPointer<QWidget> noDevice_;
  QPointer<QWidget> accessNotice_;
  std::vector<hid::AccessProblem> commandProblems_;  // from discovery
  std::vector<hid::AccessProblem> inputProblems_;    // the shown products' keys
  void CheckInputAccess();
  void ShowAccessNotice();
  std::vector<Item> items_;
  std::unique_ptr<DeviceManager> manager_;
  std::unique_ptr<hid::Discovery> discovery_;
  std::optional<sdk::ServerOptions> sdkOptions_;
  std::unique_ptr<sdk::ServerRunner> sdk_;
  bool windowHidden_ = false;
  bool focused_ = false;
  // The window counts as focused only while it is shown (an offscreen or hidden window may still be
  // reported active).
  bool EffectiveFocus() const { return focused_ && !windowHidden_; }
  void ApplyWindowState();
  bool released_ = false;
};

}  // namespace tavlin::devices
