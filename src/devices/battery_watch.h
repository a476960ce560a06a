// What the user is told about a wireless product's battery: low (15 %) and very low (5 %), each once
// per discharge, and charged. Fed with the power status records the product's power poll reads. A
// product asleep or out of reach is not read, so it says nothing; a record with level 0 is a product
// that has nothing to report (asleep), not an empty battery, and counts as no reading either.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tavlin::devices {

enum class BatteryNews : std::uint8_t { kLow, kVeryLow, kCharged };

struct BatteryLevel {
  int percent = 0;
  bool charging = false;
};

class BatteryWatch {
 public:
  static constexpr int kLowPercent = 15;
  static constexpr int kVeryLowPercent = 5;
  // A warning comes again only after the battery rose this far above its threshold, so a level that
  // wavers around the threshold warns once.
  static constexpr int kRearmMargin = 5;

  // The news one power status record brings (byte 0 level, byte 1 charge state: 0 full or on its
  // cable's power, 1 charging, 2 on battery); none for most records.
  std::optional<BatteryNews> Read(std::span<const std::uint8_t> record);
  // The last reading; none before the first, or when the last record was no reading.
  const std::optional<BatteryLevel>& Level() const { return level_; }
  // The product left: its level is unknown until it is read again.
  void Forget() { level_.reset(); }

 private:
  std::optional<BatteryLevel> level_;
  bool lowTold_ = false;
  bool veryLowTold_ = false;
  bool sawCharging_ = false;
};

}  // namespace tavlin::devices
