// What the program tells the user about the products outside its window: a wireless product's battery
// running low, very low and charged (BatteryWatch decides, once per discharge), and, when wanted, a
// product switching profile for the program in front; each kind only while the user wants it
// (notice_choices.h). The tray's tooltip shows each wireless product's battery.
#pragma once

#include <QString>
#include <functional>
#include <map>

#include "devices/battery_watch.h"
#include "devices/device_page_sink.h"
#include "ui/desktop_notices.h"

namespace tavlin::devices {
class CTessaroUSBDevicePage;
class DeviceListUi;
}  // namespace tavlin::devices

namespace tavlin::app {

class ProductNotices {
 public:
  // `settingsFile`: where the choices are kept (empty: the user's settings file); `tooltip` sets the
  // tray's tooltip.
  ProductNotices(devices::DeviceListUi& devices, ui::DesktopNotices& notices, std::function<void(QString)> tooltip,
                 QString settingsFile = QString());

  // A page with a power display: its battery is read while the window is hidden too, and heard here.
  void Watch(devices::CTessaroUSBDevicePage& page);
  // The product of `page` switched to the profile `profileName` for the program in front.
  void ProgramSwitched(devices::CTessaroUSBDevicePage& page, const QString& profileName);

  // "Corvanta", then a line per wireless product whose battery was read.
  QString ToolTip() const;

 private:
  void PowerRead(size_t classRow, const devices::PowerStatus& status);

  devices::DeviceListUi& devices_;
  ui::DesktopNotices& notices_;
  std::function<void(QString)> tooltip_;
  QString settingsFile_;
  std::map<size_t, devices::BatteryWatch> batteries_;  // by class row
};

}  // namespace tavlin::app
