/*
 * Builds a power display from a row of named child widgets: a wireless mark, a battery made of a
 * level bar under a picture, a value label and a phone mark. Later calls find these parts again by
 * object name with findChild, so the names set here and the names looked up must match. ShowStatus
 * turns a raw status record into a view through DerivePowerView and applies it to the parts. Parts
 * whose view field is empty are left as they were.
 */
#include "ui/controls/device_power.h"

#include <QHBoxLayout>
#include <QLabel>
#include <span>

#include "ui/controls/battery_level_bar.h"
#include "ui/controls/power_glyphs.h"
#include "ui/controls/power_rules.h"
#include "ui/controls/power_tables.h"
#include "ui/controls/skin_image_view.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

// Fixed pixel sizes for the battery, the wireless mark and the phone mark.
constexpr QSize kBatterySize{34, 18};
constexpr QSize kMarkSize{18, 18};
constexpr QSize kPhoneSize{14, 20};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// The battery: its picture on top of the level bar, which sits inside the drawn outline.
QWidget* BuildBattery(QWidget* parent) {
  auto* battery = new QWidget(parent);
  battery->setFixedSize(kBatterySize);
  auto* progress = new BatteryLevelBar(battery);
  progress->setObjectName(QStringLiteral("device_Power_progress"));
  // The bar fills only the interior of the drawn outline, so the picture created next frames it.
  progress->setGeometry(BatteryInterior(QRectF(QPointF(0, 0), kBatterySize)).toRect());
  // Created after the bar, so as a later sibling it paints on top of it.
  auto* status = new SkinImageView(battery, PaintPowerGlyph);
  status->setObjectName(QStringLiteral("device_power_status"));
  status->setGeometry(QRect(QPoint(0, 0), kBatterySize));
  status->SetImage(QString::fromLatin1(power::kChargeImages[0].image));
  return battery;
}

}  // namespace

CMpDevicePowerUI::CMpDevicePowerUI(QWidget* parent) : QWidget(parent) { BuildParts(); }

void CMpDevicePowerUI::BuildParts() {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("device_power_Layout"));
  outer->addWidget(area);

  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(6, 2, 6, 2);
  row->setSpacing(6);

  auto* logo = new SkinImageView(area, PaintPowerGlyph);
  logo->setObjectName(QStringLiteral("device_wuxian_logo"));
  logo->setFixedSize(kMarkSize);
  logo->SetImage(QString::fromLatin1(power::kWirelessLogoImage));
  // The wireless mark and the phone mark start hidden until a status or device kind shows them.
  logo->hide();
  row->addWidget(logo);

  row->addWidget(BuildBattery(area));

  auto* value = new QLabel(area);
  value->setObjectName(QStringLiteral("device_power_value"));
  value->setStyleSheet(
      QStringLiteral("color: %1; font-size: 12px;").arg(QColor::fromRgba(palette::kText).name()));
  row->addWidget(value);

  auto* phone = new SkinImageView(area, PaintPowerGlyph);
  phone->setObjectName(QStringLiteral("device_phone_type"));
  phone->setFixedSize(kPhoneSize);
  phone->hide();
  row->addWidget(phone);
  // The stretch keeps the parts packed to the left when the control is wider than they need.
  row->addStretch(1);
}

QString CMpDevicePowerUI::GetClass() const { return QStringLiteral("MpDevicePower"); }

// This control has no attributes of its own, so every one goes to the toolkit's base handling.
bool CMpDevicePowerUI::SetAttribute(const QString&, const QString&) { return false; }

bool CMpDevicePowerUI::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QWidget::event(event);
}

void CMpDevicePowerUI::SetDeviceKind(int deviceType, int key) {
  deviceType_ = deviceType;
  deviceKey_ = key;
  // Only a charging pad has a phone to show.
  if (auto* phone = findChild<QWidget*>(QStringLiteral("device_phone_type"))) {
    // Any device type other than kMousePadType hides the phone mark.
    phone->setVisible(deviceType == power::kMousePadType);
  }
}

void CMpDevicePowerUI::ShowPowerArea(bool show) {
  if (auto* area = findChild<QWidget*>(QStringLiteral("device_power_Layout"))) {
    area->setVisible(show);
  }
}

void CMpDevicePowerUI::ShowStatus(const std::uint8_t* record, std::size_t length) {
  auto* area = findChild<QWidget*>(QStringLiteral("device_power_Layout"));
  auto* value = findChild<QLabel*>(QStringLiteral("device_power_value"));
  auto* logo = findChild<QWidget*>(QStringLiteral("device_wuxian_logo"));
  // Looked up as a QProgressBar, so BatteryLevelBar must be one; otherwise this lookup fails and
  // no status is ever shown.
  auto* progress = findChild<QProgressBar*>(QStringLiteral("device_Power_progress"));
  auto* status = findChild<SkinImageView*>(QStringLiteral("device_power_status"));
  auto* phone = findChild<SkinImageView*>(QStringLiteral("device_phone_type"));
  if (!area || !value || !logo || !progress || !status || !phone) return;

  // A null record becomes an empty span rather than being read.
  const std::span<const std::uint8_t> bytes =
      record ? std::span<const std::uint8_t>(record, length) : std::span<const std::uint8_t>();
  const PowerView view = DerivePowerView(bytes, deviceType_);

  // The level and the text are set on every call; the fields below change their parts only when
  // the view carries them.
  progress->setValue(view.progressValue);
  value->setText(FromStd(view.valueText));
  if (view.wirelessLogoVisible) logo->setVisible(*view.wirelessLogoVisible);
  if (view.progressVisible) progress->setVisible(*view.progressVisible);
  if (view.statusImage) status->SetImage(FromStd(*view.statusImage));
  if (view.phone) {
    phone->setToolTip(FromStd(view.phone->tooltip));
    phone->SetImage(FromStd(view.phone->image));
  }
}

}  // namespace tavlin::ui
