/*
 * Builds a product's mode code table from an effect list, a parsed document or a file, with one
 * code per effect in list order.
 */
#include "devices/light_mode_codes.h"

namespace tavlin::devices {

std::vector<uint8_t> ModeCodesOf(const lighting::LightEffectList& effects) {
  std::vector<uint8_t> codes;
  codes.reserve(effects.size());
  for (const lighting::LightEffect& effect : effects) codes.push_back(static_cast<uint8_t>(effect.value));
  return codes;
}

std::optional<std::vector<uint8_t>> ModeCodesOf(const Json::Value& defaultLight, int pageVariant) {
  const auto effects = lighting::ReadLightEffects(defaultLight, pageVariant);
  // A missing list stays nullopt rather than becoming an empty table, so the caller can tell it
  // apart from a list with no modes.
  if (!effects) return std::nullopt;
  return ModeCodesOf(*effects);
}

std::optional<std::vector<uint8_t>> ReadModeCodes(const std::filesystem::path& defaultLightFile,
                                                  int pageVariant) {
  const auto effects = lighting::LoadLightEffects(defaultLightFile, pageVariant);
  if (!effects) return std::nullopt;
  return ModeCodesOf(*effects);
}

}  // namespace tavlin::devices
