// Finding the headset's USB sound card through udev.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct udev;

namespace tavlin::audio {

struct UsbSoundCardId {
  uint16_t vendorId;
  uint16_t productId;
};

// The USB devices whose sound card is the headset's audio side.
inline constexpr UsbSoundCardId kHeadsetSoundCards[] = {
    {0x0C76, 0x1630},
};

// The ALSA card number of the first sound card whose USB parent is one of `ids`; empty when none is
// present. `context` null means a udev context of its own (tests pass one over a mocked sysfs).
std::optional<int> FindUsbSoundCard(std::span<const UsbSoundCardId> ids, udev* context = nullptr);

inline std::optional<int> FindHeadsetSoundCard() { return FindUsbSoundCard(kHeadsetSoundCards); }

}  // namespace tavlin::audio
