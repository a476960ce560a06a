#pragma once

// What a driver tells its page. The page half of a device object implements it on the UI thread; every
// call comes from the UI thread. The defaults do nothing, so a driver without a page runs as well.

#include <array>
#include <cstdint>
#include <string>

#include "products/keyboard/keyboard_page_state.h"
#include "products/mouse/mouse_page_state.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

// The 6-byte power status record of the power display (byte 3: 1 through the receiver, 0 over the cable).
using PowerStatus = std::array<uint8_t, 6>;

class DevicePageSink {
 public:
  virtual ~DevicePageSink() = default;
  // The page shows the driver's state again (after a profile load or a settings read).
  virtual void RefreshPage() {}
  // The light page shows these settings.
  virtual void ShowLightSettings(const profiles::LightInfoRecord& /*settings*/) {}
  // The light page keeps the audio light record; GetAudioLight asks it for its current one.
  virtual void ShowAudioLight(const profiles::AudioLightRecord& /*record*/) {}
  virtual bool GetAudioLight(profiles::AudioLightRecord& /*record*/) { return false; }
  // "Lighting controlled by <client>" while another program drives the lights; hidden for an empty name.
  virtual void ShowLightingController(const std::string& /*client*/) {}
  // The product's power display.
  virtual void ShowPower(const PowerStatus& /*status*/) {}
  virtual void ShowProfileName(const std::string& /*name*/) {}
  // The mouse page's stages, report rate, pointer settings and key labels.
  virtual void ShowMouseState(const MousePageState& /*state*/) {}
  // The keyboard page's flags, repeat and report rate, key labels and key map.
  virtual void ShowKeyboardState(const KeyboardPageState& /*state*/) {}
};

}  // namespace tavlin::devices
