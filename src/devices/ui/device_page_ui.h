#pragma once

// The page half of a product: what the user sees of it in "device_switch". Its controls come from the
// product's page layout of the skin ("XML\DeviceXml\mousepaddevice.xml" ...), found afterwards by name.
// It shows what its driver reports (DevicePageSink), answers the main window's routes (ShellDevice) and,
// paints the product's live light colours on every light tick (the keyboard's on its keys).

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/device_driver.h"
#include "devices/device_page_sink.h"
#include "headset/ui/headset_page.h"
#include "lighting/light_effect_list.h"
#include "lighting/ui/light_control.h"
#include "lighting/ui/light_page_device.h"
#include "macros/ui/key_set_control.h"
#include "macros/ui/macro_control.h"
#include "macros/ui/shoot_control.h"
#include "products/keyboard/keyboard_key_map.h"
#include "products/keyboard/ui/keyboard_settings_page.h"
#include "products/mouse/ui/mouse_settings_page.h"
#include "profiles/ui/device_profile_ui.h"
#include "profiles/ui/profile_strip_device.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/device_power.h"
#include "ui/device_list.h"

namespace tavlin::devices {

class KeyboardDriver;
class KeyProductDriver;
class MouseDriver;

class CTessaroUSBDevicePage : public QWidget,
                              public DevicePageSink,
                              public app::ShellDevice,
                              public lighting::LightPageDevice,
                              public profiles::ui::ProfileStripDevice {
  Q_OBJECT
 public:
  // `power` is the product's power display (null when it has none); it lives in the main window.
  // The page's controls are made when it is first shown (EnsureBuilt): a product that is listed but never
  // looked at costs no controls. A layout that is missing or cannot be read leaves a page that only says so.
  CTessaroUSBDevicePage(size_t classRow, UsbDeviceDriver& driver, ui::CMpDevicePowerUI* power,
                        QWidget* parent = nullptr);
  ~CTessaroUSBDevicePage() override;
  // The control classes the page layouts name; the page registers them before it loads its layout.
  static void RegisterClasses();

  // Makes the page's controls from its layout, once, and shows in them what the driver holds now; then
  // emits built(), so that the window hears the new controls.
  void EnsureBuilt();
  bool IsBuilt() const { return built_; }
  Q_SIGNAL void built();

  size_t ClassRow() const { return classRow_; }
  UsbDeviceDriver& Driver() { return driver_; }
  ui::CMpDevicePowerUI* PowerDisplay() { return power_; }

  // Binds the buttons of the page's select panel: "light_N" (or a button whose user data says so) at
  // position N of the light buttons, "key_N" at position N of the key buttons; lists are sized by the
  // product's light and key counts, positions beyond them ignored. A further button of a light already
  // bound (the mouse's logo) shows that light as well. Returns how many lights were bound.
  size_t BindKeyButtons();
  const std::vector<ui::CDeviceKeyButtonUI*>& LightButtons() const { return lightButtons_; }
  const std::vector<ui::CDeviceKeyButtonUI*>& KeyButtons() const { return keyButtons_; }
  // False when the page's layout could not be loaded and the page only says so.
  bool HasLayout() const { return content_ != nullptr; }
  // Brings the panel of `mode` to the front: the sub-page of the strip's tab `mode` (1 lighting, 2 keys,
  // 3 macros, 4 system, 5 pointer, 6 voice, 7 voice effects, 8 virtual 7.1). Pages of the key-function
  // switch ("device_key_function_switch") sit on page 0 of the function switch ("device_function_switch").
  // False when the page lacks the panel.
  bool ShowFunctionPanel(int mode);
  int FunctionPanelMode() const { return functionMode_; }
  // Paints the light buttons in the driver's current light colours.
  void RepaintLights();
  // The light page offers "deng_same_mode" while several products are listed (kept for a page not built).
  void SetSameModeOffered(bool offered);

  // DevicePageSink
  // A profile load may bring other recorded effects: the effect list is filled again.
  void RefreshPage() override;
  void ShowPower(const PowerStatus& status) override;
  // Hears every power status the product's poll reads (the battery's notifications).
  void SetPowerListener(std::function<void(const PowerStatus&)> listener) { powerListener_ = std::move(listener); }
  void ShowProfileName(const std::string& name) override;
  void ShowLightSettings(const profiles::LightInfoRecord& settings) override;
  void ShowAudioLight(const profiles::AudioLightRecord& record) override;
  bool GetAudioLight(profiles::AudioLightRecord& record) override;
  void ShowMouseState(const MousePageState& state) override;
  void ShowKeyboardState(const KeyboardPageState& state) override;
  // "lighting_controller_notice" in the page's header, made the first time it is needed.
  void ShowLightingController(const std::string& client) override;

  // lighting::LightPageDevice: the user's light changes go to the driver.
  profiles::LightInfoRecord LightSettings() const override;
  void SetLightSettings(const profiles::LightInfoRecord& settings) override;
  void SaveProfile() override { driver_.SaveProfile(); }
  int WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) override;
  void ClearSynchronisedLighting() override;
  profiles::AudioLightRecord AudioLightSettings() const override { return driver_.AudioLightSettings(); }
  void SetAudioLightSettings(const profiles::AudioLightRecord& record) override;
  void SelectCustomLightScheme(int index) override;
  void EditCustomColour(bool litKeys) override;

  // The product left the lighting synchronisation through its own light page.
  Q_SIGNAL void synchronisationLeft();

  // profiles::ui::ProfileStripDevice: the strip's profile switch is the driver's.
  devices::ProfileSwitchResult SwitchToProfile(const std::string& identity, ScreenSize screen) override;
  devices::ProfileSwitchResult ResetToProfile(const std::string& identity, ScreenSize screen) override;
  void ShowSubPage(int tab) override;
  void ProfileRenamed(const std::string& identity, const std::string& name) override;
  profiles::ui::CDeviceProfileUI* ProfileStrip() { return strip_; }
  headset::HeadsetPage* Headset() { return headset_.get(); }

  // app::ShellDevice
  int Type() const override { return driver_.deviceType(); }
  void ResetToDefaults() override { driver_.ResetToDefaults(); }
  void ToggleProfileExpanded() override {}
  void ApplyChosenProfile() override {}
  void ShowGameLightEffect(int) override {}
  void RestoreLightMode() override {}
  lighting::CLightControlUI* LightPage() override { return light_; }
  macros::CKeySetControlUI* KeySetPage() override { return keySet_; }
  macros::CMacroControlUI* MacroPage() override { return macro_; }
  macros::CShootControlUI* ShootPage() override { return shoot_; }
  bool NotifyProfileStrip(const tavlin::ui::Notification& n) override { return strip_ && strip_->Notify(n); }
  void NotifyPage(const tavlin::ui::Notification& n) override;
  void SetDpiStageColour(int stage, std::uint32_t argb) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Until the page is built, what the driver tells it is not shown; the driver shows it again afterwards.
  bool Unbuilt();
  bool LoadLayout();
  void ShowLayoutMissing();
  void SetUpProfileStrip();
  void SetUpLightControl();
  // The product's built-in effects, then the recorded effects its light configuration names.
  void FillLightEffects();
  void SetUpKeySetPage();
  void SetUpMouseSettings();
  void SetUpKeyboardSettings();
  void SetUpHeadsetPages();
  // The keys of the keyboard or the mouse: a key button chosen on the picture, the key page's changes
  // and its write.
  KeyProductDriver* KeyProduct();
  KeyboardDriver* Keyboard();
  // A key clicked on the picture: on the lighting tab of a keyboard in its custom mode it takes the
  // colour; otherwise the key page shows it.
  void KeyClicked(std::size_t key);
  // The keyboard's custom mode: the selected keys take the current colour.
  bool PaintingKeys() const;
  void PaintSelectedKeys();
  // The macro editor and the shooting-assist panel (device_page_macros.cpp).
  void SetUpMacroPage();
  void SetUpShootPage();
  void MacroAdded(const QString& name);
  void MacroRenamed(int index, const QString& name);
  void MacroRemoved(int index);
  void ForgetMacro(int index);
  void MacroSaved(const std::string& macroId);
  void LabelKeys();
  void SelectKey(std::size_t key);
  void ApplyKeyRecord(const macros::KeyRecord& record);
  void WriteKeysToDevice();
  // The key buttons show what their keys do; no key stays selected.
  void ShowKeys(const std::vector<profiles::KeyListEntry>& keys);
  void LabelKey(std::size_t key, const profiles::KeyListEntry& entry);
  // The names of the macros of the product folder, read afresh: the macro page may have changed them.
  void LoadMacroNames();

  size_t classRow_;
  UsbDeviceDriver& driver_;
  bool built_ = false;
  bool toldBeforeBuilt_ = false;  // the driver showed its state before the page was built
  bool sameModeOffered_ = false;
  ui::CMpDevicePowerUI* power_;
  QWidget* content_ = nullptr;
  QLabel* lightingNotice_ = nullptr;
  QString lightingClient_;
  void RetextLightingNotice();
  QStackedWidget* functions_ = nullptr;
  QStackedWidget* keyFunctions_ = nullptr;
  int functionMode_ = 0;
  QLabel* profileName_ = nullptr;
  lighting::CLightControlUI* light_ = nullptr;
  lighting::LightEffectList builtInEffects_;  // the product's own effects, from the shipped list
  macros::CKeySetControlUI* keySet_ = nullptr;
  macros::CMacroControlUI* macro_ = nullptr;
  macros::CShootControlUI* shoot_ = nullptr;
  profiles::ui::CDeviceProfileUI* strip_ = nullptr;
  std::unique_ptr<MouseSettingsPage> mouse_;        // the mouse's stages and settings; null on other products
  std::unique_ptr<KeyboardSettingsPage> keyboard_;  // the keyboard's flags and repeat; null elsewhere
  std::unique_ptr<headset::HeadsetPage> headset_;   // the headset's sound and voice pages; null elsewhere
  KeyboardKeyMap keyLights_{};                      // the keyboard's light under each key, 255 for none
  bool keyLightsKnown_ = false;
  std::vector<QString> macroNames_;
  std::optional<std::size_t> selectedKey_;  // the key the key page shows
  std::vector<ui::CDeviceKeyButtonUI*> lightButtons_;
  std::vector<ui::CDeviceKeyButtonUI*> keyButtons_;
  std::vector<std::pair<size_t, ui::CDeviceKeyButtonUI*>> lightMirrors_;  // light number, its other button
  std::function<void(const PowerStatus&)> powerListener_;
};

// The text key of the product's name on the device list.
QString ProductNameKey(size_t classRow);

}  // namespace tavlin::devices
