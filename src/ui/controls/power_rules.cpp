/*
 * Turns a power status record into a PowerView. The record is copied into a zero-padded buffer, so
 * a short read yields zeros. The level sets the bar and the text; the charge state and phone type
 * pick pictures from the power tables. The wireless logo is set only for mice, and the phone only
 * for mouse pads.
 */
#include "ui/controls/power_rules.h"

#include <algorithm>
#include <array>

#include "ui/controls/power_tables.h"

namespace tavlin::ui {
namespace {

enum RecordByte : std::size_t { kLevel = 0, kChargeState = 1, kWireless = 3, kPhoneType = 5 };

void DeriveCharge(std::uint8_t state, bool wireless, PowerView& view) {
  // Charging through the receiver hides the bar. A state that is not in the table leaves
  // progressVisible and statusImage unset.
  if (state == 1 && wireless) {
    view.progressVisible = false;
    view.statusImage = std::string(power::kWirelessChargingImage);
    return;
  }
  for (const auto& row : power::kChargeImages) {
    if (row.state != state) continue;
    view.progressVisible = true;
    view.statusImage = std::string(row.image);
    return;
  }
}

PhoneView DerivePhone(std::uint8_t type) {
  const auto* row = std::find_if(power::kPhoneIndicators.begin(), power::kPhoneIndicators.end(),
                                 [type](const auto& r) { return r.type == type; });
  // An unknown phone type, including 0, shows the no-device picture.
  const power::PhoneIndicator& shown = row != power::kPhoneIndicators.end() ? *row : power::kNoPhone;
  return {std::string(shown.tooltip), std::string(shown.image)};
}

}  // namespace

PowerView DerivePowerView(std::span<const std::uint8_t> record, int deviceType) {
  std::array<std::uint8_t, kPowerRecordMaxBytes> bytes{};
  std::copy_n(record.begin(), std::min(record.size(), bytes.size()), bytes.begin());

  // A level above 100 is a bad read; show it as full rather than as a negative bar.
  const int level = std::min<int>(bytes[kLevel], 100);
  const bool wireless = bytes[kWireless] != 0;

  PowerView view;
  // For example, level 80 gives 20 and "80%"; a read of 150 gives 0 and "100%".
  view.progressValue = 100 - level;
  view.valueText = std::to_string(level) + "%";
  if (deviceType == power::kMouseType) view.wirelessLogoVisible = wireless;
  DeriveCharge(bytes[kChargeState], wireless, view);
  if (deviceType == power::kMousePadType) view.phone = DerivePhone(bytes[kPhoneType]);
  return view;
}

}  // namespace tavlin::ui
