#include "devices/ui/device_page_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "devices/device_class_table.h"
#include "devices/ui/pad_picture.h"
#include "lighting/light_effect_list.h"
#include "profiles/storage.h"

namespace tavlin::devices {
namespace {
constexpr std::array<const char*, kDeviceClassCount> kProductNames = {"Gaming mouse", "Gaming keyboard",
                                                                      "Lit mouse pad", "Gaming headset"};
// The light page's slider maxima: brightness and speed both run 0-4 on these products.
constexpr int kMaxBrightness = 4;
constexpr int kMaxSpeed = 4;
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
  column->addWidget(BuildProfileStrip());
  functions_ = new QStackedWidget(this);
  functions_->setObjectName(QStringLiteral("device_function_switch"));
  if (classRow == kMousePadClass)
    functions_->addWidget(BuildLightPanel());
  else if (classRow != kHeadsetClass)
    functions_->addWidget(BuildLightControl(this));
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

profiles::ui::CDeviceProfileUI* CTessaroUSBDevicePage::BuildProfileStrip() {
  const DeviceClassRow& row = kDeviceClassTable.at(classRow_);
  const std::string_view folderName = row.folderName;
  strip_ = new profiles::ui::CDeviceProfileUI(this);
  strip_->SetDevice(this);
  strip_->SetDeviceType(row.deviceType);
  strip_->SetPaths(profiles::ProductFolder(folderName), profiles::TemplatePath(folderName));
  strip_->Initialise();
  return strip_;
}

QWidget* CTessaroUSBDevicePage::BuildLightPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("device_light_function"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  // The strip's tab above names the panel.
  // The picture beside the light page, so the page fits the window's height.
  auto* row = new QHBoxLayout;
  row->setSpacing(20);
  row->addWidget(new PadPicture(panel), 2);
  row->addWidget(BuildLightControl(panel), 3);
  column->addLayout(row, 1);
  return panel;
}

lighting::CLightControlUI* CTessaroUSBDevicePage::BuildLightControl(QWidget* parent) {
  light_ = new lighting::CLightControlUI(parent);
  light_->setObjectName(QStringLiteral("LightControlItem"));
  light_->SetDevice(this);
  const DeviceClassRow& row = kDeviceClassTable.at(classRow_);
  light_->SetLightStyle(row.deviceType);
  const auto effects =
      lighting::LoadLightEffects(profiles::DefaultDataFolder() / "default_light.json", row.pageVariant);
  light_->FillEffects(effects.value_or(lighting::LightEffectList{}), kMaxBrightness, kMaxSpeed);
  return light_;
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

void CTessaroUSBDevicePage::ShowLightSettings(const profiles::LightInfoRecord& settings) {
  if (!light_) return;
  const auto words = UsbDeviceDriver::PackLightWords(settings);
  light_->Show(words[0], words[1], words[2]);
}

lighting::LightWords CTessaroUSBDevicePage::LightSettings() const {
  return UsbDeviceDriver::PackLightWords(driver_.LightSettings());
}

void CTessaroUSBDevicePage::SetLightSettings(uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3) {
  driver_.SetLightSettings(word0, word1, word2, word3);
}

int CTessaroUSBDevicePage::WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) {
  return driver_.WriteSettings(page, value, flag, screenWidth, screenHeight);
}

std::vector<int> CTessaroUSBDevicePage::CollectUsedMacros() {
  usedMacros_ = driver_.CollectUsedMacros();
  std::vector<int> indices(usedMacros_.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
  return indices;
}

int CTessaroUSBDevicePage::UploadMacros(const std::vector<int>& macros) {
  std::vector<std::string> identities;
  for (const int index : macros)
    if (index >= 0 && static_cast<size_t>(index) < usedMacros_.size())
      identities.push_back(usedMacros_[static_cast<size_t>(index)]);
  return driver_.UploadMacros(identities);
}

// Only the light sub-page exists so far; the other tabs show the placeholder panel.
void CTessaroUSBDevicePage::ShowSubPage(int tab) {
  ShowFunctionPanel(tab == 1 ? 0 : functions_->count() - 1);
}

void CTessaroUSBDevicePage::ShowProfileName(const std::string& name) {
  profileName_->setText(QString::fromStdString(name));
}

}  // namespace tavlin::devices
