#pragma once
// Pictures and tooltips of the power display, by charge state and by phone type.

#include <array>
#include <cstdint>
#include <string_view>

namespace tavlin::ui::power {

// Device types the power display treats specially.
inline constexpr int kMouseType = 2;
inline constexpr int kMousePadType = 3;

struct ChargeImage {
  std::uint8_t state;
  std::string_view image;
};

// Charge state 1 has two pictures: charging through the receiver hides the level bar.
inline constexpr std::array<ChargeImage, 3> kChargeImages{{
    {0, "file='power/powered.png'"},
    {1, "file='power/powering.png'"},
    {2, "file='power/power.png'"},
}};
inline constexpr std::string_view kWirelessChargingImage = "file='power/wuxian_powering.png'";

struct PhoneIndicator {
  std::uint8_t type;
  std::string_view tooltip;  // language key
  std::string_view image;
};

inline constexpr std::array<PhoneIndicator, 3> kPhoneIndicators{{
    {1, "Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
    {2, "Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
    {3, "Phone_type_other", "file='power/Phone_type_other.png'"},
}};
inline constexpr PhoneIndicator kNoPhone{0, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"};

inline constexpr std::string_view kWirelessLogoImage = "file='power/wuxian_logo.png'";

}  // namespace tavlin::ui::power
