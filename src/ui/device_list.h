#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/audio_light_feed.h"
#include "sdk_server/sdk_server.h"

namespace tavlin::lighting {
class CLightControlUI;
}

namespace tavlin::macros {
class CKeySetControlUI;
class CMacroControlUI;
class CShootControlUI;
}

namespace tavlin::ui {
struct Notification;
}

namespace tavlin::app {

// The current device as the main window's routes see it. The device pages implement it.
class ShellDevice {
 public:
  virtual ~ShellDevice() = default;
  virtual int Type() const = 0;  // DeviceType: 1 keyboard, 2 mouse, 3 mouse pad, 7 headset ...
  virtual void ResetToDefaults() = 0;
  virtual void ToggleProfileExpanded() = 0;
  virtual void ApplyChosenProfile() = 0;  // the profile chosen in "device_profile_combo"
  // Game light effect: show light mode `mode` now; later return to the device's own mode.
  virtual void ShowGameLightEffect(int mode) = 0;
  virtual void RestoreLightMode() = 0;
  // The light page of the device's page; null when it has none.
  virtual lighting::CLightControlUI* LightPage() { return nullptr; }
  // The colour (0xAARRGGBB) chosen in the palette dialog for DPI stage `stage`; devices
  // without DPI stages ignore it.
  virtual void SetDpiStageColour(int /*stage*/, std::uint32_t /*argb*/) {}
  // The key assignment page of the device's page; null when it has none.
  virtual macros::CKeySetControlUI* KeySetPage() { return nullptr; }
  // The macro editor of the device's page; null when it has none.
  virtual macros::CMacroControlUI* MacroPage() { return nullptr; }
  // The shooting-assist panel (mice only); null when the page has none.
  virtual macros::CShootControlUI* ShootPage() { return nullptr; }
  // A notification of the device page's own controls (DPI stages, report rate ...); pages
  // without such controls ignore it.
  virtual void NotifyPage(const ui::Notification& /*n*/) {}
  // The page's profile strip takes its own controls' notifications first; true when it did.
  virtual bool NotifyProfileStrip(const ui::Notification& /*n*/) { return false; }
};

// One row of the product table the shell reports to a production tool.
struct DeviceClassRow {
  std::uint16_t vendorId;
  std::uint16_t productId;
  std::uint16_t deviceType;
};

// What the main window needs from device discovery and the device list. The device manager
// implements it; until devices exist the shell runs with an empty list.
class DeviceList {
 public:
  virtual ~DeviceList() = default;
  // Starts discovery; `firstPassDone` is called once, on the UI thread, after the first pass.
  virtual void Start(std::function<void()> firstPassDone) = 0;
  virtual int PresentCount() const = 0;
  // The selected, present device; null when there is none.
  virtual ShellDevice* Current() = 0;
  virtual void SelectRelative(int step) = 0;
  virtual void SetWindowHidden(bool hidden) = 0;
  virtual void SetFocusFlag(bool focused) = 0;
  virtual void SetLightControl(bool followHost) = 0;
  // "deng_same_mode": every connected product follows the current product's light effect.
  virtual void AdoptSameMode() {}
  // The system woke from sleep: the devices get their active profiles back.
  virtual void SystemResumed() {}
  virtual std::vector<DeviceClassRow> ClassRows() const = 0;
  // The firmware version of each device list entry (one per product family, in list order); 0 for a
  // product that is not connected.
  virtual std::vector<std::uint32_t> FirmwareVersions() const { return {}; }
  // The input event nodes of the connected products that have keys (keyboards and mice): where a
  // recording or a key capture reads the products' own input. None until devices exist.
  virtual std::vector<std::string> InputNodes() const { return {}; }
  // Who hears the captured sound (the keyboards and the first mouse); nobody until devices exist.
  virtual devices::AudioListeners AudioListeners() { return {}; }
  // The lighting-control server over the products, listening as `options` say; none stops it. False
  // when it cannot listen.
  virtual bool SetSdkServer(std::optional<sdk::ServerOptions> /*options*/) { return false; }
  // Shutdown: stops discovery within its bound and releases the device objects.
  virtual void Release() = 0;
};

}  // namespace tavlin::app
