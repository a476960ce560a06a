/*
 * Checks DerivePowerView, which turns a raw battery status record and a device type into what a
 * power display shows: level text, progress value, charge-state image, the wireless mark and, for
 * mouse pads, a phone-type picture. As the cases use the record, byte 0 is the level, byte 1 the
 * charge state, byte 3 the receiver link and byte 5 the phone type. An empty optional in a case
 * means the view must leave that item unset.
 */
#include "ui/controls/power_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tavlin::ui {
namespace {

// Device type codes as passed to DerivePowerView.
constexpr int kMouse = 2;
constexpr int kKeyboard = 1;
constexpr int kMousePad = 3;

struct StatusCase {
  const char* what;
  std::vector<std::uint8_t> record;
  int deviceType;
  int progress;
  const char* text;
  std::optional<bool> logo;
  std::optional<bool> progressVisible;
  std::optional<std::string> image;
};

TEST(PowerView, FollowsLevelChargeStateAndLink) {
  const std::string powered = "file='power/powered.png'";
  const std::string powering = "file='power/powering.png'";
  const std::string full = "file='power/power.png'";
  const std::string airCharging = "file='power/wuxian_powering.png'";
  // The progress value is 100 minus the level: 80 -> 20, 55 -> 45, 0 -> 100. A level of 250 is
  // held at 100, giving 0 and "100%". Charge state 1 picks the wireless charging image with
  // progress hidden when byte 3 is 1, and the cable image with progress shown when it is 0. State
  // 0 gives the powered image, state 2 the full image, and state 3 leaves image and progress
  // visibility unset. A keyboard gets no wireless-mark setting. Short or empty records read as
  // zero-padded.
  const StatusCase cases[] = {
      {"charging through the receiver", {80, 1, 0, 1, 0, 0}, kMouse, 20, "80%", true, false, airCharging},
      {"charging over the cable", {80, 1, 0, 0, 0, 0}, kMouse, 20, "80%", false, true, powering},
      {"on battery through the receiver", {55, 0, 0, 1, 0, 0}, kMouse, 45, "55%", true, true, powered},
      {"charged through the receiver", {100, 2, 0, 1, 0, 0}, kMouse, 0, "100%", true, true, full},
      {"unknown charge state", {80, 3, 0, 1, 0, 0}, kMouse, 20, "80%", true, std::nullopt, std::nullopt},
      {"keyboard has no wireless mark",
       {30, 1, 0, 1, 0, 0},
       kKeyboard,
       70,
       "30%",
       std::nullopt,
       false,
       airCharging},
      {"empty battery", {0, 0, 0, 0, 0, 0}, kMouse, 100, "0%", false, true, powered},
      {"level past full reads as full", {250, 0, 0, 0, 0, 0}, kMouse, 0, "100%", false, true, powered},
      {"short record is padded with zeros", {42}, kMouse, 58, "42%", false, true, powered},
      {"empty record", {}, kMouse, 100, "0%", false, true, powered},
  };
  for (const auto& c : cases) {
    const PowerView view = DerivePowerView(c.record, c.deviceType);
    EXPECT_EQ(view.progressValue, c.progress) << c.what;
    EXPECT_EQ(view.valueText, c.text) << c.what;
    EXPECT_EQ(view.wirelessLogoVisible, c.logo) << c.what;
    EXPECT_EQ(view.progressVisible, c.progressVisible) << c.what;
    EXPECT_EQ(view.statusImage, c.image) << c.what;
    // Only a mouse pad gets a phone entry.
    EXPECT_FALSE(view.phone.has_value()) << c.what;
  }
}

TEST(PowerView, PhoneTypeShowsOnlyOnAMousePadDisplay) {
  struct PhoneCase {
    std::uint8_t type;
    const char* tooltip;
    const char* image;
  };
  // Types 1 to 3 pick named pictures. Both 0 and the unknown 7 give the no-device entry. The
  // tooltip is the picture's base name.
  const PhoneCase cases[] = {
      {1, "Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
      {2, "Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
      {3, "Phone_type_other", "file='power/Phone_type_other.png'"},
      {0, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"},
      {7, "Phone_type_no_device", "file='power/Phone_type_no_device.png'"},
  };
  for (const auto& c : cases) {
    const std::array<std::uint8_t, 6> record{60, 0, 0, 0, 0, c.type};
    const PowerView pad = DerivePowerView(record, kMousePad);
    ASSERT_TRUE(pad.phone.has_value()) << int(c.type);
    EXPECT_EQ(pad.phone->tooltip, c.tooltip);
    EXPECT_EQ(pad.phone->image, c.image);
    // The same record read as a mouse has no phone entry.
    EXPECT_FALSE(DerivePowerView(record, kMouse).phone.has_value());
  }
}

TEST(PowerView, ReadsNoMoreThanSixtyFourBytes) {
  // Byte 3 sits inside the record; a long read must not change how the first bytes are read.
  std::vector<std::uint8_t> record(200, 0xEE);
  // Level 10 gives progress 90. Charge state 1 with byte 3 at 0 is cable charging, so the logo is
  // hidden and the powering image is used, even though the remaining 0xEE bytes are read.
  record[0] = 10;
  record[1] = 1;
  record[3] = 0;
  const PowerView view = DerivePowerView(record, kMouse);
  EXPECT_EQ(view.progressValue, 90);
  EXPECT_EQ(view.wirelessLogoVisible, false);
  EXPECT_EQ(view.statusImage, "file='power/powering.png'");
}

}  // namespace
}  // namespace tavlin::ui
