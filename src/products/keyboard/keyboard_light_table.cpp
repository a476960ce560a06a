/*
 * Fills a table of `bytes` zero bytes with three colour bytes at 3 × light for each light the key
 * map names. Each of the entry's red, green and blue goes through ScaleBrightness with the entry's
 * brightness. Bytes for lights no key names stay 0, and a light named twice is simply written
 * again.
 */
#include "products/keyboard/keyboard_light_table.h"

namespace tavlin::devices {

std::vector<uint8_t> BuildKeyLightTable(const lighting::LightEntries& lights,
                                        const KeyboardKeyMap& keyLightMap, std::size_t bytes,
                                        std::size_t lightLimit) {
  constexpr std::size_t kBytesPerLight = 3;
  std::vector<uint8_t> table(bytes, 0);
  for (const uint8_t light : keyLightMap) {
    const std::size_t at = kBytesPerLight * light;
    // Skips keys without a light, lights at or above the limit, and lights whose three bytes would
    // run past the table. With 512 bytes, light 169 fits (169 × 3 + 3 = 510) but light 170 would
    // need 513 and is left out.
    if (light == kNoKeyLight || light >= lightLimit || at + kBytesPerLight > table.size()) continue;
    const lighting::LightEntry entry = lights.Get(light);
    table[at] = lighting::ScaleBrightness(entry.red, entry.brightness);
    table[at + 1] = lighting::ScaleBrightness(entry.green, entry.brightness);
    table[at + 2] = lighting::ScaleBrightness(entry.blue, entry.brightness);
  }
  return table;
}

}  // namespace tavlin::devices
