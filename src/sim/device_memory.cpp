/*
 * Gives each region of a simulated product one zero-filled byte vector. Sizes are fixed, except
 * the macro area, which scales with the config's macroUnits. Reads are cut at the region's end,
 * while writes are all-or-nothing. Region names map both ways through one table.
 */
#include "sim/device_memory.h"

#include <algorithm>

namespace tavlin::sim {

namespace {

struct RegionRow {
  Region region;
  std::string_view name;
};

// The rows are in the enum's order, because RegionName indexes this table by the enum value
// instead of searching it.
constexpr std::array<RegionRow, kRegionCount> kRegions = {{
    {Region::Info, "info"},
    {Region::KeyTable, "key-table"},
    {Region::LightPositions, "light-positions"},
    {Region::Config, "config"},
    {Region::LightTables, "light-tables"},
    {Region::LightFrame, "light-frame"},
    {Region::Macros, "macros"},
    {Region::ShootData, "shoot"},
    {Region::Status, "status"},
    {Region::HostLightControl, "host-light"},
}};

constexpr std::array<Region, kRegionCount> kRegionOrder = {
    Region::Info,       Region::KeyTable, Region::LightPositions, Region::Config, Region::LightTables,
    Region::LightFrame, Region::Macros,   Region::ShootData,      Region::Status, Region::HostLightControl,
};

// Fixed sizes; the key table holds the largest transfer the host makes (512 bytes) whatever the number
// of key positions, and the settings area leaves room for eight profiles of the largest block.
constexpr size_t kKeyTableSize = 512;
constexpr size_t kLightPositionsSize = 512;
constexpr size_t kConfigSize = 1024;
constexpr size_t kLightGroups = 8;
constexpr size_t kLightTableSize = 512;
constexpr size_t kLightFrameSize = 512;
constexpr size_t kShootDataSize = 4096;
constexpr size_t kStatusSize = 64;
constexpr size_t kMacroUnitSize = 128;

size_t SizeOf(Region region, const FirmwareConfig& config) {
  switch (region) {
    case Region::Info:
      return kInfoBlockSize;
    case Region::KeyTable:
      return kKeyTableSize;
    case Region::LightPositions:
      return kLightPositionsSize;
    case Region::Config:
      return kConfigSize;
    case Region::LightTables:
      // Eight groups of 512 bytes, 4096 bytes in all.
      return kLightGroups * kLightTableSize;
    case Region::LightFrame:
      return kLightFrameSize;
    case Region::Macros:
      // Widened before multiplying; 16 units, for example, give 2048 bytes.
      return size_t{config.macroUnits} * kMacroUnitSize;
    case Region::ShootData:
      return kShootDataSize;
    case Region::Status:
      return kStatusSize;
    case Region::HostLightControl:
      return 1;
  }
  // Reached only for a value outside the enum, which then gets an empty region.
  return 0;
}

}  // namespace

std::string_view RegionName(Region region) { return kRegions[static_cast<size_t>(region)].name; }

std::optional<Region> RegionFromName(std::string_view name) {
  for (const RegionRow& row : kRegions)
    if (row.name == name) return row.region;
  return std::nullopt;
}

std::span<const Region> AllRegions() { return kRegionOrder; }

DeviceMemory::DeviceMemory(const FirmwareConfig& config) {
  for (Region region : kRegionOrder) regions_[static_cast<size_t>(region)].assign(SizeOf(region, config), 0);
}

std::vector<uint8_t> DeviceMemory::Read(Region region, size_t offset, size_t length) const {
  auto bytes = Bytes(region);
  // An offset at or past the end gives an empty copy; otherwise the length is cut. Offset 60 with
  // length 10 in the 64-byte status block gives 4 bytes.
  if (offset >= bytes.size()) return {};
  length = std::min(length, bytes.size() - offset);
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + length)};
}

bool DeviceMemory::Write(Region region, size_t offset, std::span<const uint8_t> data) {
  auto bytes = Bytes(region);
  // Compares the size with the room left instead of adding offset and size, so a huge size cannot
  // wrap. In the 64-byte status block, 4 bytes at offset 60 fit and 5 are refused.
  if (offset > bytes.size() || data.size() > bytes.size() - offset) return false;
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

}  // namespace tavlin::sim
