#pragma once

// The memory of one simulated product, region by region, as its firmware keeps it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sim/firmware_config.h"

namespace tavlin::sim {

enum class Region : uint8_t {
  Info,              // the 34-byte device information block (command 0x03)
  KeyTable,          // 3 bytes per key position (0x07, 0x09)
  LightPositions,    // one light index per key position (0x1B)
  Config,            // settings area: byte 0 active profile, then one block per profile (0x05, 0x06)
  LightTables,       // custom per-key light tables, 512 bytes per group (0x0B)
  LightFrame,        // the last streamed light frame (0x12)
  Macros,            // macro memory, capacity = macro units x 128 (0x15)
  ShootData,         // shooting-assist memory (0x17)
  Status,            // status block read with 0x1A; the power status record at offset 0
  HostLightControl,  // 1 once the host has taken over the lights (0x1C)
};

inline constexpr size_t kRegionCount = 10;
inline constexpr size_t kInfoBlockSize = 34;
inline constexpr size_t kPowerRecordSize = 6;

// "info", "key-table", "light-positions", "config", "light-tables", "light-frame", "macros", "shoot",
// "status", "host-light": the names tavlinctl --dump and tests use.
std::string_view RegionName(Region region);
std::optional<Region> RegionFromName(std::string_view name);
std::span<const Region> AllRegions();

class DeviceMemory {
 public:
  explicit DeviceMemory(const FirmwareConfig& config);

  std::span<uint8_t> Bytes(Region region) { return regions_[static_cast<size_t>(region)]; }
  std::span<const uint8_t> Bytes(Region region) const { return regions_[static_cast<size_t>(region)]; }
  // A copy of [offset, offset + length) cut at the region's end.
  std::vector<uint8_t> Read(Region region, size_t offset, size_t length) const;
  // False, and nothing written, when the bytes would not fit.
  bool Write(Region region, size_t offset, std::span<const uint8_t> bytes);

 private:
  std::array<std::vector<uint8_t>, kRegionCount> regions_;
};

}  // namespace tavlin::sim
