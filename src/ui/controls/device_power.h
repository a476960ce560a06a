#pragma once
// A product's power display: battery level, charge state, wireless link and, on a mouse pad's
// display, the kind of phone on its charging surface. Built with its named parts:
// "device_power_Layout", "device_wuxian_logo", "device_power_status", "device_Power_progress",
// "device_power_value", "device_phone_type".

#include <QWidget>
#include <cstddef>
#include <cstdint>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

class CMpDevicePowerUI : public QWidget, public CustomControl {
  Q_OBJECT

 public:
  explicit CMpDevicePowerUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  bool SetAttribute(const QString& name, const QString& value) override;

  // The product this display serves (device type and the role key).
  void SetDeviceKind(int deviceType, int key);
  int DeviceType() const { return deviceType_; }
  int DeviceKey() const { return deviceKey_; }

  // Shows or hides the whole power area.
  void ShowPowerArea(bool show);

  // Shows a power status record; at most 64 bytes are read, a shorter record counts as padded
  // with zeros. Nothing changes unless every named part is present.
  void ShowStatus(const std::uint8_t* record, std::size_t length);

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;

 private:
  void BuildParts();

  int deviceType_ = 0;
  int deviceKey_ = 0;
};

}  // namespace tavlin::ui
