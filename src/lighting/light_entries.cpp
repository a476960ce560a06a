/*
 * Stores each light as its packed 32-bit word in a heap array of atomics, and converts to and from
 * LightEntry through Packed and FromPacked.
 */
#include "lighting/light_entries.h"

namespace tavlin::lighting {

LightEntries::LightEntries(std::size_t lightCount) { Resize(lightCount); }

void LightEntries::Resize(std::size_t lightCount) {
  // The new array is value-initialised to 0, which unpacks to kLightOff. The old array is freed at
  // once.
  words_ = std::make_unique<std::atomic<uint32_t>[]>(lightCount);
  count_ = lightCount;
}

void LightEntries::SetPacked(std::size_t index, uint32_t packed) {
  if (index < count_) words_[index].store(packed, std::memory_order_relaxed);
}

uint32_t LightEntries::GetPacked(std::size_t index) const {
  // Relaxed loads keep each word whole but order nothing between lights.
  return index < count_ ? words_[index].load(std::memory_order_relaxed) : 0;
}

void LightEntries::Set(std::size_t index, LightEntry entry) { SetPacked(index, entry.Packed()); }

LightEntry LightEntries::Get(std::size_t index) const { return LightEntry::FromPacked(GetPacked(index)); }

void LightEntries::Fill(LightEntry entry) {
  const uint32_t packed = entry.Packed();
  for (std::size_t i = 0; i < count_; ++i) words_[i].store(packed, std::memory_order_relaxed);
}

std::vector<LightEntry> LightEntries::Snapshot() const {
  std::vector<LightEntry> lights;
  lights.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) lights.push_back(Get(i));
  return lights;
}

}  // namespace tavlin::lighting
