// The macro editor (keyboard and mouse pages) and the mouse's shooting-assist panel: what they change
// reaches the key page, the key buttons, the profile and the device.
#include <QLoggingCategory>
#include <algorithm>

#include "devices/device_class_table.h"
#include "devices/key_product_driver.h"
#include "devices/profile_switch.h"
#include "devices/ui/device_page_ui.h"
#include "files/storage.h"
#include "hid/device_status.h"
#include "macros/macro_assignments.h"
#include "products/mouse/mouse_driver.h"
#include "ui/controls.h"

Q_LOGGING_CATEGORY(lcMacroPage, "tavlin.macropage", QtWarningMsg)

namespace tavlin::devices {

void CTessaroUSBDevicePage::SetUpMacroPage() {
  macro_ = ui::FindControlAs<macros::CMacroControlUI>(content_, QStringLiteral("MacroControlItem"));
  if (!macro_ || !KeyProduct()) return;
  macro_->SetHandlers({
      [this](const QString& name) { MacroAdded(name); },
      [this](int index, const QString& name) { MacroRenamed(index, name); },
      [this](int index) { MacroRemoved(index); },
      [this](int index) { return KeyProduct() && macros::UsesMacro(KeyProduct()->keyList(), index); },
      [this](int index) { ForgetMacro(index); },
      [this](const std::string& macroId) { MacroSaved(macroId); },
  });
  macro_->SetProductFolder(profiles::ProductFolder(kDeviceClassTable.at(classRow_).folderName));
}

void CTessaroUSBDevicePage::MacroAdded(const QString& name) {
  macroNames_.push_back(name);
  if (keySet_) keySet_->AppendMacroName(name);
}

void CTessaroUSBDevicePage::MacroRenamed(int index, const QString& name) {
  if (index < 0 || static_cast<std::size_t>(index) >= macroNames_.size()) return;
  macroNames_[static_cast<std::size_t>(index)] = name;
  if (keySet_) keySet_->SetMacroName(index, name);
  LabelKeys();
}

void CTessaroUSBDevicePage::MacroRemoved(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= macroNames_.size()) return;
  macroNames_.erase(macroNames_.begin() + index);
  if (keySet_) keySet_->RemoveMacroName(index);
}

// Keys that ran the deleted macro get their defaults back and keys of later macros follow them down;
// the device gets the new table at once, or a key would run whatever took the macro's place.
void CTessaroUSBDevicePage::ForgetMacro(int index) {
  KeyProductDriver* product = KeyProduct();
  if (!product) return;
  std::vector<profiles::KeyListEntry> keys = product->keyList();
  if (!macros::ForgetMacro(keys, index)) return;
  for (std::size_t key = 0; key < keys.size(); ++key)
    if (!(keys[key] == product->keyList()[key]))
      product->SetKeyAssignment(key, keys[key].type, keys[key].code, keys[key].param);
  LabelKeys();
  if (selectedKey_) SelectKey(*selectedKey_);
  WriteKeysToDevice();
}

// A saved macro that a key runs is uploaded with the others the keys run, and the key table follows.
void CTessaroUSBDevicePage::MacroSaved(const std::string& macroId) {
  if (!KeyProduct()) return;
  const std::vector<std::string> used = driver_.CollectUsedMacros();
  if (std::find(used.begin(), used.end(), macroId) == used.end()) return;
  WriteKeysToDevice();
}

void CTessaroUSBDevicePage::LabelKeys() {
  if (const KeyProductDriver* product = KeyProduct())
    for (std::size_t key = 0; key < product->keyList().size(); ++key) LabelKey(key, product->keyList()[key]);
}

void CTessaroUSBDevicePage::SetUpShootPage() {
  shoot_ = ui::FindControlAs<macros::CShootControlUI>(content_, QStringLiteral("ShootControlItem"));
  auto* mouse = dynamic_cast<MouseDriver*>(&driver_);
  if (!shoot_ || !mouse) return;
  shoot_->SetHandlers({[mouse] {
    const int status = mouse->UploadShootData();
    if (status != kStatusSuccess)
      qCWarning(lcMacroPage) << "the shooting-assist sequences were not sent:" << status;
    return status == kStatusSuccess;
  }});
  shoot_->SetDataFolder(profiles::ProductFolder(kDeviceClassTable.at(classRow_).folderName));
  shoot_->SetTemplateFolder(profiles::DefaultDataFolder());
  shoot_->InitPage();
  shoot_->SelectGun(0);
  shoot_->SelectBullet(0);
}

}  // namespace tavlin::devices
