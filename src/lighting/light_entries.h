// The light entries of one device: one colour and brightness per light. The preview thread writes
// them and the UI thread paints or streams them without a lock; each entry is one atomic word, so
// a reader sees every light either before or after a write, never half of one (a frame may still
// mix two steps, which the 50 ms paint does not show).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "lighting/light_colour.h"

namespace tavlin::lighting {

class LightEntries {
 public:
  explicit LightEntries(std::size_t lightCount = 0);

  // Sets the number of lights; every entry is cleared. Done while the device is configured,
  // before any thread reads or writes the entries.
  void Resize(std::size_t lightCount);
  std::size_t size() const { return count_; }

  // Out-of-range indexes are ignored by the setters and read as dark.
  void Set(std::size_t index, LightEntry entry);
  LightEntry Get(std::size_t index) const;
  void SetPacked(std::size_t index, uint32_t packed);
  uint32_t GetPacked(std::size_t index) const;

  void Fill(LightEntry entry);
  void Fill(Rgb colour, uint8_t brightness) { Fill(LightEntry(colour, brightness)); }
  void AllOff() { Fill(kLightOff); }

  std::vector<LightEntry> Snapshot() const;

 private:
  std::unique_ptr<std::atomic<uint32_t>[]> words_;
  std::size_t count_ = 0;
};

}  // namespace tavlin::lighting
