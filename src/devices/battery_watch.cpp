/*
 * Turns each power status record into at most one piece of news, using flags that persist across
 * calls. lowTold_ and veryLowTold_ keep each threshold from warning twice per discharge.
 * sawCharging_ makes "charged" require a charging record first.
 */
#include "devices/battery_watch.h"

#include <algorithm>

namespace tavlin::devices {

namespace {
constexpr std::size_t kLevelByte = 0;
constexpr std::size_t kChargeByte = 1;
constexpr std::uint8_t kFull = 0;
constexpr std::uint8_t kCharging = 1;
constexpr std::uint8_t kOnBattery = 2;
constexpr int kFullPercent = 100;
}  // namespace

std::optional<BatteryNews> BatteryWatch::Read(std::span<const std::uint8_t> record) {
  // A record shorter than two bytes or with level 0 changes no flag.
  if (record.size() <= kChargeByte || record[kLevelByte] == 0) return std::nullopt;
  // Levels above 100 are clamped to 100.
  const int percent = std::min<int>(record[kLevelByte], kFullPercent);
  const std::uint8_t charge = record[kChargeByte];
  level_ = BatteryLevel{percent, charge == kCharging};

  // Re-arming happens in any charge state: low at 20 % or more, very low at 10 % or more.
  if (percent >= kLowPercent + kRearmMargin) lowTold_ = false;
  if (percent >= kVeryLowPercent + kRearmMargin) veryLowTold_ = false;

  if (charge == kCharging) {
    sawCharging_ = true;
    return std::nullopt;
  }
  // Charged: the charge seen going on ends full.
  if (charge == kFull || percent == kFullPercent) {
    // A product already full when first read, with no charging seen, announces nothing.
    if (!sawCharging_) return std::nullopt;
    sawCharging_ = false;
    return BatteryNews::kCharged;
  }
  // Unknown charge states bring no news.
  if (charge != kOnBattery) return std::nullopt;
  sawCharging_ = false;
  if (percent <= kVeryLowPercent && !veryLowTold_) {
    // Falling past both at once tells the graver one only.
    veryLowTold_ = lowTold_ = true;
    return BatteryNews::kVeryLow;
  }
  if (percent <= kLowPercent && !lowTold_) {
    lowTold_ = true;
    return BatteryNews::kLow;
  }
  return std::nullopt;
}

}  // namespace tavlin::devices
