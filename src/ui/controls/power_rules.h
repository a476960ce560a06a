#pragma once
// What the power display shows for a power status record, free of any toolkit.
//
// Record (6 bytes read from the product, longer reads are cut to 64 and shorter ones padded
// with zeros): 0 battery level 0-100, 1 charge state, 3 wireless flag (1 through the receiver,
// 0 over the cable, set by the host), 5 phone type on a mouse pad's charging surface.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavlin::ui {

inline constexpr std::size_t kPowerRecordMaxBytes = 64;

struct PhoneView {
  std::string tooltip;
  std::string image;
};

// Every optional member that is empty leaves that part of the display as it was.
struct PowerView {
  int progressValue = 0;  // the empty part of the battery: 100 - level
  std::string valueText;  // "80%"
  std::optional<bool> wirelessLogoVisible;
  std::optional<bool> progressVisible;
  std::optional<std::string> statusImage;
  std::optional<PhoneView> phone;
};

PowerView DerivePowerView(std::span<const std::uint8_t> record, int deviceType);

}  // namespace tavlin::ui
