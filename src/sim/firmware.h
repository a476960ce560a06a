#pragma once

// The firmware of one simulated product: its memory and the command protocol from the device's side.
// Not thread-safe; SimDevice serialises access.

#include <array>
#include <cstdint>

#include "sim/device_memory.h"
#include "sim/firmware_config.h"
#include "sim/packet.h"
#include "sim/sim_types.h"

namespace tavlin::sim {

class Firmware {
 public:
  Firmware(Product product, const FirmwareConfig& config);

  // Answers one command report (report ID first). `via` tells the wireless flag of the power record.
  Packet Answer(const Packet& request, Connection via);

  // What the product does when the user switches profile on it (events 0x10X and 0x11YX): the active
  // profile byte follows, and 0x11YX also stores Y where this product keeps it.
  void SwitchProfile(uint8_t profile);
  void SwitchProfile(uint8_t profile, uint8_t value);

  void SetPower(uint8_t level, uint8_t chargeState);

  // Back to the memory it left the factory with (a firmware reset, a drained battery): every setting,
  // key, macro and light table is lost; the power record stays.
  void ResetMemory();

  Product product() const { return product_; }
  const FirmwareConfig& config() const { return config_; }
  DeviceMemory& memory() { return memory_; }
  const DeviceMemory& memory() const { return memory_; }
  uint64_t CommandCount(uint8_t code) const { return commandCounts_[code]; }
  uint64_t BadChecksumCount() const { return badChecksums_; }

 private:
  void FillFactoryMemory();
  uint8_t Execute(const Packet& request, Packet& answer, Connection via);
  uint8_t ReadPaged(Region region, const Packet& request, Packet& answer, Connection via);
  uint8_t WritePaged(Region region, const Packet& request);
  size_t ProfileBlockSize() const;

  Product product_;
  FirmwareConfig config_;
  DeviceMemory memory_;
  std::array<uint64_t, 256> commandCounts_{};
  uint64_t badChecksums_ = 0;
};

}  // namespace tavlin::sim
