#pragma once

// The simulated products as the device manager knows them, the user profiles a test puts on them, and
// what of a product's memory a profile decides.

#include <json/value.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/device_class_table.h"
#include "files/storage.h"
#include "sim/sim_device.h"
#include "sim/sim_types.h"

namespace tavlin::devices::testing {

// The catalogue's row of a simulated product.
inline const catalogue::ProductRow& RowOf(sim::Product product) {
  for (const catalogue::ProductRow& row : catalogue::kProducts)
    if (row.name == sim::ProductName(product)) return row;
  throw std::logic_error("a simulated product the catalogue does not hold");
}

inline DeviceFamily FamilyOf(sim::Product product) { return RowOf(product).family; }

inline std::string FolderOf(sim::Product product) { return std::string(RowOf(product).folderName); }

inline std::filesystem::path ProfilePath(sim::Product product, const std::string& uuid) {
  return profiles::ProductFolder(FolderOf(product)) / (uuid + ".Json");
}

// The shipped template with its lighting changed by `variant` and (where there are keys) the first two
// keys' assignments swapped, so that neither the template nor the factory memory looks like it.
inline Json::Value UserProfile(sim::Product product, const std::string& uuid, int variant = 0) {
  Json::Value file = profiles::ReadJson(profiles::TemplatePath(FolderOf(product)));
  Json::Value& device = file["Device"][0];
  Json::Value& light = device["LightInfo"];
  light["SelectItem"] = 3;
  light["Light"] = 2 + variant % 2;
  light["Speed"] = 1;
  light["MultiColor"] = 0;
  light["Red"] = 0x12 + variant;
  light["Green"] = 0x34;
  light["Blue"] = 0x56 - variant;
  Json::Value& keys = device["KeyList"];
  if (keys.isArray() && keys.size() >= 2) {
    const Json::Value first = keys[0]["Assignment"];
    keys[0]["Assignment"] = keys[1]["Assignment"];
    keys[1]["Assignment"] = first;
  }
  file["profileUUID"] = uuid;
  return file;
}

// What a profile switch writes into a product: its settings area, key table and macros.
struct Memory {
  std::vector<uint8_t> config, keys, macros;
  bool operator==(const Memory&) const = default;
};

inline Memory MemoryOf(const sim::SimDevice& device) {
  return {device.ReadMemory(sim::Region::Config), device.ReadMemory(sim::Region::KeyTable),
          device.ReadMemory(sim::Region::Macros)};
}

}  // namespace tavlin::devices::testing
