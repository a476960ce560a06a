/*
 * Fills bytes 1 to 8 of a settings block from a light record and leaves byte 0 as it was; only the
 * speed is converted, through FlipPadSpeed.
 */
#include "devices/light_block_head.h"

#include "products/pad/pad_settings_block.h"

namespace tavlin::devices {

void PutLightHead(std::span<uint8_t> block, const profiles::LightInfoRecord& light, uint8_t modeCode) {
  constexpr std::size_t kMode = 1;
  block[kMode] = modeCode;
  block[kMode + 1] = light.brightness;
  block[kMode + 2] = FlipPadSpeed(light.speed);
  block[kMode + 3] = light.direction;
  block[kMode + 4] = light.multiColor;
  block[kMode + 5] = light.red;
  block[kMode + 6] = light.green;
  block[kMode + 7] = light.blue;
}

}  // namespace tavlin::devices
