#pragma once

// One product in the device list: its drawn picture and name, checked while its page is shown. It owns
// the product's timers, which run the device's schedule on the UI thread.

#include <QPushButton>
#include <functional>

#include "devices/device_class_table.h"
#include "devices/ui/qt_timer_host.h"

namespace tavlin::devices {

class CDeviceOptionUI : public QPushButton {
  Q_OBJECT
 public:
  CDeviceOptionUI(DeviceFamily family, const QString& name, QWidget* parent = nullptr);

  DeviceFamily Family() const { return family_; }
  QtTimerHost& Timers() { return timers_; }
  // The item follows synchronised lighting: its picture carries the link badge.
  void SetSynchronised(bool synchronised);
  bool IsSynchronised() const { return synchronised_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DeviceFamily family_;
  bool synchronised_ = false;
  QtTimerHost timers_;
};

}  // namespace tavlin::devices
