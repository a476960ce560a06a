/*
 * Builds a product's page lazily and keeps it in step with the product's driver. The constructor
 * only makes an empty box and registers the page as the driver's sink. EnsureBuilt loads the
 * layout, finds its controls by name, sets up each panel the driver's type calls for and binds the
 * picture's key and light buttons. Until then Unbuilt drops the driver's reports and remembers
 * that it did, so EnsureBuilt can have the driver report again. User changes from the light page,
 * key page and profile strip are forwarded to the driver, and RepaintLights copies the driver's
 * light state onto the buttons.
 */
#include "devices/ui/device_page_ui.h"

#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "devices/device_class_table.h"
#include "devices/profile_switch.h"
#include "devices/ui/function_panels.h"
#include "devices/ui/key_short_label.h"
#include "files/storage.h"
#include "hid/device_status.h"
#include "lighting/light_effect_list.h"
#include "macros/key_label.h"
#include "macros/macro_list.h"
#include "macros/ui/key_set_control.h"
#include "products/headset/ui/headset_picture.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/ui/keyboard_picture.h"
#include "products/mouse/mouse_driver.h"
#include "products/mouse/ui/mouse_picture.h"
#include "products/pad/ui/pad_picture.h"
#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/controls/select_panel.h"
#include "ui/layout_loader.h"
#include "ui/text_table.h"

// Messages below warning level are off unless the logging rules enable them.
Q_LOGGING_CATEGORY(lcDevicePage, "tavlin.devicepage", QtWarningMsg)

namespace tavlin::devices {
namespace {
// The light page's slider maxima: brightness and speed both run 0-4 on these products.
constexpr int kMaxBrightness = 4;
constexpr int kMaxSpeed = 4;
// The strip's tab of the light panel, the panel a page opens on.
constexpr int kLightingTab = 1;

// Uses the view's explicit length, because a string_view need not end in a terminator.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
// A key button's own name: its tooltip key in the current language, or the tooltip its layout gave
// it, kept before the tooltip also tells the key's function.
QString KeyName(ui::CDeviceKeyButtonUI* button) {
  // With a tip key, the name is translated on each call, so it follows a language change.
  if (const QVariant tipKey = button->property(ui::kTipKeyProperty); tipKey.isValid())
    return ui::Texts().Translate(tipKey.toString());
  static constexpr char kKeyName[] = "keyName";
  QVariant name = button->property(kKeyName);
  // The first call stores the layout's tooltip under "keyName", because LabelKey later overwrites
  // the tooltip with "name: function". Without the stored copy, each relabel would start from the
  // last label and keep lengthening it.
  if (!name.isValid()) {
    name = button->toolTip();
    button->setProperty(kKeyName, name);
  }
  return name.toString();
}
}  // namespace

// An out-of-range row gives an empty key here, while the constructor's at() would throw.
QString ProductNameKey(size_t classRow) {
  if (classRow >= catalogue::kProducts.size()) return {};
  return Latin1(catalogue::kProducts[classRow].nameText);
}

CTessaroUSBDevicePage::CTessaroUSBDevicePage(size_t classRow, UsbDeviceDriver& driver,
                                             ui::CMpDevicePowerUI* power, QWidget* parent)
    : QWidget(parent), classRow_(classRow), driver_(driver), power_(power) {
  setObjectName(Latin1(catalogue::kProducts.at(classRow).page.name));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  // From here on the driver may report before the page is built; Unbuilt drops those reports.
  driver_.SetPageSink(this);
}

void CTessaroUSBDevicePage::EnsureBuilt() {
  // built_ is set first, so a missing layout is not tried again and reports that arrive during
  // setup reach the new controls.
  if (built_) return;
  built_ = true;
  // Each SetUp finds its own control and returns quietly when the layout lacks it or the driver is
  // of another type.
  if (LoadLayout()) {
    layout()->addWidget(content_);
    SetUpProfileStrip();
    SetUpLightControl();
    SetUpKeySetPage();
    SetUpMouseSettings();
    SetUpKeyboardSettings();
    SetUpHeadsetPages();
    SetUpMacroPage();
    SetUpShootPage();
  } else {
    ShowLayoutMissing();
  }
  // Runs even without a layout: content_ is null then, so both button lists end up empty and later
  // indexing finds nothing.
  BindKeyButtons();
  // Passes on the offer that SetSameModeOffered stored before the page existed.
  if (light_) light_->SetSameModeOffered(sameModeOffered_);
  // Reports dropped before the build are shown now: the profile name is read directly, and
  // ShowDeviceState has the driver call the Show methods again.
  if (toldBeforeBuilt_) {
    ShowProfileName(driver_.GetProfileName());
    driver_.ShowDeviceState();
  }
  // Styled before it is shown: unstyled, a page asks more room than it needs, and the window, grown to
  // give it, would not shrink back to its own size.
  ensurePolished();
  emit built();
}

// Records that a report was dropped, which is what makes EnsureBuilt ask for the state again.
bool CTessaroUSBDevicePage::Unbuilt() {
  if (!built_) toldBeforeBuilt_ = true;
  return !built_;
}

void CTessaroUSBDevicePage::SetSameModeOffered(bool offered) {
  sameModeOffered_ = offered;
  if (light_) light_->SetSameModeOffered(offered);
}

CTessaroUSBDevicePage::~CTessaroUSBDevicePage() = default;

// Called from LoadLayout, so the registration is repeated each time a page is built.
void CTessaroUSBDevicePage::RegisterClasses() {
  lighting::RegisterLightPageControls();
  profiles::ui::CDeviceProfileUI::RegisterClass();
  macros::RegisterKeySetPage();
  macros::RegisterMacroPage();
  macros::RegisterShootPage();
  headset::CVoice6533ControlUI::RegisterClass();
  headset::CMagicControlUI::RegisterClass();
  ui::RegisterControlClass(QStringLiteral("HeadsetPicture"),
                           [](QWidget* parent) { return new headset::HeadsetPicture(parent); });
  ui::RegisterControlClass(QStringLiteral("PadPicture"),
                           [](QWidget* parent) { return new PadPicture(parent); });
  ui::RegisterControlClass(QStringLiteral("MousePicture"),
                           [](QWidget* parent) { return new MousePicture(parent); });
  ui::RegisterControlClass(QStringLiteral("KeyboardPicture"),
                           [](QWidget* parent) { return new KeyboardPicture(parent); });
}

bool CTessaroUSBDevicePage::LoadLayout() {
  RegisterClasses();
  // The layout's name comes from the page table row, decoded as UTF-8.
  const std::string_view name = kDevicePageTable.at(classRow_).pageSkin;
  const QString layout = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  content_ = ui::BuildLayout(layout, this);
  if (!content_) {
    qCWarning(lcDevicePage) << "page layout" << layout << "is missing or cannot be read";
    return false;
  }
  // Any of these lookups may be null; every later use checks for that.
  functions_ = ui::FindControlAs<QStackedWidget>(content_, QStringLiteral("device_function_switch"));
  keyFunctions_ = ui::FindControlAs<QStackedWidget>(content_, QStringLiteral("device_key_function_switch"));
  profileName_ = ui::FindControlAs<QLabel>(content_, QStringLiteral("device_page_profile"));
  ui::SetText(ui::FindControl(content_, QStringLiteral("device_page_title")),
              Latin1(catalogue::kProducts.at(classRow_).titleText), true);
  return true;
}

// The page stays usable by the list and the driver; it only tells the user what is wrong.
void CTessaroUSBDevicePage::ShowLayoutMissing() {
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("device_page_unavailable"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  ui::SetText(text, QStringLiteral("device_page_unavailable_text"), true);
  layout()->addWidget(text);
}

// The strip gets this page as its device, so its profile switches, renames and tab changes come
// back to SwitchToProfile, ProfileRenamed and ShowSubPage.
void CTessaroUSBDevicePage::SetUpProfileStrip() {
  strip_ = ui::FindControlAs<profiles::ui::CDeviceProfileUI>(content_, QStringLiteral("DeviceProfileItem"));
  if (!strip_) return;
  const DeviceClassRow& row = kDeviceClassTable.at(classRow_);
  const std::string_view folderName = row.folderName;
  strip_->SetDevice(this);
  strip_->SetDeviceType(row.deviceType);
  strip_->SetPaths(profiles::ProductFolder(folderName), profiles::TemplatePath(folderName));
  strip_->Initialise();
  strip_->SelectTab(kLightingTab);
}

void CTessaroUSBDevicePage::SetUpLightControl() {
  light_ = ui::FindControlAs<lighting::CLightControlUI>(content_, QStringLiteral("LightControlItem"));
  if (!light_) return;
  light_->SetDevice(this);
  const DeviceClassRow& row = kDeviceClassTable.at(classRow_);
  light_->SetLightStyle(row.deviceType);
  // The shipped effect list does not change while the program runs: it is read once.
  builtInEffects_ = lighting::LoadLightEffects(lighting::DefaultLightFile(), row.pageVariant)
                        .value_or(lighting::LightEffectList{});
  // The list is filled again on every RefreshPage, because a profile load can bring other recorded
  // effects.
  FillLightEffects();
}

void CTessaroUSBDevicePage::FillLightEffects() {
  if (!light_) return;
  // The light record keeps the mode in a byte: effects past mode 255 cannot be chosen.
  constexpr std::size_t kModeIndexes = 256;
  // Mode numbers go to the built-in effects first. With 20 built-ins, room is 236 recorded
  // effects; with 256 or more, room is 0.
  const std::size_t room = kModeIndexes - std::min(builtInEffects_.size(), kModeIndexes);
  std::vector<QString> recorded;
  if (const profiles::CBasicProfiledata* profile = driver_.profile()) {
    for (const std::string& name : profile->GetRecordedEffectNames()) {
      // The limit is checked before each push, so with room 0 no recorded effect is listed. The
      // placeholder number counts the entries already listed, so a nameless third entry is
      // numbered 3.
      if (recorded.size() == room) break;
      // A nameless effect is still the user's: it is listed by its place.
      recorded.push_back(name.empty() ? ui::Texts().Translate(QStringLiteral("light_mode_recorded_text")) +
                                            QStringLiteral(" %1").arg(recorded.size() + 1)
                                      : QString::fromStdString(name));
    }
  }
  // The slider maxima go with the effect list, so the sliders are set up for the same effects.
  light_->FillEffects(builtInEffects_, recorded, kMaxBrightness, kMaxSpeed);
}

// The effect list is refilled before the settings are shown, so they are shown against the current
// list.
void CTessaroUSBDevicePage::RefreshPage() {
  if (Unbuilt()) return;
  FillLightEffects();
  ShowLightSettings(driver_.LightSettings());
  RepaintLights();
}

// The device wires what the page hands out (SetHandlers) and feeds it key records and macro names.
void CTessaroUSBDevicePage::SetUpKeySetPage() {
  // The device type is set even when the driver has no keys, but the handlers are wired only for a
  // key product.
  keySet_ = ui::FindControlAs<macros::CKeySetControlUI>(content_, QStringLiteral("KeySetControlItem"));
  if (!keySet_) return;
  keySet_->SetDeviceType(kDeviceClassTable.at(classRow_).deviceType);
  if (!KeyProduct()) return;
  keySet_->SetHandlers(
      {[this](const macros::KeyRecord& record) { ApplyKeyRecord(record); }, [this] { WriteKeysToDevice(); }});
  // The key layout stays hidden until a key is selected.
  keySet_->HideKeyLayout();
}

// Null for drivers without keys; every key path checks this first.
KeyProductDriver* CTessaroUSBDevicePage::KeyProduct() { return dynamic_cast<KeyProductDriver*>(&driver_); }

KeyboardDriver* CTessaroUSBDevicePage::Keyboard() { return dynamic_cast<KeyboardDriver*>(&driver_); }

// Cleared first, so a macro deleted on disk does not stay in the list.
void CTessaroUSBDevicePage::LoadMacroNames() {
  const std::string_view folderName = kDeviceClassTable.at(classRow_).folderName;
  macroNames_.clear();
  for (const std::string& name : macros::MacroList::Load(profiles::ProductFolder(folderName)).Names())
    macroNames_.push_back(QString::fromStdString(name));
}

// Keys outside the driver's list are ignored, and the selection is left as it was.
void CTessaroUSBDevicePage::SelectKey(std::size_t key) {
  KeyProductDriver* product = KeyProduct();
  if (!product || !keySet_ || key >= product->keyList().size()) return;
  selectedKey_ = key;
  // Only the chosen key stays highlighted.
  for (std::size_t i = 0; i < keyButtons_.size(); ++i)
    if (keyButtons_[i]) keyButtons_[i]->SetSelected(i == key);
  // Names are read again, so that macros added or renamed on the macro page appear on the key
  // page.
  LoadMacroNames();
  keySet_->SetMacroNames(macroNames_);
  // A key without a bound button keeps the name label as it was.
  if (key < keyButtons_.size() && keyButtons_[key])
    ui::SetText(content_->findChild<QLabel*>(QStringLiteral("keyset_key_name")), KeyName(keyButtons_[key]));
  const profiles::KeyListEntry& entry = product->keyList()[key];
  keySet_->SetKeyRecords(macros::CurrentRecord(entry), macros::DefaultRecord(entry));
  // Repaints the panel so the new highlight shows.
  if (auto* panel = content_->findChild<ui::CSelectPanelUI*>()) panel->update();
}

// Only the driver's key list and the button's label change here; the device gets the table when
// the key page's write handler calls WriteKeysToDevice.
void CTessaroUSBDevicePage::ApplyKeyRecord(const macros::KeyRecord& record) {
  KeyProductDriver* product = KeyProduct();
  if (!product || !selectedKey_) return;
  const std::size_t key = *selectedKey_;
  // A rejected assignment leaves the label unchanged.
  if (!product->SetKeyAssignment(key, record.type, record.code, record.param)) return;
  LabelKey(key, product->keyList()[key]);
}

// The macros the keys use go first: the key table refers to them by their place in the device's memory.
void CTessaroUSBDevicePage::WriteKeysToDevice() {
  if (!KeyProduct()) return;
  // Sends the macros and the key table together and reports both results.
  const ProfileSwitchResult sent = SendKeysToDevice(driver_);
  if (!sent.complete())
    qCWarning(lcDevicePage) << "the macros or the key table could not be written:" << sent.macros
                            << sent.keys;
  // The profile is saved even when the write was incomplete.
  driver_.SaveProfile();
}

// Called with each new state from the driver; any previous selection no longer applies.
void CTessaroUSBDevicePage::ShowKeys(const std::vector<profiles::KeyListEntry>& keys) {
  LoadMacroNames();
  if (keySet_) keySet_->SetMacroNames(macroNames_);
  for (std::size_t key = 0; key < keys.size(); ++key) LabelKey(key, keys[key]);
  selectedKey_.reset();
  for (auto* button : keyButtons_)
    if (button) button->SetSelected(false);
  ui::SetText(content_->findChild<QLabel*>(QStringLiteral("keyset_key_name")), QString());
  if (keySet_) keySet_->HideKeyLayout();
}

// Key labels are translated when they are made: a new language makes them again.
void CTessaroUSBDevicePage::changeEvent(QEvent* event) {
  // The base class handles the event first, whatever its type.
  QWidget::changeEvent(event);
  if (event->type() != QEvent::LanguageChange) return;
  RetextLightingNotice();
  if (keyboard_) keyboard_->Retext();
  KeyProductDriver* product = KeyProduct();
  if (!product) return;
  for (std::size_t key = 0; key < product->keyList().size(); ++key) LabelKey(key, product->keyList()[key]);
  // The selected key's name label is translated again as well.
  if (selectedKey_ && *selectedKey_ < keyButtons_.size() && keyButtons_[*selectedKey_])
    ui::SetText(content_->findChild<QLabel*>(QStringLiteral("keyset_key_name")),
                KeyName(keyButtons_[*selectedKey_]));
}

// Buttons that are missing or out of range are skipped.
void CTessaroUSBDevicePage::LabelKey(std::size_t key, const profiles::KeyListEntry& entry) {
  if (key >= keyButtons_.size() || !keyButtons_[key]) return;
  ui::CDeviceKeyButtonUI* button = keyButtons_[key];
  const macros::KeyRecord current = macros::CurrentRecord(entry);
  // Only the mouse's class row counts as a mouse for the label.
  const bool mouse = classRow_ == kMouseClass;
  const macros::KeyLabel label = macros::AssignmentLabel(current, mouse, macroNames_.size());
  const QString text = macros::LabelText(label, macroNames_);
  // A null text leaves the button's old label and tooltip in place.
  if (!text.isNull()) {
    button->setText(text);
    button->setProperty("shortText", ShortLabelText(label, macroNames_));  // when the label does not fit
    // A small key on a picture has no room for its label: the tooltip tells it.
    const QString name = KeyName(button);
    // For example, name "F1" and text "Copy" give "F1: Copy"; with no name, the tooltip is just
    // the text.
    button->setToolTip(name.isEmpty() ? text : name + QStringLiteral(": ") + text);
  }
  // The keyset image is shown only while the key's assignment differs from its default.
  button->SetKeysetImageHidden(macros::SameAssignment(current, macros::DefaultRecord(entry)));
}

// Only a mouse driver gets the mouse settings page; its first option starts selected.
void CTessaroUSBDevicePage::SetUpMouseSettings() {
  auto* mouse = dynamic_cast<MouseDriver*>(&driver_);
  if (!mouse) return;
  mouse_ = std::make_unique<MouseSettingsPage>(content_, *mouse);
  ui::SetSelected(ui::FindControl(content_, QStringLiteral("mouse_device_seting_option_0")), true, false);
}

void CTessaroUSBDevicePage::SetUpKeyboardSettings() {
  if (KeyboardDriver* keyboard = Keyboard())
    keyboard_ = std::make_unique<KeyboardSettingsPage>(content_, *keyboard);
}

void CTessaroUSBDevicePage::SetUpHeadsetPages() {
  if (auto* device = dynamic_cast<headset::CTessaroVI6533Device*>(&driver_))
    headset_ = std::make_unique<headset::HeadsetPage>(content_, *device);
}

// The key map is stored before ShowKeys and RepaintLights, so the keys are painted from the new
// map.
void CTessaroUSBDevicePage::ShowKeyboardState(const KeyboardPageState& state) {
  if (Unbuilt()) return;
  if (keyboard_) keyboard_->Show(state);
  keyLights_ = state.keyLightMap;
  keyLightsKnown_ = true;
  ShowKeys(state.keys);
  RepaintLights();
}

// True only when all of these hold: a keyboard page exists, page 0 of the function switch is
// showing, the light control is the current key-function page, and the light mode is custom.
bool CTessaroUSBDevicePage::PaintingKeys() const {
  const bool lightPageShown = functions_ && functions_->currentIndex() == 0 && keyFunctions_ && light_ &&
                              keyFunctions_->currentWidget() == light_;
  return keyboard_ && lightPageShown && driver_.LightSettings().mode == KeyboardDriver::kModeCustom;
}

// Uses the current colour of the light settings; with no key selected nothing is sent.
void CTessaroUSBDevicePage::PaintSelectedKeys() {
  KeyboardDriver* keyboard = Keyboard();
  if (!keyboard) return;
  std::vector<std::size_t> selected;
  for (std::size_t key = 0; key < keyButtons_.size(); ++key)
    if (keyButtons_[key] && keyButtons_[key]->IsSelected()) selected.push_back(key);
  if (selected.empty()) return;
  const profiles::LightInfoRecord light = driver_.LightSettings();
  keyboard->SetKeyColours(selected, light.red, light.green, light.blue);
  RepaintLights();
}

// When painting, a click selects only that key and colours it at once; otherwise the key page
// shows the key.
void CTessaroUSBDevicePage::KeyClicked(std::size_t key) {
  if (!PaintingKeys()) return SelectKey(key);
  for (std::size_t i = 0; i < keyButtons_.size(); ++i)
    if (keyButtons_[i]) keyButtons_[i]->SetSelected(i == key);
  PaintSelectedKeys();
}

void CTessaroUSBDevicePage::ShowMouseState(const MousePageState& state) {
  if (Unbuilt()) return;
  if (mouse_) mouse_->Show(state);
  ShowKeys(state.keys);
}

void CTessaroUSBDevicePage::NotifyPage(const tavlin::ui::Notification& n) {
  if (n.type == QLatin1String("click")) {
    const auto numbered = profiles::SplitNumberedName(n.name.toStdString());
    // Any click on a "key_N" name is consumed here. It counts only when the sender is the button
    // bound at N, and it is never passed to the settings pages.
    if (numbered && numbered->first == "key_") {
      const auto key = static_cast<std::size_t>(numbered->second);
      if (key < keyButtons_.size() && keyButtons_[key] &&
          static_cast<QWidget*>(keyButtons_[key]) == n.sender.data())
        KeyClicked(key);
      return;
    }
  }
  if (n.type == QLatin1String("click_select_end")) {
    // Paints every selected key at once, but only in the keyboard's custom mode.
    if (PaintingKeys()) PaintSelectedKeys();
    return;
  }
  // All other notifications go to each settings page that exists.
  if (mouse_) mouse_->Notify(n);
  if (keyboard_) keyboard_->Notify(n);
  if (headset_) headset_->Notify(n);
}

void CTessaroUSBDevicePage::SetDpiStageColour(int stage, std::uint32_t argb) {
  if (mouse_) mouse_->SetStageColour(stage, argb);
}

// Both the object name and the user data are tried for each button. A button whose two names give
// the same light is bound once and is not also listed as a mirror.
size_t CTessaroUSBDevicePage::BindKeyButtons() {
  const DevicePageRow& row = kDevicePageTable.at(classRow_);
  // assign resets every slot to null, so a second binding keeps nothing from the first.
  lightButtons_.assign(row.lightCount, nullptr);
  lightMirrors_.clear();
  keyButtons_.assign(row.keyCount, nullptr);
  auto* panel = content_ ? content_->findChild<ui::CSelectPanelUI*>() : nullptr;
  if (!panel) {
    lightButtons_.clear();
    keyButtons_.clear();
    return 0;
  }
  size_t bound = 0;
  for (auto* button : panel->findChildren<ui::CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly)) {
    // For example, a logo button found after "light_3" whose user data reads "light_3" becomes a
    // mirror of light 3. Which button is primary depends on the order in which the children are
    // found.
    for (const QString& name : {button->objectName(), ui::UserData(button)}) {
      const auto numbered = profiles::SplitNumberedName(name.toStdString());
      if (!numbered) continue;
      const auto& [prefix, position] = *numbered;
      const auto at = static_cast<size_t>(position);
      if (prefix == "key_" && at < keyButtons_.size()) keyButtons_[at] = button;
      if (prefix == "light_" && at < lightButtons_.size()) {
        if (!lightButtons_[at]) {
          ++bound;
          lightButtons_[at] = button;
        } else if (lightButtons_[at] != button) {
          lightMirrors_.emplace_back(at, button);
        }
        // Each light button starts lit white at full brightness until the first repaint.
        button->SetKeyLight(qRgb(255, 255, 255), 255, true);
      }
    }
  }
  return bound;
}

bool CTessaroUSBDevicePage::ShowFunctionPanel(int mode) {
  // The mode is recorded even when the panel is missing.
  functionMode_ = mode;
  const FunctionPanelPlace place = FunctionPanelOf(mode, driver_.deviceType());
  const auto show = [](QStackedWidget* pages, int index) {
    if (!pages || index >= pages->count()) return false;
    pages->setCurrentIndex(index);
    return true;
  };
  // A negative key-function page means the panel lies directly in the function switch.
  if (place.keyFunctionPage < 0) return show(functions_, place.functionPage);
  return show(functions_, 0) && show(keyFunctions_, place.keyFunctionPage);
}

void CTessaroUSBDevicePage::RepaintLights() {
  // Only the keys whose light changed are repainted: a still picture costs nothing, a wave only its front.
  const auto& entries = driver_.lightState().entries;
  const auto paint = [&entries](ui::CDeviceKeyButtonUI* button, size_t light) {
    const lighting::LightEntry entry = entries.Get(light);
    if (button->SetKeyLight(qRgb(entry.red, entry.green, entry.blue), entry.brightness, entry.brightness > 0))
      button->update();
  };
  for (size_t i = 0; i < lightButtons_.size(); ++i)
    if (lightButtons_[i]) paint(lightButtons_[i], i);
  for (const auto& [light, button] : lightMirrors_) paint(button, light);
  // The keyboard's keys are its lights: each shows the light under it.
  if (!keyLightsKnown_) return;
  // The loop is bounded by both the buttons and the key map, so either can be the shorter.
  for (size_t key = 0; key < keyButtons_.size() && key < keyLights_.size(); ++key) {
    if (!keyButtons_[key]) continue;
    // Keys with no light under them are shown dark and unlit.
    if (keyLights_[key] == kNoKeyLight) {
      if (keyButtons_[key]->SetKeyLight(qRgb(0, 0, 0), 0, false)) keyButtons_[key]->update();
    } else {
      paint(keyButtons_[key], keyLights_[key]);
    }
  }
}

// The display and the listener both get every status.
void CTessaroUSBDevicePage::ShowPower(const PowerStatus& status) {
  if (power_) power_->ShowStatus(status.data(), status.size());
  if (powerListener_) powerListener_(status);
}

void CTessaroUSBDevicePage::ShowLightSettings(const profiles::LightInfoRecord& settings) {
  if (Unbuilt()) return;
  if (!light_) return;
  light_->Show(settings);
  // Only keyboards have custom schemes to show.
  if (Keyboard()) light_->ShowCustomScheme(settings.customGroup);
}

void CTessaroUSBDevicePage::SelectCustomLightScheme(int index) {
  KeyboardDriver* keyboard = Keyboard();
  if (!keyboard) return;
  keyboard->SelectCustomGroup(index);
  RepaintLights();
}

void CTessaroUSBDevicePage::EditCustomColour(bool litKeys) {
  KeyboardDriver* keyboard = Keyboard();
  if (!keyboard) return;
  const profiles::LightInfoRecord light = driver_.LightSettings();
  keyboard->RecolourCustomLights(litKeys, light.red, light.green, light.blue);
  RepaintLights();
}

void CTessaroUSBDevicePage::ShowAudioLight(const profiles::AudioLightRecord& record) {
  if (Unbuilt()) return;
  if (light_) light_->ShowAudio(record);
}

// Without a light control, false is returned and the record is left untouched.
bool CTessaroUSBDevicePage::GetAudioLight(profiles::AudioLightRecord& record) {
  if (!light_) return false;
  record = light_->ReadAudio(record, true);
  return true;
}

void CTessaroUSBDevicePage::SetAudioLightSettings(const profiles::AudioLightRecord& record) {
  driver_.SetAudioLightSettings(record);
}

// The driver leaves synchronisation before the window is told by the signal.
void CTessaroUSBDevicePage::ClearSynchronisedLighting() {
  driver_.SetSyncedLighting(false);
  emit synchronisationLeft();
}

profiles::LightInfoRecord CTessaroUSBDevicePage::LightSettings() const { return driver_.LightSettings(); }

void CTessaroUSBDevicePage::SetLightSettings(const profiles::LightInfoRecord& settings) {
  // The colours are read back from the driver, so any adjustment it makes is compared. A new mode
  // with the same red, green and blue paints no key.
  const profiles::LightInfoRecord before = driver_.LightSettings();
  driver_.SetLightSettings(settings);
  // In the keyboard's custom mode a colour chosen goes to the keys selected on the picture; a scheme,
  // brightness or mode chosen shows its own colours and paints no key.
  const profiles::LightInfoRecord after = driver_.LightSettings();
  const bool colourChosen =
      before.red != after.red || before.green != after.green || before.blue != after.blue;
  if (colourChosen && PaintingKeys()) PaintSelectedKeys();
}

int CTessaroUSBDevicePage::WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) {
  return driver_.WriteSettings(page, value, flag, screenWidth, screenHeight);
}

ProfileSwitchResult CTessaroUSBDevicePage::SwitchToProfile(const std::string& identity, ScreenSize screen) {
  return SwitchProfile(driver_, identity, screen);
}

ProfileSwitchResult CTessaroUSBDevicePage::ResetToProfile(const std::string& identity, ScreenSize screen) {
  return ResetProfile(driver_, identity, screen);
}

void CTessaroUSBDevicePage::ShowSubPage(int tab) { ShowFunctionPanel(tab); }

// Only the profile the driver uses carries its name to the header.
void CTessaroUSBDevicePage::ProfileRenamed(const std::string& identity, const std::string& name) {
  // Renames of other profiles are ignored.
  if (identity == driver_.currentUuid()) driver_.SetProfileName(name);
}

void CTessaroUSBDevicePage::ShowProfileName(const std::string& name) {
  if (Unbuilt()) return;
  // Only the header label changes; the driver already holds the name.
  if (profileName_) profileName_->setText(QString::fromStdString(name));
}

}  // namespace tavlin::devices
