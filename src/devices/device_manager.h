#pragma once

// Turns discovered HID interfaces into device drivers and keeps the device list in step with what is
// attached: one driver per product family, the command and event interfaces of a product over its cable
// and through its receiver folded into it, its command channels opened and closed, the move between cable
// and receiver when either comes or goes, and which list item is visible and selected.
//
// Runs on the UI thread: discovery's arrival and removal handlers, the presence messages of the schedules
// and the user's selection all call in there.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/device_class_table.h"
#include "devices/device_driver.h"
#include "devices/device_list_host.h"
#include "devices/device_schedule.h"
#include "devices/driver_factory.h"
#include "devices/light_synchroniser.h"
#include "hid/hid_backend.h"
#include "hid/runtime_table.h"

namespace tavlin::devices {

struct DeviceManagerOptions {
  DriverFactory makeDriver = MakeDriver;
  // The current profile identity of a product folder ("mouse", ...); empty when not given.
  std::function<std::string(std::string_view folderName)> currentProfile;
  // The synchronised lighting's own clock thread; tests step it themselves instead.
  bool runLightSynchroniser = true;
  // A product was listed or left the list, or moved between its cable and its receiver (UI thread).
  std::function<void()> listChanged;
};

class DeviceManager {
 public:
  DeviceManager(hid::HidBackend& backend, hid::RuntimeTable& table, DeviceListHost& host, PostFunction post,
                DeviceManagerOptions options = {});
  ~DeviceManager();
  DeviceManager(const DeviceManager&) = delete;
  DeviceManager& operator=(const DeviceManager&) = delete;

  // Creates the mouse and keyboard drivers and pages so they always exist (hidden until attached).
  void Start();

  void OnDeviceArrived(size_t slot);
  void OnDeviceRemoved(size_t slot);
  // The presence message of a schedule: the product of `classRow` answers through its receiver or not.
  void OnPresence(size_t classRow, bool online);

  // A new driver, page and list item for the product family of `knownRow` (a runtime row); false when
  // the family is unknown or the page cannot be built.
  bool CreateDevicePage(const hid::DeviceIdentity& knownRow, uint16_t variantKey);
  void ShowListItem(size_t position, bool visible, bool select);
  void HideListItem(size_t position);
  // The user activated the item.
  void SelectListItem(size_t position) { ShowListItem(position, true, true); }

  // Who hears of list changes (DeviceManagerOptions::listChanged) when it comes after the manager.
  void SetListChangedHandler(std::function<void()> handler) { options_.listChanged = std::move(handler); }

  // Every started product's light tick runs again if it rests (the window gained focus, say).
  void WakeLightTicks();

  // The driver of the selected, visible item; null when none.
  UsbDeviceDriver* SelectedDevice();
  std::optional<size_t> SelectedPosition() const;

  // The lighting-control flag for every keyboard, mouse and mouse pad; a keyboard is handed its lights
  // when it is set.
  void SetLightControl(bool on);
  // "deng_same_mode": every connected product takes the equivalent of the selected product's light
  // effect (stored, saved and sent) and follows the synchronisation. The positions that now follow;
  // empty when nothing is selected or its mode has no synchronised equivalent (nothing changes then).
  std::vector<size_t> AdoptSameMode(int screenWidth, int screenHeight);
  LightSynchroniser& Synchroniser() { return synchroniser_; }

  // After the system woke from sleep: every connected product starts again and gets the active profile
  // back, in case it lost power while the system slept.
  void OnSystemResumed();
  // At shutdown: every product disconnected and its page, item and driver released.
  void ReleaseDevices();

  // The list, for the UI and tests.
  size_t ItemCount() const { return items_.size(); }
  UsbDeviceDriver& Driver(size_t position) { return *items_.at(position).driver; }
  bool ItemVisible(size_t position) const { return items_.at(position).visible; }
  DeviceSchedule& Schedule(size_t position) { return *items_.at(position).schedule; }
  // The list position of the family's driver.
  std::optional<size_t> PositionOf(DeviceFamily family) const;
  std::optional<size_t> PositionOfClass(size_t classRow) const;

 private:
  struct Item {
    DriverPtr driver;
    std::unique_ptr<DeviceSchedule> schedule;
    size_t classRow = 0;
    DeviceFamily family = DeviceFamily::Keyboard;
    bool visible = false;
  };

  hid::DeviceIdentity ProductRowOf(size_t slot) const;
  std::optional<size_t> FindKnownRow(const hid::DeviceIdentity& row) const;
  std::optional<size_t> FindItemByIdentity(const hid::DeviceIdentity& identity) const;
  std::optional<size_t> PositionOfDriver(const UsbDeviceDriver* driver) const;
  ScheduleHooks MakeHooks(const UsbDeviceDriver* driver, size_t classRow);
  std::optional<size_t> FindEventOwner(const hid::DeviceIdentity& row) const;
  bool PartnerPointsBack(size_t slot) const;
  void AttachCommandRow(size_t slot, const hid::DeviceIdentity& row);
  void SwitchLink(size_t slot);
  size_t VisibleCount() const;
  // "No_device_Link" and the synchronised-lighting offer follow how many items are visible.
  void ShowListSummary();

  hid::HidBackend& backend_;
  hid::RuntimeTable& table_;
  DeviceListHost& host_;
  PostFunction post_;
  DeviceManagerOptions options_;
  std::vector<Item> items_;
  std::optional<size_t> selected_;
  LightSynchroniser synchroniser_;
  // Tasks posted to the UI thread reach the manager only while it lives.
  std::shared_ptr<DeviceManager*> self_;
};

}  // namespace tavlin::devices
