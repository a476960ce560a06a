#include "devices/ui/device_page_ui.h"

#include <QLabel>
#include <QVBoxLayout>

#include "devices/device_class_table.h"
#include "devices/ui/pad_picture.h"

namespace tavlin::devices {
namespace {
constexpr std::array<const char*, kDeviceClassCount> kProductNames = {"Gaming mouse", "Gaming keyboard",
                                                                      "Lit mouse pad", "Gaming headset"};
constexpr std::array<const char*, kDeviceClassCount> kPageNames = {"mousedevice", "keyboarddevice",
                                                                   "mousepaddevice", "vi6533device"};
}  // namespace

QString ProductName(size_t classRow) {
  return classRow < kProductNames.size() ? QString::fromLatin1(kProductNames[classRow]) : QString();
}

CTessaroUSBDevicePage::CTessaroUSBDevicePage(size_t classRow, UsbDeviceDriver& driver,
                                             ui::CMpDevicePowerUI* power, QWidget* parent)
    : QWidget(parent), classRow_(classRow), driver_(driver), power_(power) {
  setObjectName(QString::fromLatin1(kPageNames.at(classRow)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(28, 8, 28, 24);
  column->setSpacing(16);
  column->addWidget(BuildHeader());
  functions_ = new QStackedWidget(this);
  functions_->setObjectName(QStringLiteral("device_function_switch"));
  if (kDevicePageTable.at(classRow).lightCount > 0 && classRow == kMousePadClass)
    functions_->addWidget(BuildLightPanel());
  functions_->addWidget(BuildComingPanel());
  column->addWidget(functions_, 1);
  BindKeyButtons();
  driver_.SetPageSink(this);
}

QWidget* CTessaroUSBDevicePage::BuildHeader() {
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("device_page_header"));
  auto* row = new QVBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto* title = new QLabel(ProductName(classRow_).toUpper(), header);
  title->setObjectName(QStringLiteral("device_page_title"));
  title->setStyleSheet(
      QStringLiteral("font-size: 20px; font-weight: 600; letter-spacing: 2px; color: #e6ebf0;"));
  profileName_ = new QLabel(header);
  profileName_->setObjectName(QStringLiteral("device_page_profile"));
  profileName_->setStyleSheet(QStringLiteral("color: #7d8794;"));
  row->addWidget(title);
  row->addWidget(profileName_);
  return header;
}

QWidget* CTessaroUSBDevicePage::BuildLightPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("device_light_function"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QStringLiteral("LIGHTING"), panel);
  caption->setStyleSheet(QStringLiteral("color: #2fd6a0; font-weight: 600; letter-spacing: 2px;"));
  column->addWidget(caption);
  column->addWidget(new PadPicture(panel), 1);
  return panel;
}

QWidget* CTessaroUSBDevicePage::BuildComingPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("device_placeholder_panel"));
  auto* column = new QVBoxLayout(panel);
  column->addStretch(1);
  auto* text = new QLabel(QStringLiteral("The settings of this product are connected and ready."), panel);
  text->setAlignment(Qt::AlignCenter);
  text->setStyleSheet(QStringLiteral("color: #7d8794; font-size: 14px;"));
  column->addWidget(text);
  column->addStretch(2);
  return panel;
}

size_t CTessaroUSBDevicePage::BindKeyButtons() {
  keyButtons_.clear();
  for (size_t i = 0;; ++i) {
    auto* button = findChild<ui::CDeviceKeyButtonUI*>(QStringLiteral("light_%1").arg(i));
    if (!button) break;
    keyButtons_.push_back(button);
  }
  return keyButtons_.size();
}

bool CTessaroUSBDevicePage::ShowFunctionPanel(int index) {
  if (index < 0 || index >= functions_->count()) return false;
  functions_->setCurrentIndex(index);
  return true;
}

int CTessaroUSBDevicePage::FunctionPanel() const { return functions_->currentIndex(); }

void CTessaroUSBDevicePage::RepaintLights() {
  const auto& entries = driver_.lightState().entries;
  for (size_t i = 0; i < keyButtons_.size(); ++i) {
    const lighting::LightEntry entry = entries.Get(i);
    keyButtons_[i]->SetKeyLight(qRgb(entry.red, entry.green, entry.blue), entry.brightness,
                                entry.brightness > 0);
    keyButtons_[i]->update();
  }
}

void CTessaroUSBDevicePage::ShowPower(const PowerStatus& status) {
  if (power_) power_->ShowStatus(status.data(), status.size());
}

void CTessaroUSBDevicePage::ShowProfileName(const std::string& name) {
  profileName_->setText(QString::fromStdString(name));
}

}  // namespace tavlin::devices
